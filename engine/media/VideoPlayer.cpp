/*
 * Plays a video by letting a decoding thread fill a short queue, which Update empties as the
 * playing time reaches each item's time. Play opens the file and starts the thread; DecodeLoop
 * pushes frames and end-of-pass marks; Update shows the newest due frame and raises the
 * end-of-pass event. The queue and the thread's flags are shared under `mutex_`, and `changed_`
 * wakes either side. While the thread runs it alone calls Next and Rewind, so it is joined before
 * `decoder_` is replaced or dropped.
 */
#include "engine/media/VideoPlayer.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/VideoDecoder.h"
#include "engine/ui/Image.h"

namespace engine::media {

namespace {

// How long a player on a manual clock waits for its decoding thread before it calls the
// file broken. Far above any frame's decoding time; it only ends a hang.
constexpr auto MANUAL_CLOCK_WAIT = std::chrono::seconds(10);

std::vector<VideoPlayer*>& Players() {
    static std::vector<VideoPlayer*> players;
    return players;
}

}  // namespace

VideoPlayer::VideoPlayer()
    : pixels_(std::make_shared<Image>()),
      sprite_(std::make_shared<Sprite>(Sprite::Whole(pixels_))) {
    Players().push_back(this);
}

VideoPlayer::~VideoPlayer() {
    StopThread();
    std::erase(Players(), this);
}

const std::vector<VideoPlayer*>& VideoPlayer::All() {
    return Players();
}

double VideoPlayer::length() const {
    return decoder_ ? decoder_->info().duration : 0;
}

int VideoPlayer::width() const {
    return decoder_ ? decoder_->info().width : 0;
}

int VideoPlayer::height() const {
    return decoder_ ? decoder_->info().height : 0;
}

SpriteRef VideoPlayer::picture() const {
    SpriteRef ref;
    if (!pixels_->empty()) {
        ref.held = sprite_;
        ref.revision = revision_;
    }
    return ref;
}

bool VideoPlayer::Open() {
    StopThread();
    decoder_.reset();
    std::string error;
    decoder_ = VideoDecoder::Open(url, &error);
    if (!decoder_) {
        Fail(error);
        return false;
    }
    openedUrl_ = url;
    return true;
}

// A paused player still has its thread, so it goes on from where it was. The end of the last pass
// and a decoding failure join the thread, which is why a thread that is not joinable means opening
// again.
void VideoPlayer::Play() {
    if (playing_) {
        return;
    }
    // After Stop or the end of a pass the file is opened again, at its start.
    if (!decoder_ || url != openedUrl_ || !thread_.joinable()) {
        if (!Open()) {
            return;
        }
        time_ = 0;
        framesShown_ = 0;
        passes_ = 0;
        StartThread();
    }
    lastError_.clear();
    playing_ = true;
}

void VideoPlayer::Pause() {
    playing_ = false;
}

void VideoPlayer::Stop() {
    StopThread();
    decoder_.reset();
    openedUrl_.clear();
    playing_ = false;
    time_ = 0;
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::StartThread() {
    {
        std::lock_guard lock(mutex_);
        queue_.clear();
        stopThread_ = false;
        threadDone_ = false;
        threadError_.clear();
        // Copied once for the thread: setting `isLooping` later cannot make a thread started
        // without it loop, while clearing it makes Update stop the player at the end of the pass.
        loopDecoding_ = isLooping;
    }
    thread_ = std::thread([this] { DecodeLoop(); });
}

void VideoPlayer::StopThread() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopThread_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    std::lock_guard lock(mutex_);
    queue_.clear();
}

void VideoPlayer::DecodeLoop() {
    const double step =
        decoder_->info().frameRate > 0 ? 1.0 / decoder_->info().frameRate : 1.0 / 30;
    double last = -step;
    std::int64_t framesThisPass = 0;
    for (;;) {
        bool loop = false;
        {
            std::unique_lock lock(mutex_);
            // Holds decoding back while QUEUE_FRAMES items wait; an end mark counts as an item
            // too.
            changed_.wait(lock, [this] { return stopThread_ || queue_.size() < QUEUE_FRAMES; });
            if (stopThread_) {
                return;
            }
            loop = loopDecoding_;
        }
        std::optional<VideoFrame> frame = decoder_->Next();
        if (frame) {
            last = frame->seconds;
            ++framesThisPass;
            std::lock_guard lock(mutex_);
            queue_.push_back({std::move(frame->pixels), frame->seconds, false});
            changed_.notify_all();
            continue;
        }
        std::string error = decoder_->error();
        // A looping file without pictures would otherwise yield end marks at time 0 without end,
        // and Update would keep finding items that are due.
        if (error.empty() && framesThisPass == 0) {
            error = "no picture in the video";
        }
        if (error.empty() && loop && !decoder_->Rewind()) {
            error = decoder_->error();
        }
        std::lock_guard lock(mutex_);
        if (!error.empty()) {
            threadError_ = std::move(error);
            changed_.notify_all();
            return;
        }
        // The last frame stays up for one step: at 25 frames per second, a last frame at 3.96 s
        // ends the pass at 4.0 s.
        queue_.push_back({Image(), last + step, true});
        changed_.notify_all();
        if (!loop) {
            threadDone_ = true;
            return;
        }
        last = -step;
        framesThisPass = 0;
    }
}

void VideoPlayer::Fail(std::string error) {
    lastError_ = std::move(error);
    Log::Error("video " + url.string() + ": " + lastError_);
    playing_ = false;
}

// Replaces the pixels inside the shared image, so the same sprite goes on to show the new frame; a
// new sprite is made only when the size changes. `revision_` tells apart the pictures that share a
// sprite.
void VideoPlayer::Show(Image pixels) {
    const bool resized = pixels.width() != pixels_->width() || pixels.height() != pixels_->height();
    *pixels_ = std::move(pixels);
    if (resized) {
        sprite_ = std::make_shared<Sprite>(Sprite::Whole(pixels_));
    }
    ++revision_;
    if (surface != nullptr) {
        surface->sprite = picture();
        surface->nativeSize = {static_cast<float>(pixels_->width()),
                               static_cast<float>(pixels_->height())};
    }
}

// Takes the items that are due and shows only the newest picture. At 0.10 s with frames at 0,
// 0.04, 0.08 and 0.12, the first three are taken and counted, 0.08 is shown and 0.12 stays queued.
void VideoPlayer::Update() {
    if (!playing_) {
        return;
    }
    time_ += Component::time().unscaledDeltaTime();
    const bool manualClock = dynamic_cast<const ManualClock*>(&engine().clock()) != nullptr;
    Image due;  // the newest frame whose time has come
    bool haveDue = false;
    for (;;) {
        Queued item;
        {
            std::unique_lock lock(mutex_);
            if (manualClock) {
                const bool ready = changed_.wait_for(lock, MANUAL_CLOCK_WAIT, [this] {
                    return !queue_.empty() || threadDone_ || !threadError_.empty();
                });
                if (!ready) {
                    threadError_ = "decoding stalled";
                }
            }
            // The error is looked at only once the queue is empty, so frames decoded before the
            // failure are played first.
            if (queue_.empty()) {
                if (threadError_.empty()) {
                    break;  // the next frame is still being decoded
                }
                std::string error = threadError_;
                // StopThread takes the same mutex and waits for the thread, so holding the lock
                // here would deadlock.
                lock.unlock();
                if (haveDue) {
                    Show(std::move(due));
                }
                StopThread();
                Fail(std::move(error));
                return;
            }
            if (queue_.front().seconds > time_) {
                break;
            }
            item = std::move(queue_.front());
            queue_.pop_front();
        }
        changed_.notify_all();
        if (!item.endOfPass) {
            due = std::move(item.pixels);
            haveDue = true;
            ++framesShown_;
            continue;
        }
        ++passes_;
        if (haveDue) {
            Show(std::move(due));
            haveDue = false;
        }
        if (isLooping && loopDecoding_) {
            // Carries the overshoot into the next pass: 4.03 s with an end at 4.0 s goes on at
            // 0.03 s.
            time_ -= item.seconds;
            loopPointReached.Raise(*this);
            if (!playing_) {
                return;  // a handler paused or stopped it
            }
            continue;
        }
        time_ = item.seconds;
        playing_ = false;
        // The thread is joined before the event, so a handler that calls Play starts a fresh pass
        // from the beginning.
        StopThread();
        loopPointReached.Raise(*this);
        return;
    }
    if (haveDue) {
        Show(std::move(due));
    }
}

}  // namespace engine::media
