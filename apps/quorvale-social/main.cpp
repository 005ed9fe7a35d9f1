// quorvale-social: our social network's identity provider as a program of its own, for a
// networked game: its users, its signed access tokens and its graph reads over HTTP.
//   quorvale-social serve --file social.sqlite [--host H] [--port P] [--issuer ISS]
//                         [--tls-cert FILE --tls-key FILE]
//   quorvale-social add-user --file F --username U --first-name N [--email E]
//       (the password is the first line of standard input, never an argument)
//   quorvale-social public-key --file F
// The backend trusts it with `quorvale-server admin trust-social-provider --provider F` (or
// `--public-key` and `--issuer` as `public-key` prints them).

#include <pthread.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <string>
#include <thread>

#include "server/social/IdentityProvider.h"
#include "server/social/ProviderHttpServer.h"

namespace {

struct Options {
    std::string file = server::social::IdentityProvider::DEFAULT_FILE_NAME;
    std::string host = "127.0.0.1";
    int port = 8090;
    std::string issuer;
    std::string tlsCert;
    std::string tlsKey;
    std::string username;
    std::string firstName;
    std::string email;
    bool minimumCost = false;
};

server::social::ProviderOptions ProviderOptionsOf(const Options& o) {
    server::social::ProviderOptions options;
    options.issuer = o.issuer;
    if (o.minimumCost) {
        options.passwordCost = server::crypto::PasswordCost::Minimum();
    }
    return options;
}

int Serve(const Options& o) {
    // SIGINT and SIGTERM end the server through one waiting thread.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    server::social::IdentityProvider provider(o.file, ProviderOptionsOf(o));
    server::social::ProviderHttpServer http(provider, o.host, o.port, o.tlsCert, o.tlsKey);
    std::cout << "listening on " << (o.tlsCert.empty() ? "http://" : "https://") << o.host << ":"
              << http.port() << " as " << provider.issuer() << std::endl;
    std::thread watcher([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        http.Stop();
    });
    http.Wait();
    pthread_kill(watcher.native_handle(), SIGTERM);
    watcher.join();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Quorvale's social network: identity provider and graph reads"};
    app.require_subcommand(1);
    Options o;
    auto common = [&o](CLI::App* command) {
        command->add_option("--file", o.file, "The provider's database file");
        command->add_flag("--minimum-password-cost", o.minimumCost,
                          "Fast, weak password hashing (tests only)");
    };
    CLI::App* serve = app.add_subcommand("serve", "Serve the provider over HTTP");
    common(serve);
    serve->add_option("--host", o.host, "Address to listen on");
    serve->add_option("--port", o.port, "Port (0: any free one)");
    serve->add_option("--issuer", o.issuer, "The provider's name in its tokens");
    serve->add_option("--tls-cert", o.tlsCert, "PEM certificate: serve HTTPS (with --tls-key)");
    serve->add_option("--tls-key", o.tlsKey, "PEM private key of the certificate");
    CLI::App* addUser = app.add_subcommand("add-user", "Add a user (password on standard input)");
    common(addUser);
    addUser->add_option("--username", o.username, "Sign-in name")->required();
    addUser->add_option("--first-name", o.firstName, "First name")->required();
    addUser->add_option("--email", o.email, "Public e-mail address (none if left out)");
    CLI::App* publicKey = app.add_subcommand("public-key", "Print the public key and issuer");
    common(publicKey);
    CLI11_PARSE(app, argc, argv);
    try {
        if (serve->parsed()) {
            return Serve(o);
        }
        server::social::IdentityProvider provider(o.file, ProviderOptionsOf(o));
        if (addUser->parsed()) {
            std::string password;
            std::getline(std::cin, password);
            std::cout << provider.AddUser({o.username, password, o.firstName, o.email}) << '\n';
        } else {
            std::cout << "public-key " << provider.publicKeyHex() << "\nissuer "
                      << provider.issuer() << '\n';
        }
    } catch (const std::exception& e) {
        std::cerr << "quorvale-social: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
