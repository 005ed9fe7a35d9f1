#pragma once
// The framework's settings record in its enciphered file in the persistent data folder:
//
//   name     GetHashStringAndDeviceID("sound.data"): MD5 digits of key phrase + file name
//   content  the record as compact JSON ({"isSound":true,"isMusic":true,"isVibrate":true}),
//            then Base64, then EncryptAndDeviceID (triple-DES, Base64) — the whole file
//
// ReadAllData reads the record when the framework starts; on the first run it writes the
// defaults. A file that does not decipher or parse is a logged error: the defaults are used and
// the broken file is moved aside (to its name + ".broken", or ".broken.1", ".broken.2"... when
// an earlier one is there) rather than overwritten, and a fresh default file takes its place.
// Nothing else in the game changes the record.
//
// Needs the data folder (SetDataFolder) and HashLib's key phrase; without either, ReadAllData
// logs an error and plays on with the defaults, unsaved. Process-wide; `Reset` forgets the
// folder and the record (tests). Main thread only.

#include <filesystem>
#include <optional>
#include <string>

namespace framework {

struct SoundSerializable {
    bool isSound = true;
    bool isMusic = true;
    bool isVibrate = true;

    template <typename V>
    void VisitFields(V& v) {
        v("isSound", isSound);
        v("isMusic", isMusic);
        v("isVibrate", isVibrate);
    }
    bool operator==(const SoundSerializable&) const = default;
};

// The player's record of the same file scheme; nothing stores it.
struct PlayerSerializable {
    std::string id;  // the device's unique identifier by default
    int dollar = 0;

    template <typename V>
    void VisitFields(V& v) {
        v("id", id);
        v("dollar", dollar);
    }
};

class RuntimeStorageData {
public:
    enum class DATATYPE { NULL_ = 0, SOUND = 1 };

    static inline std::optional<SoundSerializable> Sound;

    static void SetDataFolder(std::filesystem::path folder);
    static const std::filesystem::path& DataFolder();

    static void ReadAllData();
    static void SaveAllData();
    // The record of the type's file, written with the defaults when there is none; nothing for a
    // type without a file.
    static std::optional<SoundSerializable> ReadData(DATATYPE dataType);
    // Reads and deciphers a file; on failure logs why and returns nothing (the file stays).
    static std::optional<SoundSerializable> ReadDataExist(const std::filesystem::path& path);
    static void SaveData(const std::filesystem::path& path, const SoundSerializable& data);
    static std::optional<SoundSerializable> GetDataDefault(DATATYPE dataType);
    // Empty for a type without a file.
    static std::string GetPath(DATATYPE dataType);
    static std::string GetPlayerPath();
    static void DeleteData(DATATYPE dataType);

    // The file's text for a record, and the record of a file's text (throws on any failure).
    static std::string Encode(const SoundSerializable& data);
    static SoundSerializable Decode(const std::string& fileText);

    static void Reset();
};

}  // namespace framework
