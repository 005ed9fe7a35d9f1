// Multicast events and the main-thread dispatcher.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Dispatcher.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(EventTest, HandlersRunInSubscriptionOrderWithTheArgument) {
    Event<int> event;
    std::vector<std::string> calls;
    EXPECT_FALSE(event.HasSubscribers());
    event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    const EventToken b = event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Subscribe([&](int v) { calls.push_back("c" + std::to_string(v)); });
    EXPECT_TRUE(event.HasSubscribers());
    event.Raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7", "c7"}));
    // Removing the middle handler leaves the order of the other two untouched.
    EXPECT_TRUE(event.Unsubscribe(b));
    EXPECT_FALSE(event.Unsubscribe(b)) << "a token ends its subscription once";
    calls.clear();
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c1"}));
}

// In the first raise "self" removes itself and "later" and subscribes "added", so only "last"
// still follows: a removal takes effect at once, an addition from the next raise on. The second
// raise runs "last", then "added".
TEST(EventTest, ChangesDuringARaiseAreSafe) {
    Event<> event;
    std::vector<std::string> calls;
    // Declared ahead and captured by reference, because a handler's own token exists only once
    // Subscribe has returned.
    EventToken self = kNoEventToken;
    EventToken later = kNoEventToken;
    self = event.Subscribe([&] {
        calls.push_back("self");
        event.Unsubscribe(self);
        event.Unsubscribe(later);  // removes a handler that has not run yet in this raise
        event.Subscribe([&] { calls.push_back("added"); });
    });
    later = event.Subscribe([&] { calls.push_back("later"); });
    event.Subscribe([&] { calls.push_back("last"); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "last"}));
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"last", "added"}));
    EXPECT_EQ(event.SubscriberCount(), 2u);
}

TEST(EventTest, ScopedSubscriptionEndsWithItsHolder) {
    Event<int> event;
    int total = 0;
    {
        ScopedSubscription<int> sub(event, [&](int v) { total += v; });
        event.Raise(2);
    }
    event.Raise(5);
    // Only the raise inside the block counts: 2, not 7.
    EXPECT_EQ(total, 2);
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(EventTest, ScopedSubscriptionOutlivesItsEventAndEndsWhenReplacedOrReset) {
    int total = 0;
    ScopedSubscription<int> sub;
    {
        // Held by pointer inside the block so that the event is destroyed while sub, declared
        // outside, still holds a subscription.
        auto event = std::make_unique<Event<int>>();
        sub = ScopedSubscription<int>(*event, [&](int v) { total += v; });
        event->Raise(1);
        // Another subscription in its place ends the first.
        sub = ScopedSubscription<int>(*event, [&](int v) { total += 10 * v; });
        event->Raise(1);
        EXPECT_EQ(event->SubscriberCount(), 1u);
        sub.Reset();
        event->Raise(1);
        EXPECT_FALSE(event->HasSubscribers());
        // Left subscribed on purpose when the block ends; no raise follows, so its factor of 100
        // must not show in the total.
        sub = ScopedSubscription<int>(*event, [&](int v) { total += 100 * v; });
    }
    // The event is gone: the holder lets go without touching it.
    EXPECT_TRUE(sub.active());
    sub.Reset();
    EXPECT_FALSE(sub.active());
    // The first handler adds 1 and its replacement adds 10. The raise after Reset adds nothing.
    EXPECT_EQ(total, 11);
}

// The subscription has to end before its handler is called, not after. Otherwise Raise(1) would
// call the handler again with 2, then 3, and so on without end.
TEST(EventTest, AOnceHandlerRunsOnceEvenWhenItsRaiseRaisesAgain) {
    Event<int> event;
    std::vector<int> seen;
    event.SubscribeOnce([&](int v) {
        seen.push_back(v);
        event.Raise(v + 1);  // a raise from inside must not reach this handler again
    });
    event.Raise(1);
    event.Raise(5);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_FALSE(event.HasSubscribers());

    // Ended by its token before it ran, it never runs.
    const EventToken token = event.SubscribeOnce([&](int v) { seen.push_back(v); });
    EXPECT_TRUE(event.Unsubscribe(token));
    event.Raise(9);
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST(DispatcherTest, WorkFromOtherThreadsArrivesAtTheStartOfAFrameInOrder) {
    ManualClock clock;
    Engine engine(clock);
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            // The index is captured by value because the loop variable is gone by the time the
            // work runs.
            engine.dispatcher().Post([&order, i] { order.push_back(i); });
        }
    });
    // Joining first makes sure all three items are queued, so the empty list below means they wait
    // for a frame and not that the worker was slow. The items themselves run on this thread, so
    // the list needs no lock.
    worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs outside the frame loop";
    engine.StepFrames(clock, 1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

// A drain takes only what was queued when it began. The outer item runs in frame 1 and its
// follow-up in frame 2; work that keeps posting itself therefore cannot hold up a frame forever.
TEST(DispatcherTest, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    ManualClock clock;
    Engine engine(clock);
    std::vector<std::int64_t> frames;
    engine.dispatcher().Post([&] {
        frames.push_back(engine.time().frameCount());
        engine.dispatcher().Post([&] { frames.push_back(engine.time().frameCount()); });
    });
    engine.StepFrames(clock, 2);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2}));
}

TEST(DispatcherTest, AFailingItemIsLoggedAndTheRestRun) {
    Dispatcher dispatcher;
    int ran = 0;
    dispatcher.Post([] { throw std::runtime_error("boom"); });
    dispatcher.Post([&] { ++ran; });
    // In place before Drain, which is where the exception is caught and logged.
    ScopedLogCapture capture;
    // The count covers the items taken, including the one that threw.
    EXPECT_EQ(dispatcher.Drain(), 2u);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(capture.Sink().Contains("boom", LogLevel::Error));
}

}  // namespace
}  // namespace engine
