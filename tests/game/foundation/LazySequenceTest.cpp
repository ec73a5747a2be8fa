// The lazy sequences (Concat, DistinctBy, Rotate): laziness, restarting, closing inner
// enumerations, and null sources.

#include "foundation/CollectionExt.h"
#include "foundation/LazySequence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

template <class Sequence>
auto Collect(const Sequence& sequence) {
    // Uses the range's value type, so the elements are copied out and outlive the enumeration.
    std::vector<std::ranges::range_value_t<Sequence>> out;
    for (const auto& element : sequence) out.push_back(element);
    return out;
}

// Counts how many enumerations of a sequence were opened and how many closed.
struct Tracker {
    int opened = 0;
    int closed = 0;
};

// As a local in a coroutine it counts a close when the body finishes or the coroutine's frame is
// destroyed, so running out, an early break and an exception are counted alike.
struct CloseOnExit {
    std::shared_ptr<Tracker> tracker;
    ~CloseOnExit() { ++tracker->closed; }
};

LazySequence<int>::Enumeration CountTo(std::shared_ptr<Tracker> tracker, int count) {
    ++tracker->opened;
    // Shares ownership of the tracker, so a late close still has a counter to write to.
    const CloseOnExit guard{tracker};
    for (int i = 1; i <= count; ++i) co_yield i;
}

LazySequence<int> Tracked(const std::shared_ptr<Tracker>& tracker, int count) {
    // The factory makes a new coroutine for each enumeration, which is what lets one sequence be
    // walked repeatedly.
    return LazySequence<int>([tracker, count] { return CountTo(tracker, count); });
}

TEST(LazySequence, RestartsOnEveryEnumeration) {
    auto tracker = std::make_shared<Tracker>();
    const LazySequence<int> sequence = Tracked(tracker, 3);
    // Building a sequence must not open its source.
    EXPECT_EQ(tracker->opened, 0);
    EXPECT_EQ(Collect(sequence), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Collect(sequence), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(tracker->opened, 2);
    EXPECT_EQ(tracker->closed, 2);
    EXPECT_TRUE(Collect(LazySequence<int>()).empty());
}

TEST(LazySequence, ConcatJoinsInOrderAndChecksNullsWhenEnumerated) {
    const std::vector<int> a{1, 2};
    const std::list<int> b{3};
    const int c[] = {4, 5};
    const std::vector<int> d{6};
    const std::vector<int>* none = nullptr;

    EXPECT_EQ(Collect(CollectionExt::Concat(a, b, c)), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Collect(CollectionExt::Concat(a, b, c, d)), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Sources may also be passed by pointer, which is how a null source can come about.
    EXPECT_EQ(Collect(CollectionExt::Concat(a, b, c, d, &a)), (std::vector<int>{1, 2, 3, 4, 5, 6, 1, 2}));
    EXPECT_EQ(Collect(CollectionExt::Concat(a, b, c, d, &a, std::vector<int>{7})),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 1, 2, 7}));

    // No error until enumeration starts; then the first null source, in order, is named.
    const auto withNull = CollectionExt::Concat(a, nullptr, c);
    // Asking for begin() starts the enumeration, so the error is expected here and not from the
    // Concat call above.
    try {
        (void)withNull.begin();
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "second");
    }
    const char* names[] = {"first", "second", "third", "fourth", "fifth", "sixth"};
    for (int nullAt = 0; nullAt < 6; ++nullAt) {
        // Each round puts one null among six sources and expects the name of its position, so the
        // check of every slot is covered.
        auto at = [&](int i) { return i == nullAt ? none : &a; };
        const auto sequence = CollectionExt::Concat<int>(at(0), at(1), at(2), at(3), at(4), at(5));
        try {
            (void)sequence.begin();
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), names[nullAt]);
        }
    }
}

TEST(LazySequence, SourcesAreReadWhenEnumeratedAndTemporariesKept) {
    std::vector<int> list{1, 2, 3};
    const auto rotated = CollectionExt::Rotate(list, 1);
    // list is an lvalue and is referred to, so later changes to it show. The two temporaries are
    // kept inside the sequence, as they are gone after this statement.
    const auto joined = CollectionExt::Concat(list, std::vector<int>{9}, std::list<int>{8});
    list.push_back(4);
    EXPECT_EQ(Collect(rotated), (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(Collect(joined), (std::vector<int>{1, 2, 3, 4, 9, 8}));
    const auto copy = joined;
    list.clear();
    // The copy still refers to the same list, now empty, but keeps the elements of the
    // temporaries.
    EXPECT_EQ(Collect(copy), (std::vector<int>{9, 8}));
}

TEST(LazySequence, RotateTable) {
    const std::vector<char> letters{'a', 'b', 'c', 'd'};
    struct Case {
        int offset;
        std::string expected;
    };
    // An offset outside 1 to size - 1 leaves the order alone and does not wrap: 9 on four letters
    // gives abcd, not bcda.
    for (const Case& c : {Case{-1, "abcd"}, Case{0, "abcd"}, Case{1, "bcda"}, Case{3, "dabc"}, Case{4, "abcd"},
                          Case{9, "abcd"}}) {
        const auto rotated = Collect(CollectionExt::Rotate(letters, c.offset));
        EXPECT_EQ(std::string(rotated.begin(), rotated.end()), c.expected) << c.offset;
    }
    EXPECT_TRUE(Collect(CollectionExt::Rotate(std::vector<int>{}, 2)).empty());
}

TEST(LazySequence, DistinctByKeepsFirstOfEachKeyPerEnumeration) {
    const std::vector<std::string> words{"axe", "ant", "bow", "cat", "bee"};
    int keyCalls = 0;
    const auto distinct = CollectionExt::DistinctBy(words, [&keyCalls](const std::string& w) {
        ++keyCalls;
        return w[0];
    });
    EXPECT_EQ(keyCalls, 0);
    const std::vector<std::string> expected{"axe", "bow", "cat"};
    EXPECT_EQ(Collect(distinct), expected);
    EXPECT_EQ(Collect(distinct), expected);
    // Five words in two enumerations: keys are computed anew each time, and keys already seen are
    // not carried over.
    EXPECT_EQ(keyCalls, 10);

    // NaN keys are equal to each other.
    const std::vector<float> values{std::nanf(""), 1, std::nanf(""), 1, -0.0f, 0.0f};
    const auto floats = Collect(CollectionExt::DistinctBy(values, [](float v) { return v; }));
    // NaN, 1 and -0 remain: 0 equals -0 as a key, and the second NaN is dropped although NaN ==
    // NaN is false in C++.
    ASSERT_EQ(floats.size(), 3u);
    EXPECT_TRUE(std::isnan(floats[0]));
}

TEST(LazySequence, AbandonedOrFailedEnumerationsCloseTheirInnerOnes) {
    auto tracker = std::make_shared<Tracker>();
    const auto source = Tracked(tracker, 5);
    const std::vector<int> more{10, 11};

    // Abandoned part-way.
    for (int v : CollectionExt::Concat(source, more, more)) {
        if (v == 2) break;
    }
    // Leaving the loop destroys the enumeration, which closes the source although three of its
    // elements were unread.
    EXPECT_EQ(tracker->opened, 1);
    EXPECT_EQ(tracker->closed, 1);

    // Each inner enumeration is closed as soon as it is exhausted.
    for (int v : CollectionExt::Concat(source, more, source)) {
        if (v == 10) {
            // The counts include the abandoned run above. The second open is this loop's first
            // source, already closed when 10 arrives from more; the last source then makes three.
            EXPECT_EQ(tracker->opened, 2);
            EXPECT_EQ(tracker->closed, 2);
        }
    }
    EXPECT_EQ(tracker->closed, 3);

    // A failing key selector: the error passes out and the source is closed.
    const auto failing = CollectionExt::DistinctBy(source, [](int v) {
        if (v == 3) throw std::runtime_error("bad key");
        return v;
    });
    EXPECT_THROW(Collect(failing), std::runtime_error);
    // The selector fails on the third of five elements, so equal counts show that unwinding closed
    // a partly read source.
    EXPECT_EQ(tracker->opened, tracker->closed);

    // An action's error passes out of ForEach after the enumeration is closed.
    EXPECT_THROW(CollectionExt::ForEach(source, [](int v) {
                     if (v == 2) throw std::runtime_error("stop");
                 }),
                 std::runtime_error);
    EXPECT_EQ(tracker->opened, tracker->closed);

    // Rotate walks its source twice and stops the second walk after `offset` elements.
    EXPECT_EQ(Collect(CollectionExt::Rotate(source, 2)), (std::vector<int>{3, 4, 5, 1, 2}));
    EXPECT_EQ(tracker->opened, tracker->closed);

    // Picks and conversions enumerate lazy sequences like any other sequence.
    EXPECT_EQ(CollectionExt::ToArray(source, 5), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(CollectionExt::FirstOrValue(source, [](int v) { return v > 3; }, 0), 4);
    // FirstOrValue stops at 4 with 5 unread, so this also covers an early exit.
    EXPECT_EQ(tracker->opened, tracker->closed);
}

}  // namespace
