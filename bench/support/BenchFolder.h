#pragma once
// Benchmark support: a fresh folder under the system temporary folder, removed when the
// object goes.

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace benchsupport {

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "quorvale-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        path_ = pattern;
    }
    ~BenchFolder() { std::filesystem::remove_all(path_); }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace benchsupport
