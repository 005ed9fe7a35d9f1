#pragma once
// The secret key bound to this device, under which protected preference values are sealed
// (XChaCha20-Poly1305 with associated data, libsodium). The key lives in a file of the data
// folder that only the owner can read; it never leaves this object except through that file,
// and the object wipes its copy when it is destroyed. Move-only.

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DeviceKey {
public:
    static constexpr std::size_t SIZE = 32;

    // Reads the key from `file`, or, when the file does not exist, creates it (permissions
    // 0600) holding a new random key. The new file appears whole or not at all. Throws
    // std::runtime_error naming the file when it cannot be read or created, or does not hold
    // exactly SIZE bytes.
    static DeviceKey LoadOrCreate(const std::filesystem::path& file);

    DeviceKey(DeviceKey&& other) noexcept;
    DeviceKey& operator=(DeviceKey&& other) noexcept;
    DeviceKey(const DeviceKey&) = delete;
    DeviceKey& operator=(const DeviceKey&) = delete;
    ~DeviceKey();

    // A random nonce followed by the ciphertext and its tag. `associatedData` is bound to the
    // result: opening it with other associated data fails.
    std::string Seal(std::string_view plaintext, std::string_view associatedData) const;
    // The plaintext, or nullopt when `sealed` was made under another key or associated data,
    // or was altered.
    std::optional<std::string> Open(std::string_view sealed, std::string_view associatedData) const;

private:
    DeviceKey() = default;
    std::array<unsigned char, SIZE> key_{};
};

}  // namespace engine
