#pragma once
// Delivers the outbox: every mail the service queues waits in the database until an SMTP
// relay has taken it, so none is lost while the relay is down or the server restarts. A pass
// claims the mails that are due, sends each one and writes its delivery; a mail the relay
// refuses is tried again later, at growing intervals, until it is older than
// `Settings::recoveryTokenLifetimeSeconds` (its code would no longer work), when it is given
// up and kept for the operator.
//
// `Start` runs passes on a thread of its own, at every interval and whenever `Wake` says a
// mail was queued; `RunPass` runs one now (what the tests call). The store, the settings and
// the relay must outlive the mailer.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "server/Settings.h"
#include "server/mail/SmtpRelay.h"
#include "server/store/Store.h"

namespace server::mail {

struct MailPass {
    std::int64_t sent = 0;     // the relay took them
    std::int64_t retried = 0;  // refused; tried again later
    std::int64_t givenUp = 0;  // refused and too old for another try
    std::string lastError;     // the last refusal's reason (no secret in it)
};

class OutboxMailer {
public:
    // Mails one pass takes at most.
    static constexpr std::int64_t MAILS_PER_PASS = 20;
    // A claimed mail's hold: a sender that stops mid-pass leaves its mails to a try after it.
    static constexpr std::int64_t CLAIM_SECONDS = 5 * 60;
    // Waits after the first failed try, doubled after each further one, up to the last.
    static constexpr std::int64_t FIRST_RETRY_SECONDS = 30;
    static constexpr std::int64_t LONGEST_RETRY_SECONDS = 15 * 60;

    OutboxMailer(store::Store& store, const Settings& settings, const SmtpRelay& relay);
    ~OutboxMailer();
    OutboxMailer(const OutboxMailer&) = delete;
    OutboxMailer& operator=(const OutboxMailer&) = delete;

    MailPass RunPass();

    // The wait before the next try of a mail that failed `attempts` times.
    static std::int64_t RetryDelay(std::int64_t attempts);

    // `onPass` is told after each background pass that had mail, on the mailer's thread.
    void Start(std::chrono::milliseconds interval,
               std::function<void(const MailPass&)> onPass = {});
    // A mail was queued: the background pass runs now instead of at the next interval.
    void Wake();
    void Stop();

private:
    store::Store& store_;
    std::function<std::int64_t()> clock_;
    std::int64_t maxAgeSeconds_;
    const SmtpRelay& relay_;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool woken_ = false;
    std::thread thread_;
};

}  // namespace server::mail
