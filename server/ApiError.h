#pragma once
// A refused request: the HTTP status and the public error name and number the answer carries
// (the backend service conventions: {"code", "status", "error", "errorCode", "errorMessage"}).

#include <cstdint>
#include <stdexcept>
#include <string>

namespace server {

// The struct does not own name, and a copy shares the same pointer, so it must point to text that
// lives as long as the program, such as a string literal.
struct ErrorKind {
    int httpStatus;
    const char* name;
    int code;
};

namespace errors {
inline constexpr ErrorKind INVALID_PARAMS{400, "InvalidParams", 1000};
inline constexpr ErrorKind ACCOUNT_NOT_FOUND{400, "AccountNotFound", 1001};
inline constexpr ErrorKind INVALID_USERNAME_OR_PASSWORD{400, "InvalidUsernameOrPassword", 1003};
inline constexpr ErrorKind INVALID_TITLE_ID{400, "InvalidTitleId", 1004};
inline constexpr ErrorKind INVALID_EMAIL_ADDRESS{400, "InvalidEmailAddress", 1005};
inline constexpr ErrorKind EMAIL_ADDRESS_NOT_AVAILABLE{400, "EmailAddressNotAvailable", 1006};
inline constexpr ErrorKind INVALID_USERNAME{400, "InvalidUsername", 1007};
inline constexpr ErrorKind INVALID_PASSWORD{400, "InvalidPassword", 1008};
inline constexpr ErrorKind USERNAME_NOT_AVAILABLE{400, "UsernameNotAvailable", 1009};
inline constexpr ErrorKind ACCOUNT_ALREADY_LINKED{400, "AccountAlreadyLinked", 1011};
inline constexpr ErrorKind INVALID_FACEBOOK_TOKEN{400, "InvalidFacebookToken", 1013};
inline constexpr ErrorKind ITEM_NOT_FOUND{400, "ItemNotFound", 1047};
inline constexpr ErrorKind INSUFFICIENT_FUNDS{400, "InsufficientFunds", 1059};
inline constexpr ErrorKind BODY_TOO_LARGE{413, "BodyTooLarge", 1068};
inline constexpr ErrorKind NOT_AUTHENTICATED{401, "NotAuthenticated", 1074};
inline constexpr ErrorKind NOT_AUTHORIZED{403, "NotAuthorized", 1089};
inline constexpr ErrorKind INTERNAL_SERVER_ERROR{500, "InternalServerError", 1110};
inline constexpr ErrorKind SERVICE_UNAVAILABLE{503, "ServiceUnavailable", 1123};
inline constexpr ErrorKind INVALID_API_ENDPOINT{404, "InvalidAPIEndpoint", 1131};
inline constexpr ErrorKind TOO_MANY_REQUESTS{429, "APIClientRequestRateLimitExceeded", 1199};
inline constexpr ErrorKind CLOUD_SCRIPT_NOT_FOUND{400, "CloudScriptNotFound", 1136};
inline constexpr ErrorKind INVALID_EMAIL_OR_PASSWORD{400, "InvalidEmailOrPassword", 1142};
inline constexpr ErrorKind TOO_MANY_KEYS{400, "TooManyKeys", 1147};
inline constexpr ErrorKind INVALID_JSON_CONTENT{400, "InvalidJSONContent", 1200};
inline constexpr ErrorKind INVALID_EVENT_NAME{400, "InvalidEventName", 1217};
// Ours, where the public list has no name: a reward, item or pool with nothing left.
inline constexpr ErrorKind OUT_OF_STOCK{400, "OutOfStock", 1500};
}  // namespace errors

class ApiError : public std::runtime_error {
public:
    ApiError(const ErrorKind& kind, const std::string& message, std::int64_t retryAfterSeconds = 0)
        : std::runtime_error(message), kind_(kind), retryAfterSeconds_(retryAfterSeconds) {}
    const ErrorKind& Kind() const { return kind_; }
    // For a refusal that passes with time (a rate limit): when to ask again; else 0.
    std::int64_t RetryAfterSeconds() const { return retryAfterSeconds_; }

private:
    ErrorKind kind_;
    std::int64_t retryAfterSeconds_ = 0;
};

}  // namespace server
