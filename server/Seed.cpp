/*
 * Loads title data and initial stock from asset files into the store. Both folders are read and
 * checked for JSON syntax before the transaction opens, so a malformed file stops the run before
 * anything is written. The "seeded" setting, written last in that same transaction, makes later
 * runs do nothing unless forced.
 */
#include "server/Seed.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace server {
namespace {

namespace fs = std::filesystem;

struct SeedFile {
    std::string key;
    std::string text;
};

// Looks at one folder level only, so the "server" folder inside "title" is not mixed into the
// public files.
std::vector<SeedFile> JsonFiles(const fs::path& folder) {
    std::vector<SeedFile> files;
    std::error_code ec;
    // The error_code overload reports a missing folder as false instead of throwing.
    if (!fs::is_directory(folder, ec)) {
        return files;
    }
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!nlohmann::json::accept(text.str())) {
            throw std::runtime_error("seed file is not JSON: " + entry.path().string());
        }
        // The file name without its extension becomes the key: "RewardTexts.json" gives
        // "RewardTexts".
        files.push_back({entry.path().stem().string(), text.str()});
    }
    // Directory order is unspecified; sorting gives the same order of writes on each machine.
    std::sort(files.begin(), files.end(),
              [](const SeedFile& a, const SeedFile& b) { return a.key < b.key; });
    return files;
}

// A JSON string is stored as its text; anything else as the file holds it (its key order and
// layout kept), without the trailing line break.
std::string StoredValue(const std::string& text) {
    // A file holding "1.2" in quotes is stored as 1.2 without them, while {"a": 1} and a line
    // break keeps its spacing and loses only the break.
    auto value = nlohmann::json::parse(text);
    if (value.is_string()) {
        return value.get<std::string>();
    }
    auto end = text.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

SeedReport SeedFromAssets(store::Store& store, const fs::path& assets, std::int64_t now,
                          bool force) {
    auto publicFiles = JsonFiles(assets / "title");
    auto internalFiles = JsonFiles(assets / "title" / "server");
    SeedReport report;
    store.Write([&](store::Transaction& tx) {
        if (tx.Setting("seeded") && !force) {
            return;
        }
        report.seeded = true;
        for (const auto& file : publicFiles) {
            tx.SetTitleData(false, file.key, StoredValue(file.text), now);
            ++report.publicKeys;
        }
        for (const auto& file : internalFiles) {
            // Only the internal folder treats "stock" specially; it fills stock rows and is not
            // stored as title data.
            if (file.key != "stock") {
                tx.SetTitleData(true, file.key, StoredValue(file.text), now);
                ++report.internalKeys;
                continue;
            }
            auto stock = nlohmann::json::parse(file.text);
            if (!stock.is_object()) {
                throw std::runtime_error("stock.json must map reward keys to counts");
            }
            for (const auto& [key, count] : stock.items()) {
                if (!count.is_number_integer()) {
                    throw std::runtime_error("stock of " + key + " is not an integer");
                }
                // An existing row is kept even under force, so counts already drawn down are not
                // reset. Only new rows are counted in the report.
                if (!tx.Stock(key)) {
                    tx.SetStock(key, count.get<std::int64_t>());
                    ++report.stockRows;
                }
            }
        }
        // A forced run overwrites the marker with its own time.
        tx.SetSetting("seeded", std::to_string(now));
    });
    return report;
}

}  // namespace server
