// Videos we ship decode to what the ffmpeg tool sees in them, and the player shows their
// frames on the engine's manual clock: in time, to the end of a pass, looping, and with a
// broken or missing file left as a logged error.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/media/VideoDecoder.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/Image.h"

namespace engine::media {
namespace {

// The folder comes from QUORVALE_ASSETS when that is set and otherwise from "assets" under the
// working directory, so without the variable the tests have to be started from the directory that
// holds it.
std::filesystem::path Media(const std::string& name) {
    const char* assets = std::getenv("QUORVALE_ASSETS");
    return std::filesystem::path(assets != nullptr ? assets : "assets") / "media" / name;
}

// What a command prints, or nullopt when it cannot run or fails.
std::optional<std::string> Output(const std::string& command) {
    // popen hands the command to the shell, so callers may use quotes, && and redirections.
    // Standard output alone is captured; what a tool writes to standard error goes wherever the
    // test's own does.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string out;
    std::array<char, 65536> buffer{};
    std::size_t n = 0;
    // Bytes are appended by count and not as a C string, because raw video holds zero bytes that
    // would otherwise end the text early.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        out.append(buffer.data(), n);
    }
    // The exit status counts, not the text: a tool that printed half its output and then failed
    // gives nullopt, while success with no output gives an empty string.
    return ::pclose(pipe) == 0 ? std::optional(out) : std::nullopt;
}

// The && chain exits with zero only when both tools ran and succeeded, which is what Output turns
// into a value. The text that echo prints is not looked at.
bool HaveFfmpegTools() {
    return Output("ffprobe -version >/dev/null 2>&1 && ffmpeg -version >/dev/null 2>&1 && echo")
        .has_value();
}

struct Average {
    double r = 0, g = 0, b = 0;
};

// Sums the channels and divides once at the end, skipping the alpha byte at i * 4 + 3. Two pixels
// with red 10 and 20 give 30 / 2 = 15. The caller passes at least one pixel, since zero would
// divide zero by zero.
Average AverageOf(const std::uint8_t* rgba, std::size_t pixels) {
    Average a;
    for (std::size_t i = 0; i < pixels; ++i) {
        a.r += rgba[i * 4];
        a.g += rgba[i * 4 + 1];
        a.b += rgba[i * 4 + 2];
    }
    const auto n = static_cast<double>(pixels);
    return {a.r / n, a.g / n, a.b / n};
}

// The parameter is a file name inside the media folder, which Media turns into a path.
class ShippedVideo : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedVideo, DecodesTheFramesAndColoursTheFfmpegToolSees) {
    if (!HaveFfmpegTools()) {
        GTEST_SKIP() << "ffmpeg and ffprobe are not installed (scripts/bootstrap installs them)";
    }
    const std::filesystem::path file = Media(GetParam());
    // The quotes keep "Placeholder Video.mp4" one shell word in spite of its space.
    const std::string quoted = "'" + file.string() + "'";
    // -count_frames makes ffprobe decode the stream and count what comes out instead of quoting
    // the container's header. The output options strip the section and key, leaving a bare number
    // for std::stoi.
    const auto counted = Output(
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=nb_read_frames -of default=noprint_wrappers=1:nokey=1 " +
        quoted);
    ASSERT_TRUE(counted.has_value());
    // A single frame as raw RGBA has no header, so its length must be exactly width * height * 4
    // bytes.
    const auto raw =
        Output("ffmpeg -v error -i " + quoted + " -frames:v 1 -f rawvideo -pix_fmt rgba -");
    ASSERT_TRUE(raw.has_value());

    std::string error;
    auto decoder = VideoDecoder::Open(file, &error);
    ASSERT_NE(decoder, nullptr) << error;
    std::optional<VideoFrame> first = decoder->Next();
    ASSERT_TRUE(first.has_value()) << decoder->error();
    const auto pixels = static_cast<std::size_t>(decoder->info().width * decoder->info().height);
    // This has to stop the test on a mismatch: AverageOf reads pixels * 4 bytes from the tool's
    // output and would run past the end of a shorter one.
    ASSERT_EQ(raw->size(), pixels * 4);
    // The count starts at one because the first frame was already taken above.
    int frames = 1;
    double lastSeconds = first->seconds;
    // The loop ends on nullopt, which can mean the end of the clip or a failure, so the error text
    // is checked right after it to tell the two apart.
    while (auto next = decoder->Next()) {
        EXPECT_GT(next->seconds, lastSeconds);
        lastSeconds = next->seconds;
        ++frames;
    }
    EXPECT_TRUE(decoder->error().empty()) << decoder->error();
    EXPECT_EQ(frames, std::stoi(*counted));
    EXPECT_DOUBLE_EQ(first->seconds, 0.0);

    const Average ours =
        AverageOf(reinterpret_cast<const std::uint8_t*>(first->pixels.data()), pixels);
    const Average tool = AverageOf(reinterpret_cast<const std::uint8_t*>(raw->data()), pixels);
    // Both convert from YUV with swscale; rounding differs by a little per pixel at most.
    EXPECT_NEAR(ours.r, tool.r, 1.5);
    EXPECT_NEAR(ours.g, tool.g, 1.5);
    EXPECT_NEAR(ours.b, tool.b, 1.5);
    // The three means add up to at most 765, so 30 asks for an average of only 10 per channel.
    EXPECT_GT(ours.r + ours.g + ours.b, 30.0);  // a picture, not a black frame

    // The decoder has been read to its end here, so this also shows that a finished decoder can be
    // rewound. One pixel away from the corner stands for the whole picture.
    ASSERT_TRUE(decoder->Rewind()) << decoder->error();
    std::optional<VideoFrame> again = decoder->Next();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->pixels.At(17, 23), first->pixels.At(17, 23));
}

INSTANTIATE_TEST_SUITE_P(Media, ShippedVideo,
                         ::testing::Values("img_s8_2.mp4", "vid_fz2.mp4", "Placeholder Video.mp4"));

// Owns a file on disk for as long as the object lives. The process id keeps parallel test runs
// apart and the counter keeps several files of one run apart.
class TempFile {
public:
    explicit TempFile(const std::string& bytes)
        : path_(std::filesystem::temp_directory_path() /
                ("quorvale-video-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++) +
                 ".mp4")) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the bytes are on hand before path() can be used.
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    ~TempFile() { std::filesystem::remove(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(VideoDecoder, RefusesWhatIsNotAVideoAndEndsACutFileEarly) {
    std::string error;
    EXPECT_EQ(VideoDecoder::Open(Media("no such clip.mp4"), &error), nullptr);
    EXPECT_FALSE(error.empty());

    // This file exists and is not empty, so the refusal has to come from its contents, unlike the
    // missing file above.
    TempFile garbage(std::string(4096, '\x5a'));
    // Without clearing, the message left by the missing file would satisfy the next check.
    error.clear();
    EXPECT_EQ(VideoDecoder::Open(garbage.path(), &error), nullptr);
    EXPECT_FALSE(error.empty());

    // The first half of a shipped clip (its index comes first): fewer frames, no crash.
    const std::string whole = Bytes(Media("vid_fz2.mp4"));
    TempFile cut(whole.substr(0, whole.size() / 2));
    auto decoder = VideoDecoder::Open(cut.path(), &error);
    int frames = 0;
    // Refusing the cut file outright is accepted too: frames then stays 0 and the bound below
    // still holds.
    if (decoder) {
        while (decoder->Next()) {
            ++frames;
        }
    }
    EXPECT_LT(frames, 72);
}

class VideoPlayerTest : public ::testing::Test {
protected:
    VideoPlayerTest() : engine_(clock_) {
        scene_ = &engine_.CreateScene("Test");
        GameObject& object = scene_->CreateObject("Video");
        surface_ = &object.AddComponent<ui::Image>();
        player_ = &object.AddComponent<VideoPlayer>();
        player_->surface = surface_;
        player_->loopPointReached.Subscribe([this](VideoPlayer&) { ++ends_; });
    }

    // Steps of 0.02 s: no frame time of a 24-per-second clip falls on a step.
    void Advance(double seconds) {
        // Adding 0.5 rounds to the nearest whole step: 0.1 / 0.02 may come out just under 5, and a
        // plain cast would then run 4 steps.
        engine_.StepFrames(clock_, static_cast<int>(seconds / 0.02 + 0.5), 0.02);
    }

    // The clock is declared before the engine because the engine is constructed from it, and
    // members are built in this order and destroyed in reverse.
    ManualClock clock_;
    Engine engine_;
    Scene* scene_ = nullptr;
    ui::Image* surface_ = nullptr;
    VideoPlayer* player_ = nullptr;
    int ends_ = 0;
};

TEST_F(VideoPlayerTest, ShowsEachFrameWhenItsTimeComesAndStopsAtTheEnd) {
    player_->url = Media("img_s8_2.mp4");  // 2 s, 48 frames
    player_->Play();
    ASSERT_TRUE(player_->isPlaying());
    // Five steps reach 0.1 s; the fourth frame is due at 3/24 = 0.125 s and has to wait.
    Advance(0.1);
    EXPECT_EQ(player_->framesShown(), 3);  // 0, 1/24 and 2/24 s
    ASSERT_TRUE(surface_->sprite.isHeld());
    const Image early = player_->frame();
    const std::uint64_t earlyRevision = surface_->sprite.revision;

    Advance(0.9);
    // At 1.0 s the frames 0 to 24 have come due, the last of them at 24/24 s, which makes 25.
    EXPECT_EQ(player_->framesShown(), 25);
    EXPECT_GT(surface_->sprite.revision, earlyRevision);
    const bool same = std::equal(early.data(), early.data() + early.width() * early.height(),
                                 player_->frame().data());
    EXPECT_FALSE(same) << "the picture a second later is the same";

    player_->Pause();
    // Game time runs on for a second while the player is paused, and the count must not follow it.
    Advance(1.0);
    EXPECT_EQ(player_->framesShown(), 25);
    player_->Play();
    // Playback resumes at 1.0 s and would reach 2.5 s, past the end of the 2 s clip, so the
    // remaining 23 frames are shown and the end is raised once.
    Advance(1.5);
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_EQ(player_->framesShown(), 48);
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(surface_->sprite.empty());  // the last frame stays

    player_->Play();  // again from the start
    Advance(0.1);
    // The count begins again with the new pass; carried on from before it would be 51.
    EXPECT_EQ(player_->framesShown(), 3);
}

TEST_F(VideoPlayerTest, ALoopingPlayerRaisesTheEndOfEachPassAndGoesOn) {
    player_->url = Media("img_s8_2.mp4");
    player_->isLooping = true;
    player_->Play();
    // In 5.1 s a 2 s clip ends at 2 s and at 4 s, hence two passes.
    Advance(5.1);
    EXPECT_TRUE(player_->isPlaying());
    EXPECT_EQ(ends_, 2);
    EXPECT_EQ(player_->passesCompleted(), 2);
    // At 1.1 s frame 26 (1.083 s) is due and frame 27 (1.125 s) is not, so the third pass has
    // shown 27. Looping keeps adding to the count: 96 + 27 = 123.
    EXPECT_EQ(player_->framesShown(), 48 * 2 + 27);  // 1.1 s into the third pass
    // time() is the position within the current pass, 5.1 - 4, and not the time since Play.
    EXPECT_NEAR(player_->time(), 1.1, 1e-6);
}

TEST_F(VideoPlayerTest, StopAndDisablingEndDecodingAndPlayStartsOver) {
    player_->url = Media("vid_fz2.mp4");
    player_->Play();
    Advance(0.5);
    player_->Stop();
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_FALSE(player_->isPrepared());
    player_->Play();
    Advance(0.1);
    // Three frames, as after a first Play: Stop gave up the position at 0.5 s, where Pause would
    // have kept it.
    EXPECT_EQ(player_->framesShown(), 3);
    player_->gameObject().SetActive(false);
    EXPECT_FALSE(player_->isPlaying());
}

TEST_F(VideoPlayerTest, AMissingOrBrokenFileIsALoggedErrorAndThePlayerStaysStill) {
    auto log = std::make_shared<CapturingSink>();
    const auto token = Log::AddSink(log);
    TempFile garbage(std::string(4096, '\x5a'));
    // Both files go through the same player, so the second round also shows that a failed Play
    // leaves it able to try another file.
    for (const std::filesystem::path& file : {Media("no such clip.mp4"), garbage.path()}) {
        player_->url = file;
        player_->Play();
        Advance(0.5);
        EXPECT_FALSE(player_->isPlaying()) << file;
        EXPECT_FALSE(player_->lastError().empty()) << file;
        EXPECT_TRUE(surface_->sprite.empty()) << file;
        EXPECT_EQ(ends_, 0);
    }
    int errors = 0;
    for (const LogLine& line : log->Lines()) {
        // The conditional applies to the whole && expression. Lines of another level or with
        // another beginning are passed over, so unrelated logging does not disturb the count.
        errors += line.level == LogLevel::Error && line.text.starts_with("video ") ? 1 : 0;
    }
    // One error per file, although the engine ran 25 steps after each failed Play: the failure is
    // not logged again on later steps.
    EXPECT_EQ(errors, 2);
    // The sink was added to the shared log, so it is taken out again before later tests log
    // anything.
    Log::RemoveSink(token);
}

}  // namespace
}  // namespace engine::media
