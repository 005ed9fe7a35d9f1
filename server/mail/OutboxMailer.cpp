/*
 * Claims due mails in batches, hands them to the relay one by one and writes each outcome back to
 * the store. The background thread and a direct caller share `RunPass`; the thread adds only the
 * waiting between passes. `mutex_` guards the stop and wake flags and is not held while a mail is
 * being sent, so `Wake` and the stop request do not wait for the relay.
 */
#include "server/mail/OutboxMailer.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace server::mail {
namespace {

std::int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

OutboxMailer::OutboxMailer(store::Store& store, const Settings& settings, const SmtpRelay& relay)
    : store_(store),
      clock_(settings.clock ? settings.clock : SystemSeconds),
      maxAgeSeconds_(settings.recoveryTokenLifetimeSeconds),
      relay_(relay) {}

OutboxMailer::~OutboxMailer() {
    Stop();
}

// Doubles from 30 seconds: attempts 1 to 5 wait 30, 60, 120, 240 and 480, and from the sixth on
// 960 is cut to 900. The loop ends once the limit is reached, so a large count cannot overflow the
// delay.
std::int64_t OutboxMailer::RetryDelay(std::int64_t attempts) {
    std::int64_t delay = FIRST_RETRY_SECONDS;
    for (std::int64_t i = 1; i < attempts && delay < LONGEST_RETRY_SECONDS; ++i) {
        delay *= 2;
    }
    return std::min(delay, LONGEST_RETRY_SECONDS);
}

MailPass OutboxMailer::RunPass() {
    MailPass pass;
    for (;;) {
        const std::int64_t now = clock_();
        std::vector<store::OutboxMail> due;
        // The claim is a transaction of its own, finished before the first send, so no transaction
        // stays open while the relay is slow.
        store_.Write([&](store::Transaction& tx) {
            due = tx.ClaimMail(now, now + CLAIM_SECONDS, MAILS_PER_PASS);
        });
        for (store::OutboxMail& mail : due) {
            {
                // A relay that hangs must not hold the server's shutdown for a whole batch:
                // the mails not tried are left to a later try, after their claim.
                std::lock_guard lock(mutex_);
                if (stopping_) {
                    return pass;
                }
            }
            auto refused = relay_.Send(mail);
            // Read again because the send may have taken long; the retry wait counts from its end.
            const std::int64_t after = clock_();
            if (!refused) {
                mail.state = store::MailState::Sent;
                mail.sent = after;
                mail.lastError.clear();
                ++pass.sent;
            } else {
                ++mail.attempts;
                mail.lastError = *refused;
                pass.lastError = *refused;
                const std::int64_t next = after + RetryDelay(mail.attempts);
                // Judges the age the mail would have at its next try, not its age now. With a
                // lifetime of 3600, a mail of time 1000 refused for the sixth time at 4000 would
                // be tried at 4900, aged 3900, so it is given up.
                if (next - mail.time > maxAgeSeconds_) {
                    mail.state = store::MailState::GivenUp;
                    ++pass.givenUp;
                } else {
                    mail.nextAttempt = next;
                    ++pass.retried;
                }
            }
            store_.Write([&](store::Transaction& tx) { tx.SetMailDelivery(mail); });
        }
        // A batch that is not full means nothing more was due; a full one may have left some, so
        // the loop claims again.
        if (static_cast<std::int64_t>(due.size()) < MAILS_PER_PASS) {
            return pass;
        }
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return pass;
        }
    }
}

void OutboxMailer::Start(std::chrono::milliseconds interval,
                         std::function<void(const MailPass&)> onPass) {
    // Ends a thread already running, since assigning over a joinable `std::thread` terminates the
    // process.
    Stop();
    stopping_ = false;
    thread_ = std::thread([this, interval, onPass = std::move(onPass)] {
        std::unique_lock lock(mutex_);
        for (;;) {
            lock.unlock();
            try {
                MailPass pass = RunPass();
                if (onPass && (pass.sent > 0 || pass.retried > 0 || pass.givenUp > 0)) {
                    onPass(pass);
                }
            } catch (const std::exception&) {
                // The database was busy or failed; the mails wait for the next pass.
            }
            lock.lock();
            // A `Wake` during the pass has left `woken_` set, so the wait returns at once and the
            // new mail is not left for a whole interval.
            wake_.wait_for(lock, interval, [this] { return stopping_ || woken_; });
            woken_ = false;
            if (stopping_) {
                return;
            }
        }
    });
}

void OutboxMailer::Wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

void OutboxMailer::Stop() {
    // Without a thread there is nothing to join, which makes repeated calls and the destructor's
    // call harmless. `onPass` must not call this: the thread would be joining itself.
    if (!thread_.joinable()) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    // A pass run by hand after the thread stopped runs to its end again.
    std::lock_guard lock(mutex_);
    stopping_ = false;
}

}  // namespace server::mail
