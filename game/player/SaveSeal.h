#pragma once
// The seal of the saved player record. Every saved value is written as {"v": value, "h": tag}
// where the tag is a keyed BLAKE2b hash (libsodium) of the value's key name and its compact
// JSON text. A value edited by hand no longer matches its tag and is read back as absent,
// with a warning; moving a value to another key breaks it too.
//
// The key is a setting, not part of the program: the environment variable
// QUORVALE_SAVE_SEAL_KEY or, without it, the file content/save-seal.key of the asset folder,
// each holding the key as hex (16 to 64 bytes). Every install must use the same key, because
// a record saved to the backend on one device is read back on another. It makes hand edits
// evident; it is not a secret from someone who reads the installed files. See
// docs/save-format.md.
//
// One seal is installed for the process (the game manager installs the configured one at
// start-up); the player record seals and checks with it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SaveSeal {
public:
    static constexpr std::size_t MIN_KEY_BYTES = 16;
    static constexpr std::size_t MAX_KEY_BYTES = 64;
    static constexpr const char* KEY_VARIABLE = "QUORVALE_SAVE_SEAL_KEY";
    static constexpr const char* KEY_ASSET = "content/save-seal.key";

    // Throws std::invalid_argument when the text is not hex of an accepted key length.
    static SaveSeal FromHexKey(std::string_view hex);
    // The key text of the setting: `variableValue` (the environment variable's value) when
    // given, else the key file under `assetRoot`; surrounding white space is dropped. Throws
    // std::runtime_error naming where it looked when neither is there.
    static std::string KeyFromSetting(const std::optional<std::string>& variableValue,
                                      const std::filesystem::path& assetRoot);
    // FromHexKey(KeyFromSetting(...)).
    static SaveSeal FromSetting(const std::optional<std::string>& variableValue,
                                const std::filesystem::path& assetRoot);

    // The hex tag of the value text `valueJson` saved under `name`.
    std::string Tag(std::string_view name, std::string_view valueJson) const;
    // Compares in constant time.
    bool Verify(std::string_view name, std::string_view valueJson, std::string_view tag) const;

    static void Install(SaveSeal seal);
    // The installed seal; throws std::logic_error when none has been installed.
    static const SaveSeal& Installed();
    static bool IsInstalled();

private:
    explicit SaveSeal(std::vector<unsigned char> key) : key_(std::move(key)) {}
    std::vector<unsigned char> key_;
};
