// quorvale-server: the game's backend service (serve) and its operator's tool (admin).
#include <iostream>

#include "apps/quorvale-server/Commands.h"

int main(int argc, char** argv) {
    CLI::App app("Quorvale backend service");
    app.require_subcommand(1);
    auto common = std::make_shared<quorvale_server::CommonOptions>();
    // Both families register on the parser and share one CommonOptions, so this has to happen
    // before parsing.
    auto serve = quorvale_server::AddServeCommand(app, common);
    auto admin = quorvale_server::AddAdminCommands(app, common);
    CLI11_PARSE(app, argc, argv);
    try {
        // Exactly one subcommand was required above, so anything but serve is admin. The work runs
        // inside the try, so its exceptions become exit code 1.
        return app.got_subcommand("serve") ? serve() : admin();
    } catch (const std::exception& e) {
        std::cerr << "quorvale-server: " << e.what() << '\n';
        return 1;
    }
}
