#pragma once
// The pictures the service hands out as they are (the announcements' featured pictures):
// every PNG file of <assets>/media/announcements/, read once when the service starts and
// served at "/media/announcements/<file name>". A request names one of those addresses or
// gets nothing: no file name or path is ever made from what a request says.
//
// A file larger than MAX_FILE_BYTES, or not a regular file, is left out. Read-only after
// construction, so any thread may look up.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class MediaLibrary {
public:
    static constexpr const char* ROUTE_PREFIX = "/media/announcements/";
    static constexpr std::size_t MAX_FILE_BYTES = 512 * 1024;
    static constexpr const char* CONTENT_TYPE = "image/png";

    MediaLibrary() = default;
    // Reads the pictures under `assetsRoot`; an empty root or a missing folder gives none.
    explicit MediaLibrary(const std::filesystem::path& assetsRoot);

    // The bytes served at `path` ("/media/announcements/featured-1.png"), or null.
    const std::string* Find(std::string_view path) const;
    // Every served address, in order.
    std::vector<std::string> Paths() const;

private:
    std::map<std::string, std::string, std::less<>> files_;
};

}  // namespace server
