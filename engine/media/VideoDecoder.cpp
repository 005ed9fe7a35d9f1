/*
 * Turns the video stream of a file into scaled RGBA images, each with a time in seconds, using
 * FFmpeg to read, decode and convert. Open checks the file and fixes the output size in `info_`;
 * Next pulls packets until the codec gives a frame, then converts and dates it; Rewind resets the
 * same state for another pass. They share one Internals, whose `draining` and `lastSeconds` carry
 * over from one Next to the following one, so calls must not overlap.
 */
#include "engine/media/VideoDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace engine::media {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

// Owns the FFmpeg objects. Each pointer starts null and the free calls accept null, so Open can
// give up after any step and the destructor releases just what was made.
struct VideoDecoder::Internals {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    double timeBase = 0;
    bool draining = false;  // the file is read to its end; the codec gives what it holds
    // Time of the last frame before clamping, in seconds. It starts below zero so that a first
    // frame at 0 counts as later.
    double lastSeconds = -1;
    double frameStep = 0;
    // The scaler's output, aligned and padded as its vector code needs (it may write past a
    // row's last pixel); each frame is copied out of it row by row.
    uint8_t* rgba[4] = {nullptr, nullptr, nullptr, nullptr};
    int rgbaStride[4] = {0, 0, 0, 0};

    ~Internals() {
        av_freep(&rgba[0]);
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Internals> internals) : in_(std::move(internals)) {}

VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path& file,
                                                 std::string* error) {
    auto fail = [error](std::string reason) -> std::unique_ptr<VideoDecoder> {
        if (error != nullptr) {
            *error = std::move(reason);
        }
        return nullptr;
    };
    // The reasons come back through `error`; FFmpeg's own messages would only repeat them.
    av_log_set_level(AV_LOG_FATAL);
    auto in = std::make_unique<Internals>();
    const std::string name = file.string();
    if (const int rc = avformat_open_input(&in->format, name.c_str(), nullptr, nullptr); rc < 0) {
        return fail("cannot open " + name + ": " + AvError(rc));
    }
    if (const int rc = avformat_find_stream_info(in->format, nullptr); rc < 0) {
        return fail("no stream information in " + name + ": " + AvError(rc));
    }
    const AVCodec* codec = nullptr;
    in->stream = av_find_best_stream(in->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (in->stream < 0 || codec == nullptr) {
        return fail("no video stream in " + name);
    }
    AVStream* stream = in->format->streams[in->stream];
    const AVCodecParameters* par = stream->codecpar;
    // Checked before a decoder exists, since the sizes come from the file and set how much memory
    // decoding takes.
    if (par->width <= 0 || par->height <= 0 || par->width > MAX_SOURCE_SIDE ||
        par->height > MAX_SOURCE_SIDE) {
        return fail("video size " + std::to_string(par->width) + "x" + std::to_string(par->height) +
                    " refused in " + name);
    }
    in->codec = avcodec_alloc_context3(codec);
    if (in->codec == nullptr || avcodec_parameters_to_context(in->codec, par) < 0) {
        return fail("cannot set up the decoder of " + name);
    }
    in->codec->thread_count = 1;  // the player already decodes on a thread of its own
    if (const int rc = avcodec_open2(in->codec, codec, nullptr); rc < 0) {
        return fail("cannot open the decoder of " + name + ": " + AvError(rc));
    }
    in->packet = av_packet_alloc();
    in->frame = av_frame_alloc();
    if (in->packet == nullptr || in->frame == nullptr) {
        return fail("out of memory opening " + name);
    }
    in->timeBase = av_q2d(stream->time_base);

    VideoInfo info;
    // The smaller ratio wins, and 1.0 keeps small videos from being enlarged. 3840x2160 gives
    // min(1, 0.28125, 0.889) = 0.28125, so 1080x608. The max below keeps a very flat picture, such
    // as 8192x1, one pixel high.
    const double fit = std::min({1.0, static_cast<double>(MAX_WIDTH) / par->width,
                                 static_cast<double>(MAX_HEIGHT) / par->height});
    info.width = std::max(1, static_cast<int>(std::lround(par->width * fit)));
    info.height = std::max(1, static_cast<int>(std::lround(par->height * fit)));
    const AVRational rate = av_guess_frame_rate(in->format, stream, nullptr);
    info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    // The stream counts its length in its own time base: 900000 units of 1/90000 s are 10 s. The
    // container's length, used when the stream has none, is in units of 1/AV_TIME_BASE.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        info.duration = static_cast<double>(stream->duration) * in->timeBase;
    } else if (in->format->duration > 0) {
        info.duration = static_cast<double>(in->format->duration) / AV_TIME_BASE;
    }
    in->frameStep = info.frameRate > 0 ? 1.0 / info.frameRate : 1.0 / 30;

    auto decoder = std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(in)));
    decoder->info_ = info;
    return decoder;
}

// Asks the codec for a frame first and feeds it a packet only when it wants more, because one
// packet may yield no frame or several. The loop is left by `break` with a picture in `in.frame`,
// or by returning nullopt at the end or on an error.
std::optional<VideoFrame> VideoDecoder::Next() {
    Internals& in = *in_;
    for (;;) {
        const int received = avcodec_receive_frame(in.codec, in.frame);
        if (received == 0) {
            break;
        }
        if (received == AVERROR_EOF) {
            return std::nullopt;
        }
        if (received != AVERROR(EAGAIN)) {
            error_ = "decoding failed: " + AvError(received);
            return std::nullopt;
        }
        if (in.draining) {
            return std::nullopt;
        }
        const int read = av_read_frame(in.format, in.packet);
        if (read == AVERROR_EOF) {
            in.draining = true;
            // A null packet tells the codec that no more input comes; it then gives out the frames
            // it kept back and at last reports AVERROR_EOF.
            avcodec_send_packet(in.codec, nullptr);
            continue;
        }
        if (read < 0) {
            error_ = "reading failed: " + AvError(read);
            return std::nullopt;
        }
        if (in.packet->stream_index == in.stream) {
            const int sent = avcodec_send_packet(in.codec, in.packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                av_packet_unref(in.packet);
                error_ = "decoding failed: " + AvError(sent);
                return std::nullopt;
            }
        }
        av_packet_unref(in.packet);
    }

    const AVFrame& f = *in.frame;
    if (f.width <= 0 || f.height <= 0 || f.width > MAX_SOURCE_SIDE || f.height > MAX_SOURCE_SIDE) {
        av_frame_unref(in.frame);
        error_ = "frame size refused";
        return std::nullopt;
    }
    // A stream may change size midway: the scaler follows the frame, the output stays.
    in.scaler = sws_getCachedContext(
        in.scaler, f.width, f.height, static_cast<AVPixelFormat>(f.format), info_.width,
        info_.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (in.scaler == nullptr) {
        av_frame_unref(in.frame);
        error_ = "no conversion from the stream's pixel format";
        return std::nullopt;
    }
    // Allocated at the first frame and kept, since the output size stays as Open set it.
    if (in.rgba[0] == nullptr && av_image_alloc(in.rgba, in.rgbaStride, info_.width,
                                                info_.height + 1, AV_PIX_FMT_RGBA, 64) < 0) {
        av_frame_unref(in.frame);
        error_ = "out of memory for a frame";
        return std::nullopt;
    }
    sws_scale(in.scaler, f.data, f.linesize, 0, f.height, in.rgba, in.rgbaStride);
    VideoFrame out;
    out.pixels = Image(info_.width, info_.height);
    const auto rowBytes = static_cast<std::size_t>(info_.width) * 4;
    for (int y = 0; y < info_.height; ++y) {
        // Rows in the buffer are aligned to 64 bytes while the image is packed: at 1080 wide a row
        // is 4320 bytes but the stride is 4352, so copying the block in one go would skew the
        // picture.
        std::memcpy(out.pixels.data() + static_cast<std::ptrdiff_t>(y) * info_.width,
                    in.rgba[0] + static_cast<std::ptrdiff_t>(y) * in.rgbaStride[0], rowBytes);
    }

    const std::int64_t pts = f.best_effort_timestamp;
    double seconds = pts != AV_NOPTS_VALUE ? static_cast<double>(pts) * in.timeBase
                                           : in.lastSeconds + in.frameStep;
    // A stream may start at a time other than 0. A time made from `lastSeconds` is already
    // relative, so the start is not taken off it.
    if (const std::int64_t start = in.format->streams[in.stream]->start_time;
        start != AV_NOPTS_VALUE && pts != AV_NOPTS_VALUE) {
        seconds -= static_cast<double>(start) * in.timeBase;
    }
    // With 25 frames per second, a frame at 1.9 s after one at 2.0 s gets 2.04 s.
    if (seconds <= in.lastSeconds) {  // keep times rising even if the file's do not
        seconds = in.lastSeconds + in.frameStep;
    }
    in.lastSeconds = seconds;
    out.seconds = std::max(0.0, seconds);
    av_frame_unref(in.frame);
    return out;
}

// Seeks to the stream's start time, given in its time base, and lands on a keyframe at or before
// it. The state is reset only after the seek has worked.
bool VideoDecoder::Rewind() {
    Internals& in = *in_;
    const int rc = av_seek_frame(in.format, in.stream,
                                 in.format->streams[in.stream]->start_time == AV_NOPTS_VALUE
                                     ? 0
                                     : in.format->streams[in.stream]->start_time,
                                 AVSEEK_FLAG_BACKWARD);
    if (rc < 0) {
        error_ = "cannot seek to the start: " + AvError(rc);
        return false;
    }
    // Drops held frames and ends draining in the codec, which would otherwise take no packets
    // after the end of the last pass.
    avcodec_flush_buffers(in.codec);
    in.draining = false;
    // Without this the frames of the new pass would look late and be pushed past the end of the
    // old one.
    in.lastSeconds = -1;
    error_.clear();
    return true;
}

}  // namespace engine::media
