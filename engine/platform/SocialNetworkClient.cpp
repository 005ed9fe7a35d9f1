#include "engine/platform/SocialNetworkClient.h"

#include <nlohmann/json.hpp>

#include "engine/core/Dispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/net/WorkerThread.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// The provider's message of an error answer, or why it could not be reached.
std::string ErrorOf(const SocialAnswer& answer) {
    if (answer.status == 0) {
        return "The social network cannot be reached: " + answer.error;
    }
    const Json body = Json::parse(answer.body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_object()) {
        return body["error"].value("message", "The social network refused the request");
    }
    return "The social network answered " + std::to_string(answer.status);
}

bool Succeeded(const SocialAnswer& answer) {
    return answer.status == 200;
}

}  // namespace

HttpSocialTransport::HttpSocialTransport(Dispatcher& dispatcher, const std::string& baseUrl)
    : http_(std::make_unique<HttpClient>(dispatcher, baseUrl)) {}

HttpSocialTransport::~HttpSocialTransport() = default;

void HttpSocialTransport::Send(const std::string& method, const std::string& target,
                               const std::string& authorization, const std::string& body,
                               Done done) {
    HttpHeaders headers;
    if (!authorization.empty()) {
        headers.emplace_back("Authorization", authorization);
    }
    auto deliver = [done = std::move(done)](HttpResponse response) {
        done(SocialAnswer{response.status, std::move(response.body), std::move(response.error)});
    };
    if (method == "GET") {
        http_->Get(target, std::move(headers), std::move(deliver));
    } else {
        http_->Post(target, body, std::move(headers), std::move(deliver));
    }
}

InProcessSocialTransport::InProcessSocialTransport(Dispatcher& dispatcher, SocialEndpoint endpoint)
    : endpoint_(std::move(endpoint)), worker_(std::make_unique<WorkerThread>(dispatcher)) {}

InProcessSocialTransport::~InProcessSocialTransport() = default;

void InProcessSocialTransport::Send(const std::string& method, const std::string& target,
                                    const std::string& authorization, const std::string& body,
                                    Done done) {
    worker_->Run<SocialAnswer>([endpoint = endpoint_, method, target, authorization,
                                body]() { return endpoint(method, target, authorization, body); },
                               std::move(done));
}

SocialNetworkClient::SocialNetworkClient(Dispatcher& dispatcher,
                                         std::unique_ptr<SocialTransport> transport,
                                         std::string appId)
    : dispatcher_(dispatcher),
      alive_(std::make_shared<bool>(true)),
      appId_(std::move(appId)),
      transport_(std::move(transport)) {}

SocialNetworkClient::~SocialNetworkClient() {
    *alive_ = false;
    transport_.reset();
}

void SocialNetworkClient::Later(std::function<void()> work) {
    dispatcher_.Post([alive = alive_, work = std::move(work)] {
        if (*alive) {
            work();
        }
    });
}

void SocialNetworkClient::Init(Callback done) {
    if (!transport_) {
        Later(std::move(done));
        return;
    }
    transport_->Send("GET", "/app?client_id=" + appId_, "", "",
                     [this, done = std::move(done)](SocialAnswer answer) {
                         if (Succeeded(answer)) {
                             const Json body = Json::parse(answer.body, nullptr, false);
                             if (body.is_object()) {
                                 appName_ = body.value("name", appId_);
                                 initialized_ = true;
                             }
                         }
                         done();
                     });
}

void SocialNetworkClient::LogOut() {
    token_.reset();
}

void SocialNetworkClient::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                   LoginCallback done) {
    if (pendingLogin_ && Presenter() == nullptr) {
        // The dialog it was open in went away with its scene.
        FinishLogin({"The social network's sign-in was closed", "{}", true});
    }
    LoginResult refused;
    if (!transport_) {
        refused.error = "No social network is configured";
    } else if (!initialized_) {
        refused.error = "The social network client is not initialised";
    } else if (Presenter() == nullptr) {
        refused.error = "The social network's sign-in cannot be shown here";
        refused.rawResult = "{}";
    } else if (pendingLogin_) {
        refused.error = "A social network sign-in is already open";
    }
    if (!refused.error.empty()) {
        Later([done = std::move(done), refused] { done(refused); });
        return;
    }
    askedPermissions_ = permissions;
    pendingLogin_ = std::make_unique<LoginCallback>(std::move(done));
    Presenter()->OpenSignIn(appName_, permissions);
}

void SocialNetworkClient::SetPresenter(SocialLoginPresenter* presenter,
                                       std::shared_ptr<LifeToken> life) {
    presenter_ = presenter;
    presenterLife_ = std::move(life);
}

SocialLoginPresenter* SocialNetworkClient::Presenter() const {
    return presenterLife_ && presenterLife_->alive ? presenter_ : nullptr;
}

void SocialNetworkClient::SubmitSignIn(const std::string& username, const std::string& password,
                                       FormCallback shown) {
    if (!pendingLogin_ || !transport_) {
        Later([shown = std::move(shown)] { shown("No sign-in is open"); });
        return;
    }
    const Json request = {{"client_id", appId_},
                          {"username", username},
                          {"password", password},
                          {"scope", askedPermissions_}};
    transport_->Send("POST", "/oauth/access_token", "", request.dump(),
                     [this, shown = std::move(shown)](SocialAnswer answer) {
                         if (!pendingLogin_) {
                             return;  // cancelled meanwhile
                         }
                         Json body = Json::parse(answer.body, nullptr, false);
                         if (!Succeeded(answer) || !body.is_object() ||
                             !body.value("access_token", Json()).is_string()) {
                             shown(ErrorOf(answer));
                             return;
                         }
                         auto token = std::make_unique<AccessToken>();
                         token->tokenString = body["access_token"].get<std::string>();
                         token->userId = body.value("user_id", "");
                         token->expiresIn = body.value("expires_in", std::int64_t{0});
                         if (body.value("granted_scopes", Json()).is_array()) {
                             for (const Json& scope : body["granted_scopes"]) {
                                 if (scope.is_string()) {
                                     token->permissions.push_back(scope.get<std::string>());
                                 }
                             }
                         }
                         token_ = std::move(token);
                         // The raw result the caller may show or log never holds the token.
                         body.erase("access_token");
                         if (SocialLoginPresenter* dialog = Presenter()) {
                             dialog->CloseSignIn();
                         }
                         shown("");
                         FinishLogin({"", body.dump(), false});
                     });
}

void SocialNetworkClient::SubmitSignUp(const std::string& username, const std::string& password,
                                       const std::string& firstName, const std::string& email,
                                       FormCallback shown) {
    if (!pendingLogin_ || !transport_) {
        Later([shown = std::move(shown)] { shown("No sign-in is open"); });
        return;
    }
    const Json request = {{"username", username},
                          {"password", password},
                          {"first_name", firstName},
                          {"email", email}};
    transport_->Send("POST", "/signup", "", request.dump(),
                     [this, username, password, shown = std::move(shown)](SocialAnswer answer) {
                         if (!Succeeded(answer)) {
                             shown(ErrorOf(answer));
                             return;
                         }
                         SubmitSignIn(username, password, shown);
                     });
}

void SocialNetworkClient::CancelSignIn() {
    if (!pendingLogin_) {
        return;
    }
    if (SocialLoginPresenter* dialog = Presenter()) {
        dialog->CloseSignIn();
    }
    FinishLogin({"User cancelled the sign-in", R"({"cancelled":true})", true});
}

void SocialNetworkClient::FinishLogin(const LoginResult& result) {
    std::unique_ptr<LoginCallback> done = std::move(pendingLogin_);
    askedPermissions_.clear();
    if (done && *done) {
        (*done)(result);
    }
}

void SocialNetworkClient::API(const std::string& query, GraphCallback done) {
    if (!transport_ || !token_) {
        GraphResult refused{"Not logged in to the social network", "{}", {}};
        Later([done = std::move(done), refused] { done(refused); });
        return;
    }
    transport_->Send("GET", query, "Bearer " + token_->tokenString, "",
                     [done = std::move(done)](SocialAnswer answer) {
                         GraphResult result;
                         result.rawResult = answer.body;
                         const Json body = Json::parse(answer.body, nullptr, false);
                         if (!Succeeded(answer) || !body.is_object()) {
                             result.error = ErrorOf(answer);
                             done(result);
                             return;
                         }
                         for (const auto& [key, value] : body.items()) {
                             result.resultDictionary[key] =
                                 value.is_string() ? value.get<std::string>() : value.dump();
                         }
                         done(result);
                     });
}

}  // namespace engine
