// Social sign-in end to end: our identity provider over real HTTP on loopback (its users, its
// tokens, its graph reads) and the backend service checking those tokens before it signs
// anyone in.
#include <gtest/gtest.h>
#include <httplib.h>

#include "server/crypto/Secrets.h"
#include "server/crypto/SocialToken.h"
#include "server/social/IdentityProvider.h"
#include "server/social/ProviderHttpServer.h"
#include "tests/server/ServerFixture.h"
#include "tests/server/TestCertificate.h"

namespace server::test {
namespace {

constexpr const char* APP = "quorvale-game";

struct ProviderReply {
    int status = 0;
    json body;
};

class SocialSignInTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        social::ProviderOptions options;
        options.passwordCost = crypto::PasswordCost::Minimum();
        options.clock = [this] { return now_.load(); };
        options.apps.push_back({"other-game", "Another Game"});
        provider_ = std::make_unique<social::IdentityProvider>(folder_ / "social.sqlite", options);
        providerHttp_ = std::make_unique<social::ProviderHttpServer>(*provider_, "127.0.0.1", 0);
        Trust(provider_->publicKeyHex(), provider_->issuer(), APP);
    }
    void TearDown() override {
        providerHttp_.reset();
        provider_.reset();
        ServerFixture::TearDown();
    }

    void Trust(const std::string& key, const std::string& issuer, const std::string& audience) {
        store_->Write([&](store::Transaction& tx) {
            tx.SetSetting(SOCIAL_PUBLIC_KEY_SETTING, key);
            tx.SetSetting(SOCIAL_ISSUER_SETTING, issuer);
            tx.SetSetting(SOCIAL_AUDIENCE_SETTING, audience);
        });
    }

    ProviderReply Provider(const std::string& method, const std::string& target,
                           const json& body = nullptr, const std::string& token = "") {
        httplib::Client client("127.0.0.1", providerHttp_->port());
        httplib::Headers headers;
        if (!token.empty()) {
            headers.emplace("Authorization", "Bearer " + token);
        }
        auto result = method == "GET"
                          ? client.Get(target.c_str(), headers)
                          : client.Post(target.c_str(), headers, body.dump(), "application/json");
        if (!result) {
            ADD_FAILURE() << target << ": the provider did not answer";
            return {};
        }
        return {result->status, json::parse(result->body, nullptr, false)};
    }

    std::string SignUp(const std::string& username, const std::string& firstName,
                       const std::string& email) {
        ProviderReply r = Provider("POST", "/signup",
                                   {{"username", username},
                                    {"password", "secret1"},
                                    {"first_name", firstName},
                                    {"email", email}});
        EXPECT_EQ(r.status, 200) << r.body.dump();
        return r.body.value("id", "");
    }

    ProviderReply SignIn(const std::string& username, const std::string& password,
                         const json& scope = "public_profile,email", const std::string& app = APP) {
        return Provider(
            "POST", "/oauth/access_token",
            {{"client_id", app}, {"username", username}, {"password", password}, {"scope", scope}});
    }

    std::string TokenOf(const std::string& username) {
        ProviderReply r = SignIn(username, "secret1");
        EXPECT_EQ(r.status, 200) << r.body.dump();
        return r.body.value("access_token", "");
    }

    Reply Backend(const std::string& token) {
        return Call("LoginWithFacebook",
                    {{"TitleId", "QRV1"}, {"AccessToken", token}, {"CreateAccount", true}});
    }

    std::unique_ptr<social::IdentityProvider> provider_;
    std::unique_ptr<social::ProviderHttpServer> providerHttp_;
};

TEST_F(SocialSignInTest, AProvidersTokenMakesTheAccountOnceAndSignsTheSameUserInAgain) {
    const std::string ann = SignUp("ann.lee", "Ann", "ann@social.example");
    ProviderReply granted = SignIn("ANN.LEE", "secret1");  // user names ignore case
    ASSERT_EQ(granted.status, 200) << granted.body.dump();
    EXPECT_EQ(granted.body["user_id"], ann);
    EXPECT_EQ(granted.body["granted_scopes"], json({"public_profile", "email"}));
    EXPECT_EQ(granted.body["token_type"], "bearer");

    Reply first = Backend(granted.body["access_token"]);
    ASSERT_EQ(first.status, 200) << first.body.dump();
    EXPECT_TRUE(first.Data()["NewlyCreated"].get<bool>());
    now_ += 30;
    Reply second = Backend(TokenOf("ann.lee"));
    ASSERT_EQ(second.status, 200) << second.body.dump();
    EXPECT_FALSE(second.Data()["NewlyCreated"].get<bool>());
    EXPECT_EQ(second.Data()["PlayFabId"], first.Data()["PlayFabId"]);
    Reply info = Call("GetAccountInfo", json::object(), second.Data()["SessionTicket"]);
    EXPECT_EQ(info.Data()["AccountInfo"]["FacebookInfo"]["FacebookId"], ann);

    // Another user of the network is another player.
    SignUp("bob", "Bob", "");
    Reply bob = Backend(TokenOf("bob"));
    ASSERT_EQ(bob.status, 200);
    EXPECT_NE(bob.Data()["PlayFabId"], first.Data()["PlayFabId"]);
}

TEST_F(SocialSignInTest, TheBackendRefusesEveryTokenItCannotTrustAndSaysWhy) {
    const std::string ann = SignUp("ann.lee", "Ann", "ann@social.example");
    const std::string good = TokenOf("ann.lee");
    const crypto::SocialKeyPair stranger = crypto::NewSocialKeyPair();
    crypto::SocialClaims forgedClaims{provider_->issuer(), APP,         ann,
                                      {"public_profile"},  now_.load(), now_.load() + 600};
    // The payload of a good token with another subject, keeping the good signature.
    const auto dot1 = good.find('.');
    const auto dot2 = good.find('.', dot1 + 1);
    std::string payload;
    ASSERT_TRUE(crypto::Base64UrlDecode(good.substr(dot1 + 1, dot2 - dot1 - 1), payload));
    json claims = json::parse(payload);
    claims["sub"] = "u-somebody-else";
    const std::string swapped =
        good.substr(0, dot1 + 1) + crypto::Base64UrlEncode(claims.dump()) + good.substr(dot2);
    const std::string unsignedToken = crypto::Base64UrlEncode(R"({"alg":"none","typ":"JWT"})") +
                                      "." + crypto::Base64UrlEncode(claims.dump()) + ".";
    ProviderReply otherApp = SignIn("ann.lee", "secret1", "public_profile", "other-game");
    ASSERT_EQ(otherApp.status, 200);

    const struct {
        const char* what;
        std::string token;
        const char* message;
    } cases[] = {
        {"signed by another key", crypto::MintSocialToken(stranger.seedHex, forgedClaims),
         "The access token's signature does not verify"},
        {"payload changed after signing", swapped, "The access token's signature does not verify"},
        {"unsigned (alg none)", unsignedToken, "The access token is malformed"},
        {"not a token at all", "v1.x.y", "The access token is malformed"},
        {"issued to another game", otherApp.body["access_token"],
         "The access token was issued to another application"},
    };
    for (const auto& c : cases) {
        Reply reply = Backend(c.token);
        EXPECT_EQ(reply.status, 400) << c.what;
        EXPECT_EQ(reply.Error(), "InvalidFacebookToken") << c.what;
        EXPECT_EQ(reply.body.value("errorMessage", ""), c.message) << c.what;
    }

    // A token of the trusted key that names another issuer.
    Trust(stranger.publicKeyHex, "https://social.elsewhere.example", APP);
    forgedClaims.issuer = "https://social.quorvale.example";
    Reply wrongIssuer = Backend(crypto::MintSocialToken(stranger.seedHex, forgedClaims));
    EXPECT_EQ(wrongIssuer.body.value("errorMessage", ""),
              "The access token was not issued by the trusted social network");
    Trust(provider_->publicKeyHex(), provider_->issuer(), APP);

    // The good token works until its lifetime is up, and not a second after.
    EXPECT_EQ(Backend(good).status, 200);
    now_ += social::ProviderOptions().tokenLifetimeSeconds;
    Reply expired = Backend(good);
    EXPECT_EQ(expired.Error(), "InvalidFacebookToken");
    EXPECT_EQ(expired.body.value("errorMessage", ""), "The access token has expired");

    // With no provider trusted, nobody signs in socially.
    store_->Write([](store::Transaction& tx) { tx.SetSetting(SOCIAL_PUBLIC_KEY_SETTING, ""); });
    Reply untrusted = Backend(TokenOf("ann.lee"));
    EXPECT_EQ(untrusted.Error(), "InvalidFacebookToken");
    EXPECT_NE(untrusted.body.value("errorMessage", "").find("not set up"), std::string::npos);
}

TEST_F(SocialSignInTest, TheGraphAnswersTheGrantedFieldsOfTheTokensUser) {
    const std::string ann = SignUp("ann.lee", "Ann", "ann@social.example");
    SignUp("quiet", "Quinn", "");
    const std::string annToken = TokenOf("ann.lee");

    ProviderReply email = Provider("GET", "/me?fields=email", nullptr, annToken);
    ASSERT_EQ(email.status, 200) << email.body.dump();
    EXPECT_EQ(email.body, json({{"id", ann}, {"email", "ann@social.example"}}));
    ProviderReply name = Provider("GET", "/me?fields=first_name", nullptr, annToken);
    EXPECT_EQ(name.body, json({{"id", ann}, {"first_name", "Ann"}}));

    const std::string profileOnly =
        SignIn("ann.lee", "secret1", json::array({"public_profile"})).body["access_token"];
    const struct {
        const char* what;
        std::string target;
        std::string token;
        int status;
        const char* message;
    } refusals[] = {
        {"a user who shares no e-mail", "/me?fields=email", TokenOf("quiet"), 400,
         "(#100) The user shares no e-mail address"},
        {"e-mail not granted", "/me?fields=email", profileOnly, 403,
         "(#200) Permission not granted: email"},
        {"no token", "/me?fields=first_name", "", 400,
         "An active access token must be used to query the user"},
        {"a forged token", "/me?fields=first_name",
         annToken.substr(0, annToken.size() - 4) + "AAAA", 401,
         "Invalid OAuth access token: The access token's signature does not verify"},
        {"an unknown field", "/me?fields=birthday", annToken, 400,
         "(#100) Tried accessing nonexisting field (birthday)"},
    };
    for (const auto& r : refusals) {
        ProviderReply reply = Provider("GET", r.target, nullptr, r.token);
        EXPECT_EQ(reply.status, r.status) << r.what;
        EXPECT_EQ(reply.body["error"].value("message", ""), r.message) << r.what;
        EXPECT_EQ(reply.body["error"].value("type", ""), "OAuthException") << r.what;
    }
}

TEST_F(SocialSignInTest, TheProvidersSignInRefusesBadCredentialsScopesAndApplications) {
    SignUp("ann.lee", "Ann", "ann@social.example");
    const struct {
        const char* what;
        ProviderReply reply;
        int status;
        const char* message;
    } cases[] = {
        {"wrong password", SignIn("ann.lee", "wrong-one"), 401, "Wrong user name or password"},
        {"unknown user", SignIn("nobody", "secret1"), 401, "Wrong user name or password"},
        {"unknown permission", SignIn("ann.lee", "secret1", "public_profile,user_friends"), 400,
         "Invalid scope: user_friends"},
        {"unknown application", SignIn("ann.lee", "secret1", "email", "stranger-app"), 400,
         "Invalid application id"},
        {"a taken user name",
         Provider("POST", "/signup",
                  {{"username", "Ann.Lee"}, {"password", "secret1"}, {"first_name", "A"}}),
         400, "That user name is taken"},
        {"a short password",
         Provider("POST", "/signup",
                  {{"username", "carl"}, {"password", "123"}, {"first_name", "Carl"}}),
         400, "A password is 6 to 128 characters"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.reply.status, c.status) << c.what;
        EXPECT_EQ(c.reply.body["error"].value("message", ""), c.message) << c.what;
    }
    ProviderReply app = Provider("GET", "/app?client_id=quorvale-game");
    EXPECT_EQ(app.body, json({{"id", "quorvale-game"}, {"name", "Quorvale"}}));
}

TEST_F(SocialSignInTest, TheProviderServesHttpsWithACertificate) {
    const auto cert = folder_ / "social.crt";
    const auto key = folder_ / "social.key";
    WriteSelfSignedCertificate(cert, key);
    social::ProviderHttpServer tls(*provider_, "127.0.0.1", 0, cert.string(), key.string());
    httplib::SSLClient client("127.0.0.1", tls.port());
    client.set_ca_cert_path(cert.c_str());
    client.enable_server_certificate_verification(true);
    auto answer = client.Get("/app?client_id=quorvale-game");
    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(json::parse(answer->body)["name"], "Quorvale");
    // Plain HTTP gets no answer from it.
    httplib::Client plain("127.0.0.1", tls.port());
    plain.set_read_timeout(2, 0);
    auto refused = plain.Get("/app?client_id=quorvale-game");
    EXPECT_TRUE(!refused || refused->status != 200);

    EXPECT_THROW(social::ProviderHttpServer(*provider_, "127.0.0.1", 0, cert.string(), ""),
                 std::runtime_error);
    EXPECT_THROW(social::ProviderHttpServer(*provider_, "127.0.0.1", 0,
                                            (folder_ / "absent.crt").string(), key.string()),
                 std::runtime_error);
}

}  // namespace
}  // namespace server::test
