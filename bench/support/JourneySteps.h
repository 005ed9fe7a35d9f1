#pragma once
// Benchmark support: the worst frame of each step of a visit through the board's screens. A
// step is what a tap does, then the frames that play it out; each frame is timed, and the
// step's own work is timed with its first frame, as a tap is handled in the frame it lands in.
// What it reports: each step's worst frame in milliseconds ("worstMs_<step>"), the frames of a
// visit and how many of them the canvas kept as they were (the screen at rest).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "bench/support/SoftwareBackend.h"
#include "engine/sdl/DrawListRenderer.h"

namespace benchsupport {

class JourneySteps {
public:
    JourneySteps(SoftwareBackend& canvas, std::function<void()> frame)
        : canvas_(canvas), frame_(std::move(frame)) {}

    void Play(const std::string& step, const std::function<void()>& act, int frameCount) {
        for (int i = 0; i < frameCount; ++i) {
            const auto start = std::chrono::steady_clock::now();
            if (i == 0) {
                act();
            }
            frame_();
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            worst_[step] = std::max(worst_[step], took.count());
            ++frames_;
        }
    }

    // The visits reported start here: frames and kept frames are counted from now on; the
    // worst frames stay those of every step played, the ones before included.
    void StartCounting() {
        frames_ = 0;
        keptBefore_ = canvas_.canvas.renderer().stats().framesKept;
    }

    void Report(benchmark::State& state) const {
        for (const auto& [step, ms] : worst_) {
            state.counters["worstMs_" + step] = ms;
        }
        state.counters["framesPerVisit"] =
            benchmark::Counter(static_cast<double>(frames_), benchmark::Counter::kAvgIterations);
        state.counters["keptPerVisit"] = benchmark::Counter(
            static_cast<double>(canvas_.canvas.renderer().stats().framesKept - keptBefore_),
            benchmark::Counter::kAvgIterations);
    }

private:
    SoftwareBackend& canvas_;
    std::function<void()> frame_;
    std::map<std::string, double> worst_;
    std::int64_t frames_ = 0;
    std::uint64_t keptBefore_ = 0;
};

}  // namespace benchsupport
