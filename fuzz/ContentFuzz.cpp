// The built-in content text: the array-marker conversion and the content model's reader must
// answer any text with a model or a ContentError, never a crash.
#include <cstdint>
#include <string>

#include "game/content/GameData.h"
#include "game/core/GameManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const std::string plain =
            GameManager::PutArraysInStupidJson(GameManager::JSONARRAY_ESC_CHAR, text);
        GameData::FromJsonText(plain);
    } catch (const ContentError&) {
        // the reader's answer to a text it cannot use: what is wrong, and where
    }
    return 0;
}
