// Linked into every test program: the programs find the source tree's assets/ wherever the
// build folder is. Before any test runs, $QUORVALE_ASSETS names the folder the build was made
// from, unless the environment already names one; the game programs the driver tests start
// inherit it.
#include <cstdlib>

namespace {

[[maybe_unused]] const bool SOURCE_ASSETS_NAMED = [] {
    return ::setenv("QUORVALE_ASSETS", QUORVALE_SOURCE_ASSETS, 0) == 0;
}();

}  // namespace
