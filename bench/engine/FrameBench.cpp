// One frame of a scene of 1,000 objects, each with an updating component and a sleeping
// routine, against the same frame of 1,000 bare objects. The ratio is the frame loop's cost
// per component and routine.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

using namespace engine;

constexpr int kObjects = 1000;

class Spinner : public Component {
public:
    float angle = 0;

protected:
    void Start() override { StartRoutine(Sleep()); }
    void Update() override { angle += static_cast<float>(time().deltaTime()) * 90.0f; }

private:
    Routine Sleep() {
        for (;;) {
            co_await WaitSeconds(3600);
        }
    }
};

void BuildScene(Engine& engine, bool withComponents) {
    Scene& scene = engine.CreateScene("Bench");
    for (int i = 0; i < kObjects; ++i) {
        GameObject& object = scene.CreateObject("object");
        if (withComponents) {
            object.AddComponent<Spinner>();
        }
    }
}

void RunFrames(benchmark::State& state, bool withComponents) {
    ManualClock clock;
    Engine engine(clock);
    BuildScene(engine, withComponents);
    engine.StepFrames(clock, 2);
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        engine.RunFrame();
    }
    state.counters["routines"] = static_cast<double>(engine.routines().RunningCount());
}

void BM_FrameBareObjects(benchmark::State& state) {
    RunFrames(state, false);
}
void BM_FrameComponentsAndRoutines(benchmark::State& state) {
    RunFrames(state, true);
}

BENCHMARK(BM_FrameBareObjects);
BENCHMARK(BM_FrameComponentsAndRoutines);

}  // namespace
