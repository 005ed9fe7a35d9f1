// A saved player record, as read from the preference store or the backend: any text loads
// (values that fail their seal read as absent) or is refused with SaveFormatError. A record
// that loads must save and load again to the same write time.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/player/PDataWrapper.h"
#include "game/player/PlayerData.h"
#include "game/player/SaveSeal.h"

namespace {

bool InstallSeal() {
    SaveSeal::Install(SaveSeal::FromHexKey("000102030405060708090a0b0c0d0e0f"));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = InstallSeal();
    (void)installed;
    const std::string text(reinterpret_cast<const char*>(data), size);
    PlayerData record;
    try {
        record.UnwrapAndLoadFromJson(text);
    } catch (const SaveFormatError&) {
        return 0;
    }
    PlayerData again;
    const std::string saved = record.WrapAndToJson();
    again.UnwrapAndLoadFromJson(saved);
    if (again.WrapAndToJson() != saved) {
        std::abort();  // a record must survive its own save
    }
    return 0;
}
