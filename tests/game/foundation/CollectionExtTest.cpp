// Collection helpers without random draws: access, adding, iteration, ordering, filtering,
// conversion and vector aggregates.

#include "foundation/CollectionExt.h"

#include "FoundationTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using foundation_test::Handle;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The text of the error f throws, of type E.
template <class E, class F>
std::string ErrorOf(F&& f) {
    // Only errors of type E, or derived from it, become text. Another type passes through and
    // fails the test, so each use checks the error's type as well as its message.
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "no error";
}

TEST(CollectionExt, NullOrEmpty) {
    const std::vector<int> empty, one{1};
    // The pointer form treats a null pointer and a pointer to an empty list alike.
    const std::vector<int>* none = nullptr;
    const std::array<int, 0> emptyArray{};
    const int array[] = {1, 2};
    EXPECT_TRUE(CollectionExt::IsNullOrEmpty(empty));
    EXPECT_TRUE(CollectionExt::IsNullOrEmpty(none));
    EXPECT_TRUE(CollectionExt::IsNullOrEmpty(&empty));
    EXPECT_TRUE(CollectionExt::IsNullOrEmpty(emptyArray));
    EXPECT_TRUE(CollectionExt::IsNullOrEmpty(std::span<const int>()));
    EXPECT_FALSE(CollectionExt::IsNullOrEmpty(one));
    EXPECT_FALSE(CollectionExt::IsNullOrEmpty(&one));
    EXPECT_FALSE(CollectionExt::IsNullOrEmpty(array));
}

TEST(CollectionExt, PositionalAccess) {
    std::vector<int> list{10, 11, 12};
    std::vector<int> empty;
    const std::vector<int>* noList = nullptr;
    const std::array<int, 3> array{20, 21, 22};
    const std::array<int, 3>* noArray = nullptr;

    EXPECT_EQ(CollectionExt::First(list), 10);
    EXPECT_EQ(CollectionExt::Last(array), 22);
    EXPECT_THROW(CollectionExt::First(empty), std::out_of_range);
    EXPECT_THROW(CollectionExt::Last(std::span<int>()), std::out_of_range);

    // The plain form gives 0, the default of int, for an index outside the list. The circular form
    // wraps, so index 7 reads 7 % 3 = 1, which is 11.
    struct Case {
        int index;
        int atOrDefault;
        int circular;
    };
    for (const Case& c : {Case{0, 10, 10}, Case{2, 12, 12}, Case{3, 0, 10}, Case{7, 0, 11}, Case{-1, 0, -99}}) {
        EXPECT_EQ(CollectionExt::ElementAtOrDefault(list, c.index), c.atOrDefault) << c.index;
        EXPECT_EQ(CollectionExt::ElementAtOrDefault(&list, c.index), c.atOrDefault) << c.index;
        // The circular form throws for a negative index on a filled list, so the -99 in the last
        // case is never compared.
        if (c.index >= 0) {
            EXPECT_EQ(CollectionExt::ElementAtOrDefaultCircular(list, c.index), c.circular);
        }
    }
    // Index 3 is one past the end and yields the fallback, while index 1 ignores it.
    EXPECT_EQ(CollectionExt::ElementAtOrValue(array, 3, -7), -7);
    EXPECT_EQ(CollectionExt::ElementAtOrValue(array, 1, -7), 21);
    // A null container is rejected here, whereas IsNullOrEmpty accepts one. The message names the
    // parameter, which is "list" for a vector and "array" for a std::array.
    EXPECT_EQ(ErrorOf<std::invalid_argument>([&] { CollectionExt::ElementAtOrDefault(noList, 0); }), "list");
    EXPECT_EQ(ErrorOf<std::invalid_argument>([&] { CollectionExt::ElementAtOrDefault(noArray, 0); }), "array");
    EXPECT_EQ(ErrorOf<std::invalid_argument>([&] { CollectionExt::ElementAtOrValue(noArray, 0, 1); }), "array");

    // Emptiness is tested before the index.
    EXPECT_EQ(CollectionExt::ElementAtOrDefaultCircular(empty, -3), 0);
    EXPECT_EQ(ErrorOf<std::out_of_range>([&] { CollectionExt::ElementAtOrDefaultCircular(list, -1); }), "index");
    // Index 4 wraps to 4 % 3 = 1.
    EXPECT_EQ(CollectionExt::ElementAtOrDefaultCircular(array, 4), 21);
}

TEST(CollectionExt, RemovalAndSwap) {
    std::vector<int> list{1, 2, 3, 2, 5};
    // Only the first of the two 2s goes, and the rest keep their order.
    EXPECT_TRUE(CollectionExt::RemoveFirst(list, [](int v) { return v == 2; }));
    EXPECT_EQ(list, (std::vector<int>{1, 3, 2, 5}));
    // The search runs from the back: 5 does not match, so the 2 before it is removed, although 1
    // and 3 match too.
    EXPECT_TRUE(CollectionExt::RemoveLast(list, [](int v) { return v < 4; }));
    EXPECT_EQ(list, (std::vector<int>{1, 3, 5}));
    EXPECT_FALSE(CollectionExt::RemoveFirst(list, [](int v) { return v > 9; }));
    EXPECT_FALSE(CollectionExt::RemoveLast(list, [](int v) { return v > 9; }));
    EXPECT_EQ(CollectionExt::PopFirst(list), 1);
    EXPECT_EQ(CollectionExt::PopLast(list), 5);
    EXPECT_EQ(list, (std::vector<int>{3}));
    // On an empty list the Remove forms report false, while the Pop forms throw, since they have
    // no element to return.
    EXPECT_TRUE(CollectionExt::RemoveLast(list));
    EXPECT_FALSE(CollectionExt::RemoveFirst(list));
    EXPECT_FALSE(CollectionExt::RemoveLast(list));
    EXPECT_THROW(CollectionExt::PopFirst(list), std::out_of_range);
    EXPECT_THROW(CollectionExt::PopLast(list), std::out_of_range);

    std::vector<char> letters{'a', 'b', 'c'};
    EXPECT_EQ(ErrorOf<std::out_of_range>([&] { CollectionExt::Swap(letters, 5, 0); }), "indexA");
    EXPECT_EQ(ErrorOf<std::out_of_range>([&] { CollectionExt::Swap(letters, 0, 5); }), "indexB");
    // Both indexes are bad here, and the error names indexA because that one is checked first.
    EXPECT_EQ(ErrorOf<std::out_of_range>([&] { CollectionExt::Swap(letters, -1, 9); }), "indexA");
    // Swapping an element with itself is allowed and changes nothing.
    CollectionExt::Swap(letters, 1, 1);
    EXPECT_EQ(letters, (std::vector<char>{'a', 'b', 'c'}));
    CollectionExt::Swap(letters, 0, 2);
    EXPECT_EQ(letters, (std::vector<char>{'c', 'b', 'a'}));
    char array[] = {'x', 'y'};
    CollectionExt::Swap(array, 0, 1);
    EXPECT_EQ(array[0], 'y');
}

TEST(CollectionExt, Adding) {
    std::vector<float> list;
    // AddIf puts its question to the new item, unlike the predicate form of AddIfNotContains
    // further down, which asks about the elements already present.
    EXPECT_TRUE(CollectionExt::AddIf(list, 2.0f, [](float v) { return v > 1; }));
    EXPECT_FALSE(CollectionExt::AddIf(list, 0.5f, [](float v) { return v > 1; }));
    // A plain == would never find the stored NaN, and the next call would add a second one.
    EXPECT_TRUE(CollectionExt::AddIfNotContains(list, kNaN));
    // NaN counts as equal to NaN, as for any other value.
    EXPECT_FALSE(CollectionExt::AddIfNotContains(list, kNaN));
    EXPECT_FALSE(CollectionExt::AddIfNotContains(list, 2.0f));
    EXPECT_EQ(CollectionExt::AddReturn(list, 7.0f), 7.0f);
    // The list holds 2, NaN and 7; the three refused calls left no trace.
    EXPECT_EQ(list.size(), 3u);

    // The predicate looks at the existing elements only.
    std::vector<int> values;
    std::vector<int> seen;
    // Recording each value the predicate is given shows which elements it was asked about.
    auto isSeven = [&seen](int v) {
        seen.push_back(v);
        return v == 7;
    };
    // The list is still empty, so the predicate is not asked and 7 goes in.
    EXPECT_TRUE(CollectionExt::AddIfNotContains(values, 7, isSeven));
    EXPECT_TRUE(seen.empty());
    // The stored 7 satisfies the predicate, so 8 is refused although 8 itself would not match. The
    // item and the predicate need not agree, and the caller has to keep them consistent.
    EXPECT_FALSE(CollectionExt::AddIfNotContains(values, 8, isSeven));
    EXPECT_EQ(seen, (std::vector<int>{7}));
    EXPECT_EQ(values, (std::vector<int>{7}));
}

TEST(CollectionExt, IterationOrderAndIndexes) {
    std::vector<int> list{1, 2, 3};
    const std::array<int, 3> array{4, 5, 6};
    std::vector<std::string> walked;
    // Each entry reads value@index, so one string comparison checks order and index together.
    auto record = [&walked](int v, int i) { walked.push_back(std::to_string(v) + "@" + std::to_string(i)); };

    CollectionExt::ForEach(list, record);
    // The reversed walk passes the original positions, so it starts at 6@2 and counts down to 4@0.
    CollectionExt::ForEachReversed(array, record);
    CollectionExt::ForEachReversed(list, [&](int v) { walked.push_back(std::to_string(v)); });
    CollectionExt::ForEach(std::list<int>{7, 8}, [&](int v) { walked.push_back(std::to_string(v)); });
    EXPECT_EQ(walked, (std::vector<std::string>{"1@0", "2@1", "3@2", "6@2", "5@1", "4@0", "3", "2", "1", "7", "8"}));

    // The indexed walk reads the count once: appended elements are not visited.
    int visits = 0;
    // Appending can reallocate the vector, so a walk that allows it must go by index and not hold
    // iterators across the action.
    CollectionExt::ForEach(list, [&](int, int) {
        ++visits;
        list.push_back(0);
    });
    EXPECT_EQ(visits, 3);
    // A list that shrinks under the walk fails where the index passes its end.
    std::vector<int> shrinking{1, 2, 3};
    // The count is fixed at 3. Each call removes one element, so when the walk reaches index 2
    // only one is left, and the access throws instead of reading past the end.
    EXPECT_EQ(ErrorOf<std::out_of_range>([&] { CollectionExt::ForEach(shrinking, [&](int, int) { shrinking.pop_back(); }); }),
              "index");
    std::vector<int> growing{1, 2, 3};
    // The walk without an index is stricter: growing the list from within the action is an error
    // there, not something it tolerates.
    EXPECT_THROW(CollectionExt::ForEach(growing, [&](int) { growing.push_back(0); }), std::logic_error);
    // An action's error passes out.
    EXPECT_THROW(CollectionExt::ForEach(array, [](int v) {
                     if (v == 5) throw std::runtime_error("stop");
                 }),
                 std::runtime_error);
}

TEST(CollectionExt, DefaultComparerIsATotalOrderOnFloats) {
    const DefaultComparer<float> comparer;
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float x, y;
        int expected;
    };
    // NaN equals itself and sorts below everything, even minus infinity. With a plain < it would
    // seem equivalent to every number, which is no valid order for sorting. Two equal infinities
    // must give 0, which a comparer built on subtraction would miss, as inf - inf is NaN.
    for (const Case& c : {Case{1, 2, -1}, Case{2, 1, 1}, Case{kNaN, kNaN, 0}, Case{kNaN, -inf, -1}, Case{-inf, kNaN, 1},
                          Case{-0.0f, 0.0f, 0}, Case{inf, inf, 0}}) {
        EXPECT_EQ(comparer.Compare(c.x, c.y), c.expected) << c.x << " vs " << c.y;
    }
    // The comparer can also be called directly, with the same sign convention as Compare.
    EXPECT_EQ(DefaultComparer<std::string>{}("a", "b"), -1);
}

TEST(CollectionExt, SortingByKey) {
    std::vector<int> list{3, 1, 2};
    CollectionExt::SortByDescending(list, [](int v) { return v; });
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
    CollectionExt::SortBy(list, [](int v) { return v; });
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));

    // NaN keys sort first and never break the sort.
    std::vector<float> floats;
    // Every third entry from 0 to 198 is NaN, which makes 67 of them, so after sorting they fill
    // indexes 0 to 66 and the numbers start at 67.
    for (int i = 0; i < 200; ++i) floats.push_back(i % 3 == 0 ? kNaN : static_cast<float>((i * 37) % 101));
    CollectionExt::SortBy(floats, [](float v) { return v; });
    EXPECT_TRUE(std::isnan(floats[66]));
    EXPECT_FALSE(std::isnan(floats[67]));
    EXPECT_TRUE(std::is_sorted(floats.begin() + 67, floats.end()));

    // A given comparer, on an array.
    std::array<int, 4> array{-3, 1, -2, 4};
    // A comparer returns a negative, zero or positive int, and any magnitude will do, so a
    // difference is enough.
    const auto byMagnitude = [](int x, int y) { return std::abs(x) - std::abs(y); };
    CollectionExt::SortBy(array, [](int v) { return v; }, byMagnitude);
    EXPECT_EQ(array, (std::array<int, 4>{1, -2, -3, 4}));
    CollectionExt::SortByDescending(array, [](int v) { return v; }, byMagnitude);
    EXPECT_EQ(array, (std::array<int, 4>{4, -3, -2, 1}));
    // An IComparer works as the given comparer too.
    CollectionExt::SortBy(array, [](int v) { return -v; }, DefaultComparer<int>{});
    EXPECT_EQ(array, (std::array<int, 4>{4, 1, -2, -3}));

    // A comparer that is not an order yields some permutation, never a fault.
    std::vector<int> many(500);
    for (int i = 0; i < 500; ++i) many[i] = i;
    // The fixed starting state makes the comparer give the same run of answers each time, so a
    // failure can be reproduced.
    unsigned state = 1;
    // The comparer ignores its arguments and returns -1, 0 or 1 from a number sequence. Passing
    // such a comparer to std::sort is undefined behaviour and may run outside the range, so SortBy
    // has to bound its own indexes whatever the answers are.
    CollectionExt::SortBy(many, [](int v) { return v; }, [&state](int, int) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % 3) - 1;
    });
    // Sorting properly afterwards must restore 0 to 499, so an element lost or duplicated by the
    // faulty comparer shows up as a mismatch.
    std::sort(many.begin(), many.end());
    for (int i = 0; i < 500; ++i) ASSERT_EQ(many[i], i);
}

TEST(CollectionExt, SortByComparerComputesKeysPerComparison) {
    int keyCalls = 0;
    // The counter is captured by reference, so copies of the selector held by the four comparers
    // all add to the same total.
    auto key = [&keyCalls](const std::string& s) {
        ++keyCalls;
        return s.size();
    };
    const CollectionExt::SortByComparer<std::string, std::size_t> ascending(key);
    const CollectionExt::SortByComparer<std::string, std::size_t> descending(key, true);
    // Even lengths come before odd ones, and lengths of the same parity tie.
    const CollectionExt::SortByComparer<std::string, std::size_t> byGiven(key, [](std::size_t a, std::size_t b) {
        return a % 2 == b % 2 ? 0 : (a % 2 == 0 ? -1 : 1);
    });
    const CollectionExt::SortByComparer<std::string, std::size_t> byGivenReversed(
        key, DefaultComparer<std::size_t>{}, true);
    EXPECT_LT(ascending.Compare("a", "bb"), 0);
    EXPECT_GT(descending.Compare("a", "bb"), 0);
    EXPECT_LT(byGiven.Compare("bb", "a"), 0);
    // Both lengths are 2, and reversing the order must leave a tie at 0.
    EXPECT_EQ(byGivenReversed.Compare("aa", "bb"), 0);
    // Calling through the interface must reach the same reversed comparison.
    EXPECT_GT(static_cast<const IComparer<std::string>&>(byGivenReversed).Compare("a", "bb"), 0);
    // Five comparisons compute two keys each, so nothing is cached between calls. A costly key is
    // paid for again on every comparison.
    EXPECT_EQ(keyCalls, 10);
}

TEST(CollectionExt, MinimaAndMaxima) {
    struct Item {
        int key;
        char name;
    };
    const std::vector<Item> items{{2, 'a'}, {5, 'b'}, {1, 'c'}, {5, 'd'}, {1, 'e'}};
    // Keys 1 and 5 each occur twice, and in both searches the first holder wins: c over e, and b
    // over d.
    EXPECT_EQ(CollectionExt::MinByOrDefault(items, [](const Item& i) { return i.key; }).name, 'c');
    EXPECT_EQ(CollectionExt::MaxByOrDefault(items, [](const Item& i) { return i.key; }).name, 'b');
    // An empty input yields a value-initialised Item, whose name is the zero character. The caller
    // cannot tell it from a real element with those values.
    EXPECT_EQ(CollectionExt::MaxByOrDefault(std::vector<Item>{}, [](const Item& i) { return i.key; }).name, '\0');
    const std::array<float, 3> withNaN{3, kNaN, 1};
    // NaN is the lowest key in the default order, so it wins the minimum and never beats a number
    // for the maximum.
    EXPECT_TRUE(std::isnan(CollectionExt::MinByOrDefault(withNaN, [](float v) { return v; })));
    EXPECT_EQ(CollectionExt::MaxByOrDefault(withNaN, [](float v) { return v; }), 3.0f);

    const std::list<int> sequence{4, -2, 9};
    // These forms return the selected value and not the element: -2 * 2 = -4, and 9 * 2 = 18
    // below.
    EXPECT_EQ(CollectionExt::MinOrDefault(sequence, [](int v) { return v * 2; }), -4);
    EXPECT_EQ(CollectionExt::MaxOrDefault(sequence, [](int v) { return v * 2; }), 18);
    EXPECT_EQ(CollectionExt::MinOrValue(sequence, [](int v) { return v; }, 100), -2);
    // The default is the result itself and does not go through the selector, which would turn 0
    // into 5.
    EXPECT_EQ(CollectionExt::MinOrDefault(std::list<int>{}, [](int v) { return v + 5; }), 0);
    EXPECT_EQ(CollectionExt::MaxOrDefault(std::list<int>{}, [](int v) { return v + 5; }), 0);
    EXPECT_EQ(CollectionExt::MinOrValue(std::list<int>{}, [](int v) { return v; }, 100), 100);
    EXPECT_TRUE(std::isnan(CollectionExt::MinOrDefault(withNaN, [](float v) { return v; })));
    EXPECT_EQ(CollectionExt::MaxOrDefault(withNaN, [](float v) { return v; }), 3.0f);
}

TEST(CollectionExt, NullsAndFirstMatch) {
    std::vector<Handle> handles{Handle::Live(1), Handle{}, Handle::Live(2), Handle::Live(3)};
    // A handle whose object is destroyed counts as null, just like the default one before it.
    handles[2].Destroy();
    // The copy is taken before RemoveNulls shrinks the original, so WithoutNulls below starts from
    // the same four entries.
    const std::vector<Handle> array = handles;
    // The return value tells whether anything was removed, so a second run over the cleaned list
    // gives false.
    EXPECT_TRUE(CollectionExt::RemoveNulls(handles));
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_EQ(handles[1].id, 3);
    EXPECT_FALSE(CollectionExt::RemoveNulls(handles));
    std::vector<Handle> empty;
    EXPECT_FALSE(CollectionExt::RemoveNulls(empty));
    std::vector<Handle> allDestroyed{Handle::Live(1), Handle::Live(2)};
    for (const Handle& h : allDestroyed) h.Destroy();
    EXPECT_TRUE(CollectionExt::RemoveNulls(allDestroyed));
    EXPECT_TRUE(allDestroyed.empty());

    // WithoutNulls builds a new vector in the same order and leaves its source unchanged.
    const auto kept = CollectionExt::WithoutNulls(std::span<const Handle>(array));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].id, 1);
    EXPECT_EQ(kept[1].id, 3);
    int value = 4;
    const std::array<int*, 3> pointers{nullptr, &value, nullptr};
    EXPECT_EQ(CollectionExt::WithoutNulls(pointers), (std::vector<int*>{&value}));

    const std::list<int> sequence{1, 4, 6};
    const std::list<int>* noSequence = nullptr;
    EXPECT_EQ(CollectionExt::FirstOrValue(sequence, [](int v) { return v % 2 == 0; }, -1), 4);
    EXPECT_EQ(CollectionExt::FirstOrValue(&sequence, [](int v) { return v > 9; }, -1), -1);
    // Source and predicate are both missing, and the source is reported because it is checked
    // first.
    EXPECT_EQ(ErrorOf<std::invalid_argument>([&] { CollectionExt::FirstOrValue(noSequence, std::function<bool(int)>{}, 0); }),
              "source");
    EXPECT_EQ(ErrorOf<std::invalid_argument>([&] { CollectionExt::FirstOrValue(sequence, std::function<bool(int)>{}, 0); }),
              "predicate");
    // A null function pointer is caught like an empty std::function, before any element is tested.
    bool (*noPredicate)(int) = nullptr;
    EXPECT_EQ(ErrorOf<std::invalid_argument>([&] { CollectionExt::FirstOrValue(sequence, noPredicate, 0); }), "predicate");
}

TEST(CollectionExt, Conversions) {
    const std::list<int> sequence{1, 2, 3};
    const std::list<int>* noSequence = nullptr;
    EXPECT_EQ(CollectionExt::ToArray(sequence, 3), (std::vector<int>{1, 2, 3}));
    // The count is the exact length of the result, so the two spare places are filled with 0.
    EXPECT_EQ(CollectionExt::ToArray(&sequence, 5), (std::vector<int>{1, 2, 3, 0, 0}));
    // A count below the number of elements throws; the input is not cut short.
    EXPECT_THROW(CollectionExt::ToArray(sequence, 2), std::out_of_range);
    EXPECT_EQ(ErrorOf<std::out_of_range>([&] { CollectionExt::ToArray(sequence, -1); }), "count");
    // The null source is checked before the negative count.
    EXPECT_EQ(ErrorOf<std::invalid_argument>([&] { CollectionExt::ToArray(noSequence, -1); }), "source");

    // For ToList the count only reserves room. The size follows the source, and a count of 1 still
    // yields all three elements.
    const auto list = CollectionExt::ToList(sequence, 10);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    EXPECT_GE(list.capacity(), 10u);
    EXPECT_EQ(CollectionExt::ToList(sequence, 1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ErrorOf<std::out_of_range>([&] { CollectionExt::ToList(sequence, -2); }), "count");
    EXPECT_EQ(ErrorOf<std::invalid_argument>([&] { CollectionExt::ToList(noSequence, 0); }), "source");

    // A case-blind equality that also hashes.
    struct CaseBlind {
        static std::string Lower(std::string s) {
            // std::tolower is undefined for negative values other than EOF, and a plain char may
            // be negative, hence the cast to unsigned char.
            for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return s;
        }
        bool operator()(const std::string& a, const std::string& b) const { return Lower(a) == Lower(b); }
        // Hashing the lowered text keeps the rule a hash set depends on: strings that compare
        // equal must hash equal. Axe, axe and AXE therefore share one entry and Rock takes the
        // other.
        std::size_t operator()(const std::string& s) const { return std::hash<std::string>{}(Lower(s)); }
    };
    const std::vector<std::string> words{"Axe", "axe", "Rock", "AXE"};
    EXPECT_EQ(CollectionExt::ToHashSet(words, CaseBlind{}).size(), 2u);
    // The two NaNs merge, and so do 0 and -0, leaving 2 entries. With plain == each NaN would stay
    // separate and the set would hold 3.
    const std::vector<float> floats{kNaN, kNaN, 0.0f, -0.0f};
    EXPECT_EQ(CollectionExt::ToHashSet(floats, DefaultEqualityComparer<float>{}).size(), 2u);
}

TEST(CollectionExt, VectorSumsAndAverages) {
    using engine::Vector2;
    using engine::Vector3;
    const std::vector<Vector3> points{{1, 2, 3}, {3, 2, 1}};
    const std::list<Vector2> flat{{1, 1}, {2, 4}, {3, 1}};
    struct Body {
        Vector3 position;
    };
    // The selector form reads the vector out of each Body: the sum is (2, 4, 0) and the average
    // (1, 2, 0).
    const std::array<Body, 2> bodies{{{{2, 0, 0}}, {{0, 4, 0}}}};

    // The inputs are small whole numbers, which floats hold exactly, so the sums can be compared
    // without a tolerance.
    const Vector3 sum = CollectionExt::Sum(points);
    EXPECT_EQ(sum.x, 4);
    EXPECT_EQ(sum.z, 4);
    EXPECT_EQ(CollectionExt::Sum(flat).y, 6);
    EXPECT_EQ(CollectionExt::Sum(bodies, [](const Body& b) { return b.position; }).y, 4);
    EXPECT_EQ(CollectionExt::Average(points).y, 2);
    EXPECT_EQ(CollectionExt::Average(flat).x, 2);
    EXPECT_EQ(CollectionExt::Average(bodies, [](const Body& b) { return b.position; }).x, 1);
    EXPECT_EQ(CollectionExt::Sum(std::vector<Vector3>{}).x, 0);

    // An empty input has a sum of zero, but its average is NaN in each component and no error is
    // thrown. A caller must test for emptiness first, or the NaN spreads into later arithmetic.
    const Vector3 none = CollectionExt::Average(std::vector<Vector3>{});
    EXPECT_TRUE(std::isnan(none.x) && std::isnan(none.y) && std::isnan(none.z));
    EXPECT_TRUE(std::isnan(CollectionExt::Average(std::list<Vector2>{}).y));
}

}  // namespace
