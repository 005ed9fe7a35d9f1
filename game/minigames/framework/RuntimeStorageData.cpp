#include "game/minigames/framework/RuntimeStorageData.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "common/json/Record.h"
#include "game/minigames/framework/HashLib.h"
#include "game/minigames/framework/LogSystem.h"
#include "game/minigames/framework/StaticVariable.h"

namespace framework {
namespace {

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

std::string FilePath(const char* fileName) {
    if (Folder().empty()) {
        throw std::logic_error("the framework's data folder has not been set");
    }
    return (Folder() / HashLib::GetHashStringAndDeviceID(fileName)).string();
}

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Written beside the target and renamed over it, so a crash mid-write leaves the old file.
void WriteWhole(const std::filesystem::path& path, const std::string& text) {
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    std::filesystem::rename(temporary, path);
}

}  // namespace

void RuntimeStorageData::SetDataFolder(std::filesystem::path folder) {
    Folder() = std::move(folder);
}

const std::filesystem::path& RuntimeStorageData::DataFolder() {
    return Folder();
}

void RuntimeStorageData::ReadAllData() {
    try {
        Sound = ReadData(DATATYPE::SOUND);
    } catch (const std::exception& e) {
        // No folder or no key phrase: the game plays on with the defaults, unsaved.
        LogSystem::LogError(std::string("The settings file cannot be used: ") + e.what());
        Sound = GetDataDefault(DATATYPE::SOUND);
        return;
    }
    LogSystem::LogSuccess("Load all data in game");
}

void RuntimeStorageData::SaveAllData() {
    // The record never changes after it is read, and reading writes it when it is new.
    LogSystem::LogSuccess("Save all data in game");
}

std::optional<SoundSerializable> RuntimeStorageData::ReadData(DATATYPE dataType) {
    const std::string path = GetPath(dataType);
    if (path.empty()) {
        return std::nullopt;
    }
    if (std::filesystem::exists(path)) {
        if (auto record = ReadDataExist(path)) {
            return record;
        }
        // Kept for whoever wants to look at it; the game carries on with the defaults.
        // An earlier broken file keeps its place: the next one takes the first free number.
        std::string aside = path + ".broken";
        for (int n = 1; std::filesystem::exists(aside); ++n) {
            aside = path + ".broken." + std::to_string(n);
        }
        std::error_code error;
        std::filesystem::rename(path, aside, error);
        LogSystem::LogError(
            "The settings file " + path + " is unreadable; " +
            (error ? "it could not be kept aside (" + error.message() + ") and is left as it is"
                   : "kept as " + aside) +
            ", the defaults are used");
        if (error) {
            return GetDataDefault(dataType);
        }
    }
    std::optional<SoundSerializable> data = GetDataDefault(dataType);
    if (data) {
        try {
            SaveData(path, *data);
        } catch (const std::exception& e) {
            LogSystem::LogError(std::string("Can't save ") + path + ": " + e.what());
        }
    }
    return data;
}

std::optional<SoundSerializable> RuntimeStorageData::ReadDataExist(
    const std::filesystem::path& path) {
    try {
        return Decode(ReadWhole(path));
    } catch (const std::exception& e) {
        LogSystem::LogError(e.what());
        return std::nullopt;
    }
}

void RuntimeStorageData::SaveData(const std::filesystem::path& path,
                                  const SoundSerializable& data) {
    WriteWhole(path, Encode(data));
}

std::optional<SoundSerializable> RuntimeStorageData::GetDataDefault(DATATYPE dataType) {
    if (dataType == DATATYPE::SOUND) {
        return SoundSerializable{};
    }
    return std::nullopt;
}

std::string RuntimeStorageData::GetPath(DATATYPE dataType) {
    if (dataType != DATATYPE::SOUND) {
        return {};
    }
    std::string path = FilePath(StaticVariable::DATA_SOUND);
    LogSystem::LogSuccess("Load " + path);
    return path;
}

std::string RuntimeStorageData::GetPlayerPath() {
    return FilePath(StaticVariable::DATA_PLAYER);
}

void RuntimeStorageData::DeleteData(DATATYPE dataType) {
    const std::string path = GetPath(dataType);
    LogSystem::LogWarning(path);
    if (path.empty() || !std::filesystem::exists(path)) {
        LogSystem::LogError("Can't delete " + path + " because it's not found!");
        return;
    }
    std::filesystem::remove(path);
    LogSystem::LogSuccess("Delete " + path + " success!");
}

std::string RuntimeStorageData::Encode(const SoundSerializable& data) {
    return HashLib::EncryptAndDeviceID(HashLib::Base64Encode(common::json::ToJson(data)));
}

SoundSerializable RuntimeStorageData::Decode(const std::string& fileText) {
    const std::string json = HashLib::Base64Decode(HashLib::DecryptAndDeviceID(fileText));
    SoundSerializable data;
    common::json::FromJson(json, data);
    return data;
}

void RuntimeStorageData::Reset() {
    Folder().clear();
    Sound.reset();
}

}  // namespace framework
