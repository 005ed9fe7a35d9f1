/*
 * Loads a saved hex identifier, or makes and saves a new one when the stored text is absent or
 * malformed. Reading comes first, so a valid file fixes the result for later calls.
 */
#include "engine/platform/DeviceId.h"

#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <random>
#include <stdexcept>

#include "engine/storage/DataFolder.h"

namespace engine {
namespace {

constexpr std::size_t kIdLength = 32;

bool IsIdentifier(const std::string& text) {
    if (text.size() != kIdLength) {
        return false;
    }
    for (unsigned char c : text) {
        if (!std::isxdigit(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string DeviceUniqueIdentifier(const DataFolder& folder) {
    const auto file = folder.File("device.id");
    {
        std::ifstream in(file);
        std::string text;
        // Only the first line counts, and it must be exactly 32 hex digits, in either case.
        if (in && std::getline(in, text) && IsIdentifier(text)) {
            return text;
        }
    }
    std::random_device source;
    static const char* const kDigits = "0123456789abcdef";
    std::string id;
    for (std::size_t i = 0; i < kIdLength; ++i) {
        // The low four bits pick one digit, so 32 draws fill 128 bits.
        id.push_back(kDigits[source() & 0xf]);
    }
    {
        std::ofstream out(file, std::ios::trunc);
        out << id << '\n';
        if (!out) {
            throw std::runtime_error("cannot write the device id to " + file.string());
        }
    }
    ::chmod(file.c_str(), 0600);
    return id;
}

}  // namespace engine
