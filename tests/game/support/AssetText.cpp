/*
 * Locates the asset folder through QUORVALE_ASSETS_DIR and reads a file whole, in binary mode so
 * that line endings reach the tests unchanged.
 */
#include "tests/game/support/AssetText.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace gametest {

std::filesystem::path AssetRoot() {
    return QUORVALE_ASSETS_DIR;
}

std::string ReadAsset(const std::string& relative) {
    std::ifstream in(AssetRoot() / relative, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read asset " + relative);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace gametest
