#pragma once
// Sends a mail through an SMTP relay with libcurl: one connection per mail, the relay's
// address, user and password from the operator's settings. The password is handed to libcurl
// only; it is never logged, and no error text this class writes contains it.

#include <chrono>
#include <optional>
#include <string>

#include "server/store/Store.h"

namespace server::mail {

struct RelaySettings {
    // "smtp://HOST:PORT" (STARTTLS when the relay offers it, or always with `requireTls`) or
    // "smtps://HOST:PORT" (TLS from the first byte). Credentials never go into the address.
    std::string url;
    std::string user;      // empty: the relay takes mail without signing in
    std::string password;  // a secret: never logged
    std::string from = "no-reply@quorvale.example";
    bool requireTls = false;
    std::chrono::seconds timeout{20};
};

class SmtpRelay {
public:
    // Throws std::invalid_argument for an address that is not smtp:// or smtps://, or one that
    // carries credentials.
    explicit SmtpRelay(RelaySettings settings);

    // Hands the mail to the relay; answers the reason when the relay did not take it.
    std::optional<std::string> Send(const store::OutboxMail& mail) const;

    // The mail as it goes on the wire: headers and the body, CRLF line endings. Throws
    // std::invalid_argument when a header would hold a line break or an address is not one.
    static std::string Message(const store::OutboxMail& mail, const std::string& from,
                               std::int64_t messageTime);

private:
    RelaySettings settings_;
};

}  // namespace server::mail
