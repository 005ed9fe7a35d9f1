#pragma once
// The backend's client API, written once for both of its sides: for every call, the operation
// name (`POST /Client/{OPERATION}`) and the JSON field names of its request and of the `data`
// object of its answer. The service (server/) reads requests and writes answers with these
// names, and the game's client (game/backend/) writes requests and reads answers with them,
// so a wire name changed here changes on both sides at once, and a constant renamed or removed
// breaks the build of whichever side still uses the old one.
//
// A field named in several calls (the title id, the player id, the session ticket) is one
// constant in `Fields`, which each call's record names again for the reader.
//
// Usage:
//     namespace api = common::api;
//     Json body{{api::GetUserData::Request::KEYS, keys}};
//     client.Send(api::GetUserData::OPERATION, body.dump());

namespace common::api {

// The answer envelope: `{"code":200,"status":"OK","data":{...}}` on success, and
// `{"code":4xx,"status":"...","error":"Name","errorCode":N,"errorMessage":"..."}` on error.
struct Envelope {
    static constexpr const char* CODE = "code";
    static constexpr const char* STATUS = "status";
    static constexpr const char* DATA = "data";
    static constexpr const char* ERROR = "error";
    static constexpr const char* ERROR_CODE = "errorCode";
    static constexpr const char* ERROR_MESSAGE = "errorMessage";
    // On a rate-limit refusal (429): the seconds to wait before asking again.
    static constexpr const char* RETRY_AFTER_SECONDS = "retryAfterSeconds";
};

// Every call is `POST` to this path followed by the call's OPERATION.
constexpr const char* CLIENT_PATH = "/Client/";
// The HTTP header that carries the session ticket on every call after sign-in.
constexpr const char* AUTHORIZATION_HEADER = "X-Authorization";

struct Fields {
    static constexpr const char* TITLE_ID = "TitleId";
    static constexpr const char* PLAYER_ID = "PlayFabId";
    static constexpr const char* SESSION_TICKET = "SessionTicket";
    static constexpr const char* CREATE_ACCOUNT = "CreateAccount";
    static constexpr const char* EMAIL = "Email";
    static constexpr const char* PASSWORD = "Password";
    static constexpr const char* USERNAME = "Username";
    static constexpr const char* DISPLAY_NAME = "DisplayName";
    static constexpr const char* KEYS = "Keys";
    static constexpr const char* DATA = "Data";
    static constexpr const char* DATA_VERSION = "DataVersion";
};

// What every sign-in (and registration) answers.
struct SignInAnswer {
    static constexpr const char* PLAYER_ID = Fields::PLAYER_ID;
    static constexpr const char* SESSION_TICKET = Fields::SESSION_TICKET;
    static constexpr const char* NEWLY_CREATED = "NewlyCreated";
    static constexpr const char* SESSION_TICKET_EXPIRES = "SessionTicketExpires";
    static constexpr const char* LAST_LOGIN_TIME = "LastLoginTime";
};

// Sign-in, registration and recovery name the title they sign in to.
struct SignInRequest {
    static constexpr const char* TITLE_ID = Fields::TITLE_ID;
    static constexpr const char* CREATE_ACCOUNT = Fields::CREATE_ACCOUNT;
};

struct LoginWithEmailAddress {
    static constexpr const char* OPERATION = "LoginWithEmailAddress";
    struct Request : SignInRequest {
        static constexpr const char* EMAIL = Fields::EMAIL;
        static constexpr const char* PASSWORD = Fields::PASSWORD;
    };
    using Answer = SignInAnswer;
};

struct RegisterPlayFabUser {
    static constexpr const char* OPERATION = "RegisterPlayFabUser";
    struct Request : SignInRequest {
        static constexpr const char* EMAIL = Fields::EMAIL;
        static constexpr const char* PASSWORD = Fields::PASSWORD;
        static constexpr const char* USERNAME = Fields::USERNAME;
        static constexpr const char* DISPLAY_NAME = Fields::DISPLAY_NAME;
        static constexpr const char* REQUIRE_BOTH_USERNAME_AND_EMAIL =
            "RequireBothUsernameAndEmail";
    };
    struct Answer : SignInAnswer {
        static constexpr const char* USERNAME = Fields::USERNAME;
    };
};

struct LoginWithCustomID {
    static constexpr const char* OPERATION = "LoginWithCustomID";
    struct Request : SignInRequest {
        static constexpr const char* CUSTOM_ID = "CustomId";
    };
    using Answer = SignInAnswer;
};

struct LoginWithAndroidDeviceID {
    static constexpr const char* OPERATION = "LoginWithAndroidDeviceID";
    struct Request : SignInRequest {
        static constexpr const char* ANDROID_DEVICE_ID = "AndroidDeviceId";
        static constexpr const char* OS = "OS";
        static constexpr const char* ANDROID_DEVICE = "AndroidDevice";
    };
    using Answer = SignInAnswer;
};

struct LoginWithFacebook {
    static constexpr const char* OPERATION = "LoginWithFacebook";
    struct Request : SignInRequest {
        static constexpr const char* ACCESS_TOKEN = "AccessToken";
    };
    using Answer = SignInAnswer;
};

struct SendAccountRecoveryEmail {
    static constexpr const char* OPERATION = "SendAccountRecoveryEmail";
    struct Request : SignInRequest {
        static constexpr const char* EMAIL = Fields::EMAIL;
    };
};

// The service's own, for the password reset page: the mailed code and a new password.
struct ResetPassword {
    static constexpr const char* OPERATION = "ResetPassword";
    struct Request {
        static constexpr const char* TOKEN = "Token";
        static constexpr const char* PASSWORD = Fields::PASSWORD;
    };
};

struct AddUsernamePassword {
    static constexpr const char* OPERATION = "AddUsernamePassword";
    struct Request {
        static constexpr const char* USERNAME = Fields::USERNAME;
        static constexpr const char* EMAIL = Fields::EMAIL;
        static constexpr const char* PASSWORD = Fields::PASSWORD;
    };
    struct Answer {
        static constexpr const char* USERNAME = Fields::USERNAME;
    };
};

struct GetAccountInfo {
    static constexpr const char* OPERATION = "GetAccountInfo";
    struct Request {
        static constexpr const char* PLAYER_ID = Fields::PLAYER_ID;  // absent: the caller
    };
    struct Answer {
        static constexpr const char* ACCOUNT_INFO = "AccountInfo";
        // Inside "AccountInfo".
        static constexpr const char* PLAYER_ID = Fields::PLAYER_ID;
        static constexpr const char* CREATED = "Created";
        static constexpr const char* USERNAME = Fields::USERNAME;
        static constexpr const char* TITLE_INFO = "TitleInfo";  // DISPLAY_NAME, CREATED, LAST_LOGIN
        static constexpr const char* DISPLAY_NAME = Fields::DISPLAY_NAME;
        static constexpr const char* LAST_LOGIN = "LastLogin";
        static constexpr const char* PRIVATE_INFO = "PrivateInfo";  // EMAIL
        static constexpr const char* EMAIL = Fields::EMAIL;
        static constexpr const char* CUSTOM_ID_INFO = "CustomIdInfo";  // CUSTOM_ID
        static constexpr const char* CUSTOM_ID = LoginWithCustomID::Request::CUSTOM_ID;
        static constexpr const char* ANDROID_DEVICE_INFO = "AndroidDeviceInfo";
        static constexpr const char* ANDROID_DEVICE_ID =
            LoginWithAndroidDeviceID::Request::ANDROID_DEVICE_ID;
        static constexpr const char* FACEBOOK_INFO = "FacebookInfo";  // FACEBOOK_ID
        static constexpr const char* FACEBOOK_ID = "FacebookId";
    };
};

struct GetPlayerProfile {
    static constexpr const char* OPERATION = "GetPlayerProfile";
    struct Request {
        static constexpr const char* PLAYER_ID = Fields::PLAYER_ID;
        static constexpr const char* PROFILE_CONSTRAINTS = "ProfileConstraints";
        static constexpr const char* SHOW_DISPLAY_NAME = "ShowDisplayName";
        static constexpr const char* SHOW_CONTACT_EMAIL_ADDRESSES = "ShowContactEmailAddresses";
    };
    struct Answer {
        static constexpr const char* PLAYER_PROFILE = "PlayerProfile";
        // Inside "PlayerProfile".
        static constexpr const char* PLAYER_ID = "PlayerId";
        static constexpr const char* TITLE_ID = Fields::TITLE_ID;
        static constexpr const char* CREATED = "Created";
        static constexpr const char* DISPLAY_NAME = Fields::DISPLAY_NAME;
        static constexpr const char* LAST_LOGIN = "LastLogin";
        static constexpr const char* CONTACT_EMAIL_ADDRESSES = "ContactEmailAddresses";
        static constexpr const char* EMAIL_ADDRESS = "EmailAddress";  // in each contact
    };
};

struct AddOrUpdateContactEmail {
    static constexpr const char* OPERATION = "AddOrUpdateContactEmail";
    struct Request {
        static constexpr const char* EMAIL_ADDRESS = "EmailAddress";
    };
};

struct UpdateUserTitleDisplayName {
    static constexpr const char* OPERATION = "UpdateUserTitleDisplayName";
    struct Request {
        static constexpr const char* DISPLAY_NAME = Fields::DISPLAY_NAME;
    };
    struct Answer {
        static constexpr const char* DISPLAY_NAME = Fields::DISPLAY_NAME;
    };
};

struct GetFriendsList {
    static constexpr const char* OPERATION = "GetFriendsList";
    struct Request {
        static constexpr const char* INCLUDE_FACEBOOK_FRIENDS = "IncludeFacebookFriends";
        static constexpr const char* INCLUDE_STEAM_FRIENDS = "IncludeSteamFriends";
    };
    struct Answer {
        static constexpr const char* FRIENDS = "Friends";
        // In each friend.
        static constexpr const char* FRIEND_PLAYER_ID = "FriendPlayFabId";
        static constexpr const char* USERNAME = Fields::USERNAME;
        static constexpr const char* TITLE_DISPLAY_NAME = "TitleDisplayName";
    };
};

struct GetTime {
    static constexpr const char* OPERATION = "GetTime";
    struct Answer {
        static constexpr const char* TIME = "Time";  // ISO 8601 UTC
    };
};

struct GetTitleData {
    static constexpr const char* OPERATION = "GetTitleData";
    struct Request {
        static constexpr const char* KEYS = Fields::KEYS;
    };
    struct Answer {
        static constexpr const char* DATA = Fields::DATA;  // key -> text
    };
};

struct GetUserData {
    static constexpr const char* OPERATION = "GetUserData";
    struct Request {
        static constexpr const char* PLAYER_ID = Fields::PLAYER_ID;  // absent: the caller
        static constexpr const char* KEYS = Fields::KEYS;
    };
    struct Answer {
        static constexpr const char* DATA = Fields::DATA;  // key -> record of the three below
        static constexpr const char* VALUE = "Value";
        static constexpr const char* LAST_UPDATED = "LastUpdated";
        static constexpr const char* PERMISSION = "Permission";
        static constexpr const char* DATA_VERSION = Fields::DATA_VERSION;
    };
};

struct UpdateUserData {
    static constexpr const char* OPERATION = "UpdateUserData";
    struct Request {
        static constexpr const char* DATA = Fields::DATA;  // key -> text (null removes)
        static constexpr const char* KEYS_TO_REMOVE = "KeysToRemove";
        static constexpr const char* PERMISSION = GetUserData::Answer::PERMISSION;
    };
    struct Answer {
        static constexpr const char* DATA_VERSION = Fields::DATA_VERSION;
    };
};

struct ExecuteCloudScript {
    static constexpr const char* OPERATION = "ExecuteCloudScript";
    struct Request {
        static constexpr const char* FUNCTION_NAME = "FunctionName";
        static constexpr const char* FUNCTION_PARAMETER = "FunctionParameter";
        static constexpr const char* GENERATE_PLAY_STREAM_EVENT = "GeneratePlayStreamEvent";
    };
    struct Answer {
        static constexpr const char* FUNCTION_NAME = Request::FUNCTION_NAME;
        static constexpr const char* REVISION = "Revision";
        static constexpr const char* FUNCTION_RESULT = "FunctionResult";
        // A function that refused: {"Error": name, "Message": text, "StackTrace": text}.
        static constexpr const char* ERROR = "Error";
        static constexpr const char* MESSAGE = "Message";
        static constexpr const char* STACK_TRACE = "StackTrace";
        static constexpr const char* LOGS = "Logs";
        static constexpr const char* EXECUTION_TIME_SECONDS = "ExecutionTimeSeconds";
    };
};

struct UpdatePlayerStatistics {
    static constexpr const char* OPERATION = "UpdatePlayerStatistics";
    struct Request {
        static constexpr const char* STATISTICS = "Statistics";
        // In each statistic.
        static constexpr const char* STATISTIC_NAME = "StatisticName";
        static constexpr const char* VALUE = "Value";
    };
};

struct WritePlayerEvent {
    static constexpr const char* OPERATION = "WritePlayerEvent";
    struct Request {
        static constexpr const char* EVENT_NAME = "EventName";
        static constexpr const char* BODY = "Body";
    };
    struct Answer {
        static constexpr const char* EVENT_ID = "EventId";
    };
};

}  // namespace common::api
