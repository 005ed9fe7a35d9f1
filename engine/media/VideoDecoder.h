#pragma once
// Reads the first video stream of a file (MP4 or whatever FFmpeg opens) frame by frame into
// straight-alpha RGBA images, in presentation order. Sound tracks are not read.
//
// A frame wider than `MAX_WIDTH` (or taller than `MAX_HEIGHT`) is scaled down to fit, keeping
// its aspect, so a large file cannot take unbounded memory per frame; a file whose stream
// claims a size beyond `MAX_SOURCE_SIDE` is refused.
//
// No FFmpeg header here: this is included by the player and the tests. One decoder is used
// by one thread at a time (the player's decoding thread).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Image.h"

namespace engine::media {

struct VideoInfo {
    int width = 0;  // of the frames handed out
    int height = 0;
    double frameRate = 0;  // frames per second, 0 when the file does not say
    double duration = 0;   // seconds, 0 when the file does not say
};

struct VideoFrame {
    Image pixels;
    double seconds = 0;  // presentation time from the start of the stream
};

class VideoDecoder {
public:
    static constexpr int MAX_WIDTH = 1080;
    static constexpr int MAX_HEIGHT = 1920;
    static constexpr int MAX_SOURCE_SIDE = 8192;

    // Opens `file`; null with the reason in `error` when it cannot be read as a video.
    static std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& file,
                                              std::string* error);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    const VideoInfo& info() const { return info_; }
    // The next frame, or nullopt at the end of the stream or on a decoding error (then
    // `error()` says which; it stays empty at a clean end).
    std::optional<VideoFrame> Next();
    // Back to the first frame. False (with `error()`) when the file cannot seek.
    bool Rewind();
    const std::string& error() const { return error_; }

private:
    struct Internals;
    explicit VideoDecoder(std::unique_ptr<Internals> internals);

    std::unique_ptr<Internals> in_;
    VideoInfo info_;
    std::string error_;
};

}  // namespace engine::media
