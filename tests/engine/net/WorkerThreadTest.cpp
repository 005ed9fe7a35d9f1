// The driver's wait for background work: it waits for workers whose results the game acts on,
// and not for background ones, whose results still arrive through the dispatcher.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Dispatcher.h"
#include "engine/net/WorkerThread.h"

namespace engine {
namespace {

TEST(WorkerThreadTest, TheWaitForIdleWorkersWaitsForWaitedWorkersOnly) {
    struct Case {
        WorkerThread::Pacing pacing;
        bool waitedFor;
    };
    for (const Case& c : {Case{WorkerThread::Pacing::Waited, true},
                          Case{WorkerThread::Pacing::Background, false}}) {
        SCOPED_TRACE(c.waitedFor ? "waited" : "background");
        Dispatcher dispatcher;
        WorkerThread worker(dispatcher, c.pacing);
        std::atomic<bool> release{false};
        int delivered = 0;
        worker.Run<int>(
            [&release] {
                while (!release.load()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                return 7;
            },
            [&delivered](int value) { delivered = value; });
        // While the job is held, a short wait gives up only if it waits for this worker.
        EXPECT_EQ(WorkerThread::WaitUntilAllIdle(0.05), !c.waitedFor);
        release = true;
        while (worker.Pending() != 0 || dispatcher.Pending() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(WorkerThread::WaitUntilAllIdle(1.0));
        dispatcher.Drain();
        EXPECT_EQ(delivered, 7);
    }
}

}  // namespace
}  // namespace engine
