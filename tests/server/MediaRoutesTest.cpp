// The announcements' pictures over real HTTP: each picture of the assets at its fixed address,
// byte for byte, and nothing else under that prefix, however the address is spelled.

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <fstream>

#include "server/MediaLibrary.h"
#include "server/http/MediaRoutes.h"
#include "tests/server/ServerFixture.h"

namespace server::test {
namespace {

// Checks the picture routes over HTTP and the library behind them on its own. The first test puts
// a new server in place of the fixture's, adds the routes from the real assets and compares a
// picture with its file through Bytes, which reads in binary mode so that no byte is changed. The
// second builds a small temporary folder to see which files MediaLibrary takes in.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MediaRoutesTest : public ServerFixture {};

TEST_F(MediaRoutesTest, ServesEachPictureAtItsAddressAndNothingElse) {
    const std::filesystem::path assets = std::getenv("QUORVALE_ASSETS");
    const MediaLibrary media(assets);
    // Tied to the assets: adding or removing a picture there means changing this count.
    ASSERT_EQ(media.Paths().size(), 5u);
    http_->Stop();
    // Run must have returned before the old server is destroyed by the assignment to http_.
    serving_.join();
    http_ = std::make_unique<http::HttpServer>(*service_, http::HttpOptions{});
    port_ = http_->Bind("127.0.0.1", 0);
    http::AddMediaRoutes(*http_, media);
    serving_ = std::thread([this] { http_->Run(); });

    httplib::Client client("127.0.0.1", port_);
    auto picture = client.Get("/media/announcements/featured-1.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(picture->body, Bytes(assets / "media" / "announcements" / "featured-1.png"));

    // %2e is an encoded dot, so the fourth address is the third's climb out of the folder in
    // another spelling. The last one is an existing picture with a slash too many.
    for (const char* path :
         {"/media/announcements/featured-9.png", "/media/announcements/",
          "/media/announcements/../README.md", "/media/announcements/%2e%2e/content/save-seal.key",
          "/media/img_s8_2.mp4", "/media/announcements/featured-1.png/"}) {
        auto res = client.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }
}

TEST(MediaLibrary, ReadsOnlyThePicturesOfItsFolderWithinTheSizeLimit) {
    const auto root =
        std::filesystem::temp_directory_path() / ("quorvale-media-" + std::to_string(::getpid()));
    const auto folder = root / "media" / "announcements";
    // A directory with a picture's name: the ending alone must not get it listed.
    std::filesystem::create_directories(folder / "nested.png");
    std::ofstream(folder / "small.png", std::ios::binary) << "\x89PNG small";
    std::ofstream(folder / "notes.txt") << "not a picture";
    // One byte over the limit. Each temporary stream closes at the end of its statement, so the
    // files are complete before the library reads them.
    std::ofstream(folder / "large.png", std::ios::binary)
        << std::string(MediaLibrary::MAX_FILE_BYTES + 1, 'x');
    const MediaLibrary media(root);
    EXPECT_EQ(media.Paths(), std::vector<std::string>{"/media/announcements/small.png"});
    ASSERT_NE(media.Find("/media/announcements/small.png"), nullptr);
    EXPECT_EQ(*media.Find("/media/announcements/small.png"), "\x89PNG small");
    // Find takes the full address, not the file name.
    EXPECT_EQ(media.Find("small.png"), nullptr);
    EXPECT_TRUE(MediaLibrary(root / "nowhere").Paths().empty());
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace server::test
