#pragma once
// The hashing and enciphering of the framework's storage files, kept exactly as the files are
// written so that existing files stay readable:
//   GetHashString        MD5 of the text's UTF-8 bytes, each byte as its decimal number with no
//                        separators (16 to 48 digits)
//   EncryptAndDeviceID   two-key triple-DES (key = MD5 of the key phrase), ECB, PKCS7, in Base64
//   DecryptAndDeviceID   the reverse
//
// The key phrase is a setting (25 printable ASCII characters): the environment variable
// QUORVALE_STORAGE_KEY_PHRASE, or the shipped default in assets/content/storage-key-phrase.txt.
// Nothing here protects a secret: the format's cipher is old and its key ships with the game; it
// keeps casual edits out of a settings file, no more. Main thread only (the key is process-wide).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace framework {

class HashLib {
public:
    static constexpr std::size_t KEY_PHRASE_LENGTH = 25;
    static constexpr const char* KEY_VARIABLE = "QUORVALE_STORAGE_KEY_PHRASE";
    static constexpr const char* KEY_ASSET = "content/storage-key-phrase.txt";

    // The phrase from the variable's value when set, else from the asset file; throws
    // std::runtime_error naming the source when it cannot be read or is not 25 printable ASCII
    // characters.
    static std::string KeyPhraseFromSetting(const std::optional<std::string>& variableValue,
                                            const std::filesystem::path& assetRoot);
    // Reads the variable from the environment.
    static std::string KeyPhraseFromEnvironment(const std::filesystem::path& assetRoot);
    // Throws std::invalid_argument for a phrase of the wrong form.
    static void SetKeyPhrase(std::string keyPhrase);
    static bool HasKeyPhrase();

    static std::string Base64Encode(std::string_view plainText);
    // Throws std::runtime_error for text that is not Base64.
    static std::string Base64Decode(std::string_view base64EncodedData);
    static std::string GetHashString(std::string_view plainText);
    static std::string BytesToString(std::span<const std::uint8_t> bytes);
    static std::string GetHashStringAndDeviceID(std::string_view plainText);
    // Both throw std::logic_error without a key phrase; decrypting throws std::runtime_error for
    // a text that is not Base64 or does not decipher with the key.
    static std::string EncryptAndDeviceID(std::string_view text);
    static std::string DecryptAndDeviceID(std::string_view cipher);
    static bool VerifyMd5Hash(std::string_view input, std::string_view hash);

private:
    static const std::string& KeyPhrase();
};

}  // namespace framework
