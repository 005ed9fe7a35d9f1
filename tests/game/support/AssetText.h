#pragma once
// The repository's asset files, for tests that check the shipped content and title data.

#include <filesystem>
#include <string>

namespace gametest {

std::filesystem::path AssetRoot();
// The whole text of an asset file; throws std::runtime_error when it cannot be read.
std::string ReadAsset(const std::string& relative);

}  // namespace gametest
