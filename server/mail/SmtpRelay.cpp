/*
 * Turns a queued mail into message text and uploads it with libcurl. The constructor checks the
 * settings once and prepares libcurl; each `Send` then builds the message, sets up a fresh handle
 * and runs the transfer to its end on the calling thread. Failures while building or sending come
 * back as text, which the caller can keep as the reason for a retry. `Send` changes no member, and
 * its transfer state lives on its own stack.
 */
#include "server/mail/SmtpRelay.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace server::mail {
namespace {

void GlobalInit() {
    static std::once_flag once;
    // Runs once per process however many relays are made, and a second thread arriving meanwhile
    // waits until it is done.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWith(const std::string& text, const char* prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the text is
    // not scanned.
    return text.rfind(prefix, 0) == 0;
}

// A bare address that can go between "<" and ">" of an SMTP command and into a header:
// one "@", no white space, no control characters, no angle brackets.
void CheckAddress(const std::string& address, const char* what) {
    const bool bad = std::any_of(address.begin(), address.end(), [](char c) {
        // Where `char` is signed, bytes from 0x80 up would be negative and count as control
        // characters; the cast lets them pass.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || c == '<' || c == '>' || c == '"' || c == ',';
    });
    const auto at = address.find('@');
    // Needs text on both sides of the single "@": "@host", "name@" and "a@b@c" are all refused.
    if (bad || at == std::string::npos || at == 0 || at + 1 == address.size() ||
        address.find('@', at + 1) != std::string::npos) {
        throw std::invalid_argument(std::string("the ") + what + " address is not one");
    }
}

void CheckHeader(const std::string& value, const char* what) {
    // A line break would end the header early and let the rest of the value pass as further
    // headers or as the body.
    if (value.find_first_of("\r\n") != std::string::npos) {
        throw std::invalid_argument(std::string("the ") + what + " holds a line break");
    }
}

// Drops each CR and writes CRLF for each LF, so both line-ending styles come out alike:
// "a\r\nb\nc" becomes "a\r\nb\r\nc". A CR with no LF after it disappears.
std::string CrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            continue;
        }
        if (text[i] == '\n') {
            out += "\r\n";
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string MailDate(std::int64_t time) {
    std::time_t t = static_cast<std::time_t>(time);
    std::tm utc{};
    gmtime_r(&t, &utc);
    // Fixed English names, because the mail date format demands them whatever the process's
    // locale. Time 0 gives "Thu, 01 Jan 1970 00:00:00 +0000".
    static constexpr const char* DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", DAYS[utc.tm_wday],
                  utc.tm_mday, MONTHS[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                  utc.tm_sec);
    return text;
}

// How far libcurl has read the message. It only points at the text, which must stay alive and
// unchanged until the transfer ends.
struct Upload {
    const std::string* text;
    std::size_t offset = 0;
};

// libcurl calls this until it returns 0, which marks the end. With 100 bytes to send and room for
// 64, the calls return 64, 36 and 0.
std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const std::size_t room = size * count;
    const std::size_t left = upload->text->size() - upload->offset;
    const std::size_t n = std::min(room, left);
    std::memcpy(buffer, upload->text->data() + upload->offset, n);
    upload->offset += n;
    return n;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

SmtpRelay::SmtpRelay(RelaySettings settings) : settings_(std::move(settings)) {
    if (!StartsWith(settings_.url, "smtp://") && !StartsWith(settings_.url, "smtps://")) {
        throw std::invalid_argument("the mail relay must be an smtp:// or smtps:// address");
    }
    const std::string rest = settings_.url.substr(settings_.url.find("://") + 3);
    // Looks for "@" only up to the first slash, the part where a URL carries its credentials.
    if (rest.substr(0, rest.find('/')).find('@') != std::string::npos) {
        // An address with "user:password@" would put the password wherever the address goes.
        throw std::invalid_argument(
            "the mail relay's address must not carry credentials; give the user and the "
            "password as their own settings");
    }
    CheckAddress(settings_.from, "sender");
    GlobalInit();
}

std::string SmtpRelay::Message(const store::OutboxMail& mail, const std::string& from,
                               std::int64_t messageTime) {
    CheckAddress(mail.to, "recipient");
    CheckAddress(from, "sender");
    CheckHeader(mail.subject, "subject");
    const std::string domain = from.substr(from.find('@') + 1);
    std::string text;
    text += "Date: " + MailDate(messageTime) + "\r\n";
    text += "From: Quorvale <" + from + ">\r\n";
    text += "To: <" + mail.to + ">\r\n";
    text += "Subject: " + mail.subject + "\r\n";
    // Built from the mail's stored id and time, not from `messageTime`, so every try of one mail
    // bears the same ID while its Date moves on. Mail 7 of time 1700 from "a@host" gets
    // "<outbox-7.1700@host>".
    text += "Message-ID: <outbox-" + std::to_string(mail.id) + "." + std::to_string(mail.time) +
            "@" + domain + ">\r\n";
    text += "MIME-Version: 1.0\r\n";
    text += "Content-Type: text/plain; charset=utf-8\r\n";
    text += "Content-Transfer-Encoding: 8bit\r\n";
    text += "\r\n";
    text += CrLf(mail.body);
    // Makes the last body line end in CRLF. An empty body adds nothing here, since the blank line
    // after the headers already ends that way.
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) {
        text += "\r\n";
    }
    return text;
}

std::optional<std::string> SmtpRelay::Send(const store::OutboxMail& mail) const {
    std::string message;
    try {
        message = Message(mail, settings_.from, std::time(nullptr));
    } catch (const std::invalid_argument& e) {
        // A mail that cannot be built is reported like a refusal, so one bad address does not
        // throw through the mailer's pass and stop the mails behind it.
        return std::string(e.what());
    }
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        return std::string("libcurl could not start a transfer");
    }
    // libcurl does not copy this list, so it must live until the transfer is over.
    std::unique_ptr<curl_slist, ListDeleter> recipients(
        curl_slist_append(nullptr, ("<" + mail.to + ">").c_str()));
    char errorText[CURL_ERROR_SIZE] = {};
    Upload upload{&message};
    const std::string mailFrom = "<" + settings_.from + ">";
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, settings_.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    // Makes libcurl send a message, taking its text from the read callback.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    // Keeps libcurl from using signals for its timeouts, which would be unsound in a process with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Limits the whole transfer, connecting included. A value of zero would mean no limit.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(settings_.timeout.count()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings_.timeout.count()));
    // `CURLUSESSL_ALL` fails the transfer when TLS cannot be had; `CURLUSESSL_TRY` goes on without
    // it.
    curl_easy_setopt(c, CURLOPT_USE_SSL, settings_.requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY);
    if (!settings_.user.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, settings_.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, settings_.password.c_str());
    }
    const CURLcode result = curl_easy_perform(c);
    if (result == CURLE_OK) {
        return std::nullopt;
    }
    // Stays 0 when the relay never answered, as when the connection failed; the reason then names
    // no code.
    long response = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response);
    std::string reason = curl_easy_strerror(result);
    // The buffer, when filled, tells more about this failure than the general text for the result
    // code.
    if (errorText[0] != '\0') {
        reason += ": ";
        reason += errorText;
    }
    if (response != 0) {
        reason += " (relay answered " + std::to_string(response) + ")";
    }
    return reason;
}

}  // namespace server::mail
