#pragma once
// The key-value preference store: int, float, string and bool values by key that survive
// restarts. Backed by one SQLite file (write-ahead log) in the persistent data folder. Every
// Set, DeleteKey and DeleteAll is its own atomic commit, so a crash of the program in the
// middle of a write leaves the previous value intact. Commits are not synced one by one:
// Flush makes everything committed so far durable against power loss as well (it syncs the
// log and the database file); after a power loss without Flush, recent commits may be
// missing, but the file is never corrupt.
//
// Protected values are encrypted at rest (XChaCha20-Poly1305, libsodium) under a key bound
// to this device, with the key name as associated data; a protected value that was written
// under another device key, moved from another key's row, or tampered with, reads as absent
// and logs a warning naming the key, never its value.
//
// Reading a key with a getter of another type returns the default. Keys and string values
// are arbitrary bytes of any length. Not thread-safe: the main thread owns the store; to use
// it in a forked process, open a new one there.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PreferenceStore {
public:
    // The files the data-folder constructor uses.
    static constexpr const char* STORE_FILE_NAME = "preferences.sqlite";
    static constexpr const char* DEVICE_KEY_FILE_NAME = "device.key";

    // Opens (creating if needed) the store file. `deviceKeyFile` holds the 32-byte device
    // key for protected values; it is created with owner-only permissions if missing.
    // Throws std::runtime_error with the path on failure. Writes and reads that fail later
    // (disk full, I/O error) throw std::runtime_error as well.
    PreferenceStore(const std::filesystem::path& file, const std::filesystem::path& deviceKeyFile);
    // Opens `preferences.sqlite` and `device.key` inside `dataFolder`.
    explicit PreferenceStore(const std::filesystem::path& dataFolder);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void SetBool(std::string_view key, bool value);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool GetBool(std::string_view key, bool defaultValue = false) const;

    // Protected (encrypted) strings. Absent, wrong key or tampered: nullopt.
    void SetProtectedString(std::string_view key, std::string_view value);
    std::optional<std::string> GetProtectedString(std::string_view key) const;

    // Whether `key` holds a value of any type, protected ones included.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every key held, in key order.
    std::vector<std::string> Keys() const;
    // Syncs every committed value to disk. Throws std::runtime_error when that cannot be
    // completed, e.g. while another connection to the file keeps reading for longer than the
    // store waits.
    void Flush();

    const std::filesystem::path& file() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
