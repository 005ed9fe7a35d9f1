// The framework's enciphered settings file, as read from the data folder: any text either
// decodes to a record or is refused with an exception (never a crash); a record that decodes
// encodes and decodes again to the same record.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "game/minigames/framework/HashLib.h"
#include "game/minigames/framework/RuntimeStorageData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = [] {
        framework::HashLib::SetKeyPhrase("Quorvale-Fuzz-Phrase-0001");
        return true;
    }();
    (void)installed;
    const std::string text(reinterpret_cast<const char*>(data), size);
    framework::SoundSerializable record;
    try {
        record = framework::RuntimeStorageData::Decode(text);
    } catch (const std::exception&) {
        return 0;
    }
    const std::string again = framework::RuntimeStorageData::Encode(record);
    if (!(framework::RuntimeStorageData::Decode(again) == record)) {
        std::abort();
    }
    return 0;
}
