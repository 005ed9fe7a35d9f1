#pragma once
// The game's client of the social network: initialise, log in with read permissions, log out,
// read a graph path of the signed-in user, and the current access token. It speaks the
// identity provider's HTTP API (server/social/IdentityProvider.h) over a transport: HTTP to a
// `quorvale-social`, or in-process to the provider embedded in the game.
//
// Logging in opens the provider's own sign-in dialog (a SocialLoginPresenter the window's scene
// registers): the user types the network's user name and password there, or makes an account,
// and grants the permissions; the client alone talks to the provider. A refused dialog ends the
// login with an error ("User cancelled the sign-in").
//
// Every answer reaches its callback on the main thread on a later frame, never inside the
// call. The token is kept in memory only. Main thread only; the transport is owned and
// destroyed first, so no answer arrives after the client is gone.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class Dispatcher;
class HttpClient;
class WorkerThread;

struct SocialAnswer {
    int status = 0;  // 0: the network could not be reached
    std::string body;
    std::string error;  // why it could not be reached
};

class SocialTransport {
public:
    using Done = std::function<void(SocialAnswer)>;
    virtual ~SocialTransport() = default;
    // `target` is the path with its query; `authorization` "" or the header's value.
    virtual void Send(const std::string& method, const std::string& target,
                      const std::string& authorization, const std::string& body, Done done) = 0;
};

class HttpSocialTransport final : public SocialTransport {
public:
    // Throws std::invalid_argument when `baseUrl` is not http(s)://host[:port].
    HttpSocialTransport(Dispatcher& dispatcher, const std::string& baseUrl);
    ~HttpSocialTransport() override;
    void Send(const std::string& method, const std::string& target,
              const std::string& authorization, const std::string& body, Done done) override;

private:
    std::unique_ptr<HttpClient> http_;
};

// The embedded provider as one function, called on a worker thread.
using SocialEndpoint =
    std::function<SocialAnswer(const std::string& method, const std::string& target,
                               const std::string& authorization, const std::string& body)>;

class InProcessSocialTransport final : public SocialTransport {
public:
    InProcessSocialTransport(Dispatcher& dispatcher, SocialEndpoint endpoint);
    ~InProcessSocialTransport() override;
    void Send(const std::string& method, const std::string& target,
              const std::string& authorization, const std::string& body, Done done) override;

private:
    SocialEndpoint endpoint_;
    std::unique_ptr<WorkerThread> worker_;
};

// The sign-in dialog's side, implemented by what draws it.
class SocialLoginPresenter {
public:
    virtual ~SocialLoginPresenter() = default;
    virtual void OpenSignIn(const std::string& appName,
                            const std::vector<std::string>& permissions) = 0;
    virtual void CloseSignIn() = 0;
};

class SocialNetworkClient {
public:
    struct AccessToken {
        std::string tokenString;
        std::string userId;
        std::vector<std::string> permissions;  // as granted
        std::int64_t expiresIn = 0;            // seconds, as the provider answered
    };
    struct LoginResult {
        std::string error;      // "" on success
        std::string rawResult;  // the provider's answer, without the token
        bool cancelled = false;
    };
    struct GraphResult {
        std::string error;  // "" on success
        std::string rawResult;
        std::map<std::string, std::string> resultDictionary;  // the answer's text fields
    };
    using Callback = std::function<void()>;
    using LoginCallback = std::function<void(const LoginResult&)>;
    using GraphCallback = std::function<void(const GraphResult&)>;
    // "" when the dialog's request went through; the provider's message otherwise.
    using FormCallback = std::function<void(const std::string& error)>;

    // A null transport: no social network is configured; every call answers an error.
    SocialNetworkClient(Dispatcher& dispatcher, std::unique_ptr<SocialTransport> transport,
                        std::string appId);
    ~SocialNetworkClient();
    SocialNetworkClient(const SocialNetworkClient&) = delete;
    SocialNetworkClient& operator=(const SocialNetworkClient&) = delete;

    const std::string& appId() const { return appId_; }
    // The application's name on the network, known once initialised.
    const std::string& appName() const { return appName_; }

    bool IsInitialized() const { return initialized_; }
    // Asks the network about the game's application; `done` runs when it answered, whether it
    // could or not (IsInitialized tells).
    void Init(Callback done);
    bool IsLoggedIn() const { return token_ != nullptr; }
    void LogOut();
    void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginCallback done);
    // A graph read of the signed-in user, e.g. "/me?fields=email".
    void API(const std::string& query, GraphCallback done);
    // Null when logged out.
    const AccessToken* CurrentAccessToken() const { return token_.get(); }

    // The dialog, registered with its life token: once the dialog is destroyed (its scene
    // unloaded) the client no longer reaches it, and a sign-in it had open is over.
    void SetPresenter(SocialLoginPresenter* presenter, std::shared_ptr<LifeToken> life);
    bool signInOpen() const { return pendingLogin_ != nullptr; }
    void SubmitSignIn(const std::string& username, const std::string& password, FormCallback shown);
    // Makes an account on the network (an empty e-mail shares none), then signs in with it.
    void SubmitSignUp(const std::string& username, const std::string& password,
                      const std::string& firstName, const std::string& email, FormCallback shown);
    void CancelSignIn();

private:
    void FinishLogin(const LoginResult& result);
    // The registered dialog if it still exists.
    SocialLoginPresenter* Presenter() const;
    // Runs `work` on a later frame, unless the client is gone by then.
    void Later(std::function<void()> work);

    Dispatcher& dispatcher_;
    std::shared_ptr<bool> alive_;
    std::string appId_;
    std::string appName_;
    bool initialized_ = false;
    std::unique_ptr<AccessToken> token_;
    std::vector<std::string> askedPermissions_;
    std::unique_ptr<LoginCallback> pendingLogin_;
    SocialLoginPresenter* presenter_ = nullptr;
    std::shared_ptr<LifeToken> presenterLife_;
    std::unique_ptr<SocialTransport> transport_;  // last: destroyed first
};

}  // namespace engine
