/*
 * Turns sequence time into a local time for each child whenever Tween::Goto calls Render. Append,
 * Join, Insert and AppendInterval keep end_ and the base duration equal through Grow, so looping
 * and completion come from Tween unchanged. lastRendered_ carries the previous instant into the
 * next Render to tell which callbacks were crossed.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <utility>

#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace engine {

Sequence::Sequence() : Tween(0, {}, {}) {
    SetEase(Ease::Linear);
}

std::shared_ptr<Sequence> Sequence::Create() {
    auto sequence = std::make_shared<Sequence>();
    // Fill the sequence before its first advance: at duration 0 it completes there and is dropped.
    AddToCurrentManager(sequence);
    return sequence;
}

void Sequence::Grow(double end) {
    end_ = std::max(end_, end);
    SetDuration(end_);
}

Sequence& Sequence::Append(TweenRef tween) {
    // Saved before Insert moves end_: after appending 2 s and then 1 s, a Join starts at 2, not 3.
    lastAppendStart_ = end_;
    return Insert(end_, std::move(tween));
}

Sequence& Sequence::Join(TweenRef tween) {
    return Insert(lastAppendStart_, std::move(tween));
}

Sequence& Sequence::Insert(double at, TweenRef tween) {
    if (!tween) {
        return *this;
    }
    if (TweenManager* manager = TweenManager::Current()) {
        manager->Detach(tween);
    }
    // The timeline grows by the length the tween has now, so set its delay and loops before
    // inserting it.
    Grow(at + tween->TotalDuration());
    entries_.push_back({at, std::move(tween), {}});
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    lastAppendStart_ = end_;
    Grow(end_ + std::max(0.0, seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
    entries_.push_back({end_, nullptr, std::move(callback)});
    return *this;
}

void Sequence::Render(double cycleTime, bool backwards) {
    const double now = backwards ? end_ - cycleTime : cycleTime;
    // A new cycle of a restarting loop begins before the last rendered instant.
    if (now < lastRendered_ && !backwards) {
        lastRendered_ = -1;
    }
    // Entries run in the order added, not by time. A callback at 0.5 fires on the step from 0.4 to
    // 0.6, but not on the next one from 0.6 to 0.8.
    for (Entry& entry : entries_) {
        if (entry.tween) {
            Tween& child = *entry.tween;
            const double total = child.TotalDuration();
            const double local = std::clamp(now - entry.at, 0.0, total);
            // Finished children stay finished (their callbacks ran once) until time goes back
            // before their end; children not reached yet keep their start values unread.
            if ((child.complete() && local >= total) || (now < entry.at && child.position() <= 0)) {
                continue;
            }
            // Goto would ignore a child that has completed; Seek reopens it.
            child.Seek(local);
        } else if (entry.callback && !backwards && lastRendered_ < entry.at && entry.at <= now) {
            entry.callback();
        }
    }
    lastRendered_ = now;
}

}  // namespace engine
