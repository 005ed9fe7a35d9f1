#pragma once
// A video on an object: plays a file into a picture, and shows each new frame on its surface
// (a UI image, the raw-image surface of the screens that show videos).
//
//   auto& player = object.AddComponent<media::VideoPlayer>();
//   player.surface = &image;
//   player.url = assets / "media" / "clip.mp4";
//   player.Play();                        // opens the file, decodes on a thread of its own
//   player.loopPointReached.Subscribe(...); // raised at the end of each pass
//
// Frames are decoded a few ahead on the player's own thread and shown on the main thread
// when the frame's time has come, the time running on the engine's unscaled clock while the
// player plays. On the real clock a late frame is skipped over, never waited for; on a manual
// clock (tests, the automation driver) time only moves when told, so the player waits for
// the frame the time asks for, and every run shows the same frames.
//
// At the end of a pass `loopPointReached` is raised; a looping player starts the next pass,
// any other stops there (`isPlaying` false, the last frame stays on the surface). A file that
// cannot be opened or decoded is an error in the log (`lastError`); the player then does not
// play and the surface keeps what it showed. The file's sound is not played.
//
// Main thread only, except the decoding thread it owns; disabling or destroying the player
// stops that thread.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace engine::ui {
class Image;
}

namespace engine::media {

class VideoDecoder;

class VideoPlayer : public Component {
public:
    // Frames decoded ahead of the one shown.
    static constexpr std::size_t QUEUE_FRAMES = 4;

    VideoPlayer();
    ~VideoPlayer() override;

    std::filesystem::path url;
    bool isLooping = false;
    // Gets every new frame as its sprite; may be null (the frames are still counted).
    ui::Image* surface = nullptr;

    // Starts from the beginning (opening `url` again if it changed), or goes on after Pause.
    void Play();
    void Pause();
    // Stops decoding and goes back to the beginning; the surface keeps the last frame.
    void Stop();

    // Playing: opened, not paused, not stopped, not past the end of a pass that does not loop.
    bool isPlaying() const { return playing_; }
    // The file is open (after a Play that could open it, until Stop).
    bool isPrepared() const { return decoder_ != nullptr; }
    // Seconds into the current pass.
    double time() const { return time_; }
    // The file's length in seconds (0 before it is open, or when it does not say).
    double length() const;
    int width() const;
    int height() const;
    // Frames shown since the last Play from the beginning, over every pass.
    std::int64_t framesShown() const { return framesShown_; }
    std::int64_t passesCompleted() const { return passes_; }
    // The frame shown now (empty before the first).
    const Image& frame() const { return *pixels_; }
    // The shown frame as a sprite for any image to draw.
    SpriteRef picture() const;
    const std::string& lastError() const { return lastError_; }

    Event<VideoPlayer&> loopPointReached;

    // Every player that exists, in order of creation (the driver reports the playing ones).
    static const std::vector<VideoPlayer*>& All();

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Queued {
        Image pixels;
        double seconds = 0;
        bool endOfPass = false;  // the time the pass ends; no picture
    };

    bool Open();
    void StartThread();
    void StopThread();
    void DecodeLoop();
    void Fail(std::string error);
    void Show(Image pixels);

    std::unique_ptr<VideoDecoder> decoder_;
    std::filesystem::path openedUrl_;
    std::shared_ptr<Image> pixels_;         // the frame shown
    std::shared_ptr<const Sprite> sprite_;  // all of `pixels_`
    std::uint64_t revision_ = 0;
    bool playing_ = false;
    double time_ = 0;
    std::int64_t framesShown_ = 0;
    std::int64_t passes_ = 0;
    std::string lastError_;

    // Shared with the decoding thread.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Queued> queue_;
    bool stopThread_ = false;
    bool threadDone_ = false;  // nothing more will come: the end of a pass that does not loop
    bool loopDecoding_ = false;
    std::string threadError_;
    std::thread thread_;
};

}  // namespace engine::media
