#pragma once
// The two command families of quorvale-server: `serve` runs the HTTP service, `admin` lets an
// operator read and change a database. Each registers its options on the parser and answers a
// function to run after parsing.

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <string>

namespace quorvale_server {

struct CommonOptions {
    std::string db;
    std::string assets;  // empty: found next to the executable
    std::string titleId = "QRV1";
    bool fullSync = false;
};

using Runner = std::function<int()>;

Runner AddServeCommand(CLI::App& app, std::shared_ptr<CommonOptions> common);
Runner AddAdminCommands(CLI::App& app, std::shared_ptr<CommonOptions> common);

}  // namespace quorvale_server
