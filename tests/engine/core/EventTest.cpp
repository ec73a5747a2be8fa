/*
 * Checks how an event keeps, orders and drops its listeners. A listener stays subscribed while the
 * Subscription returned for it is held, or until its id is removed, so the tests keep tokens in
 * locals and compare a call log or a sum after Invoke. The later tests change the list from inside
 * a running listener: a removal counts at once, while an addition waits for the next raise.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using engine::Event;
using engine::Subscription;

namespace {

TEST(Event, CallsListenersInSubscriptionOrderWithTheArguments) {
    Event<int, const std::string&> e;
    std::vector<std::string> calls;
    auto a = e.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    auto b = e.Subscribe([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    e.Invoke(1, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x"}));
    EXPECT_EQ(e.Count(), 2);
}

TEST(Event, TokenUnsubscribesWhenReleasedDestroyedOrOverwritten) {
    Event<> e;
    int calls = 0;
    Subscription kept = e.Subscribe([&] { ++calls; });
    {
        Subscription scoped = e.Subscribe([&] { calls += 10; });
    }
    Subscription moved = e.Subscribe([&] { calls += 100; });
    Subscription target = std::move(moved);
    e.Invoke();
    // The kept listener adds 1 and target, which took over the moved listener, adds 100. The
    // scoped one ended with its block, so its 10 is missing.
    EXPECT_EQ(calls, 101);
    target = e.Subscribe([&] { calls += 1000; });  // the old subscription goes
    kept.Release();
    EXPECT_FALSE(kept.Holds());
    e.Invoke();
    EXPECT_EQ(calls, 1101);
    EXPECT_EQ(e.Count(), 1);
}

TEST(Event, TokenMayOutliveItsEventAndItsReplacement) {
    Subscription token;
    {
        Event<> e;
        token = e.Subscribe([] {});
    }
    token.Release();  // no event any more: nothing happens

    Event<> e;
    int calls = 0;
    Subscription old = e.Subscribe([&] { ++calls; });
    e = Event<>();  // the event set is replaced: its listeners go with the old one
    e.Invoke();
    // The old token belongs to the replaced listener set, so releasing it must not disturb the new
    // event.
    old.Release();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(e.Empty());
}

TEST(Event, ManualListenersById) {
    Event<int> e;
    int sum = 0;
    // An id holds nothing by itself: the listener stays until RemoveListener, which returns false
    // for an id already removed.
    auto id = e.AddListener([&](int v) { sum += v; });
    e.Invoke(2);
    EXPECT_TRUE(e.RemoveListener(id));
    EXPECT_FALSE(e.RemoveListener(id));
    e.Invoke(5);
    EXPECT_EQ(sum, 2);
}

// What happens to the listeners when a listener changes the list during a raise.
TEST(Event, ChangesDuringARaise) {
    struct Case {
        const char* what;
        std::vector<std::string> firstRaise, secondRaise;
    };
    const Case cases[] = {
        {"first unsubscribes itself", {"first", "second", "third"}, {"second", "third"}},
        {"first unsubscribes a later one", {"first", "third"}, {"first", "third"}},
        {"first subscribes another", {"first", "second", "third"}, {"first", "second", "third", "added"}},
        {"first clears the event", {"first"}, {}},
    };
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        SCOPED_TRACE(cases[c].what);
        Event<> e;
        std::vector<std::string> calls;
        // Optionals let a listener drop a token with reset() in the middle of the raise.
        std::optional<Subscription> first, second, third, added;
        first = e.Subscribe([&] {
            calls.push_back("first");
            switch (c) {
                case 0: first.reset(); break;
                case 1: second.reset(); break;
                case 2:
                    // The guard keeps the second raise from subscribing again, which would replace
                    // the token and move the new listener to a later raise.
                    if (!added) added = e.Subscribe([&] { calls.push_back("added"); });
                    break;
                case 3: e.Clear(); break;
            }
        });
        second = e.Subscribe([&] { calls.push_back("second"); });
        third = e.Subscribe([&] { calls.push_back("third"); });
        e.Invoke();
        EXPECT_EQ(calls, cases[c].firstRaise);
        calls.clear();
        e.Invoke();
        EXPECT_EQ(calls, cases[c].secondRaise);
    }
}

TEST(Event, NestedRaiseAndReplacementInsideARaise) {
    Event<int> e;
    std::vector<int> calls;
    auto a = e.Subscribe([&](int depth) {
        calls.push_back(depth);
        if (depth == 0) e.Invoke(1);
    });
    auto b = e.Subscribe([&](int depth) {
        calls.push_back(10 + depth);
        if (depth == 0) e = Event<int>();  // the raise runs to its end on the old listeners
    });
    e.Invoke(0);
    // Depth 0 makes a log 0 and raise depth 1, which logs 1 and 11 in full before the outer raise
    // reaches b and logs 10.
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 11, 10}));
    EXPECT_TRUE(e.Empty());
}

}  // namespace
