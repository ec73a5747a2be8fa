// Random picks, weighted picks and shuffling: results for scripted draws, and draw counts.

#include "foundation/CollectionExt.h"

#include "FoundationTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <list>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using foundation_test::DrawsOf;
using foundation_test::kValueJustAboveHalf;
using foundation_test::kValueOne;
using foundation_test::kValueZero;
using engine::Random::ScriptDraws;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class CollectionExtRandom : public foundation_test::RandomTest {};

template <class F>
std::string ErrorOf(F&& f) {
    // Only std::out_of_range is turned into its text. An error of an unrelated type escapes and
    // fails the test instead of being compared.
    try {
        f();
    } catch (const std::out_of_range& e) {
        return e.what();
    }
    return "no error";
}

TEST_F(CollectionExtRandom, EmptyPicksThrowPerKindWithoutDrawing) {
    std::vector<int> list;
    std::array<int, 0> array{};
    std::list<int> sequence;
    // All the calls run inside one DrawsOf, so the total of 0 covers the throwing forms and the
    // fallback forms together. A draw spent on an empty input would shift the later results of a
    // seeded sequence.
    EXPECT_EQ(DrawsOf([&] {
                  EXPECT_EQ(ErrorOf([&] { CollectionExt::GetRandomElement(list); }), "list is empty!");
                  EXPECT_EQ(ErrorOf([&] { CollectionExt::GetRandomElement(array); }), "array is empty!");
                  // The message depends on the kind of container: a span reports as an array,
                  // while a std::list and the result of Rotate report as a collection.
                  EXPECT_EQ(ErrorOf([&] { CollectionExt::GetRandomElement(std::span<int>()); }), "array is empty!");
                  EXPECT_EQ(ErrorOf([&] { CollectionExt::GetRandomElement(sequence); }), "collection is empty!");
                  EXPECT_EQ(ErrorOf([&] { CollectionExt::GetRandomElement(CollectionExt::Rotate(list, 1)); }),
                            "collection is empty!");
                  EXPECT_EQ(ErrorOf([&] { CollectionExt::PopRandom(list); }), "list is empty");
                  // The default is that of the element type, so null for pointers here and 0 for
                  // the int list below.
                  EXPECT_EQ(CollectionExt::GetRandomOrDefault(std::span<const char* const>()), nullptr);
                  EXPECT_EQ(CollectionExt::GetRandomOrDefault(sequence), 0);
                  EXPECT_EQ(CollectionExt::GetRandomOrValue(list, 9), 9);
                  EXPECT_EQ(CollectionExt::GetRandomOrValue(sequence, 8), 8);
                  EXPECT_EQ(CollectionExt::GetRandomIndexOrValue(list, -4), -4);
                  EXPECT_EQ(CollectionExt::GetRandomIndexOrValue(sequence, -5), -5);
                  EXPECT_EQ(CollectionExt::GetRandomOrDefaultIgnoringIndex(list, 0), 0);
              }),
              0u);
}

TEST_F(CollectionExtRandom, UniformPicksTakeOneDrawModuloTheCount) {
    std::vector<int> list{10, 11, 12};
    int array[] = {20, 21, 22};
    std::list<int> sequence{30, 31, 32};
    // A draw of 7 picks index 7 % 3 = 1 in every form.
    struct Case {
        const char* name;
        std::function<int()> pick;
        int expected;
    };
    // Rotating {10, 11, 12} by 2 gives 12, 10, 11, so index 1 of the lazy form is 10. The pop case
    // has to stay last, because it removes 11 from the list that earlier cases read.
    const Case cases[] = {
        {"list", [&] { return CollectionExt::GetRandomElement(list); }, 11},
        {"array", [&] { return CollectionExt::GetRandomElement(array); }, 21},
        {"sequence", [&] { return CollectionExt::GetRandomElement(sequence); }, 31},
        {"lazy", [&] { return CollectionExt::GetRandomElement(CollectionExt::Rotate(list, 2)); }, 10},
        {"or default", [&] { return CollectionExt::GetRandomOrDefault(sequence); }, 31},
        {"or value", [&] { return CollectionExt::GetRandomOrValue(array, -1); }, 21},
        {"index", [&] { return CollectionExt::GetRandomIndexOrValue(sequence, -1); }, 1},
        {"pop", [&] { return CollectionExt::PopRandom(list); }, 11},
    };
    for (const Case& c : cases) {
        ScriptDraws({7});
        int result = 0;
        EXPECT_EQ(DrawsOf([&] { result = c.pick(); }), 1u) << c.name;
        EXPECT_EQ(result, c.expected) << c.name;
    }
    // The pop closes the gap and keeps the order of the remaining elements.
    EXPECT_EQ(list, (std::vector<int>{10, 12}));
}

TEST_F(CollectionExtRandom, PickIgnoringAnIndexSkipsIt) {
    // Each value equals its index, so the element returned tells which index was picked.
    const std::vector<int> list{0, 1, 2, 3};
    struct Case {
        int ignore;
        std::uint32_t draw;
        int expected;
    };
    // Inside the list: one draw r in [0, 2] (draw % 3), giving r below the ignored index, else r + 1.
    // Outside: the plain pick (draw % 4).
    const Case cases[] = {{1, 0, 0}, {1, 1, 2}, {1, 2, 3}, {3, 2, 2}, {0, 0, 1}, {-1, 3, 3}, {4, 6, 2}};
    // For {1, 1, 2} the draw gives r = 1 % 3 = 1, which is not below the ignored 1, so index 2 is
    // picked. For {4, 6, 2} the ignored index lies outside the list, so the pick is 6 % 4 = 2.
    for (const Case& c : cases) {
        ScriptDraws({c.draw});
        int result = -1;
        EXPECT_EQ(DrawsOf([&] { result = CollectionExt::GetRandomOrDefaultIgnoringIndex(list, c.ignore); }), 1u);
        EXPECT_EQ(result, c.expected) << "ignore " << c.ignore << " draw " << c.draw;
    }
    // Ignoring the sole element leaves nothing to choose from, so the default comes back without a
    // draw.
    const std::array<const char*, 1> single{"only"};
    EXPECT_EQ(DrawsOf([&] { EXPECT_EQ(CollectionExt::GetRandomOrDefaultIgnoringIndex(single, 0), nullptr); }), 0u);
}

TEST_F(CollectionExtRandom, WeightedIndexTable) {
    struct Case {
        std::vector<float> weights;
        std::uint32_t draw;  // raw draw behind Random::Value()
        // -1 means that nothing was picked. It can come back even when every weight is positive,
        // as in the last row, so a caller has to test for it before indexing.
        int expected;
        std::uint64_t draws;
    };
    // An empty list gives -1 and the first infinite weight wins, both without a draw. The other
    // rows spend one draw even if no weight can be picked, as with {0, 0}. Negative and NaN
    // weights are passed over, so {-1, 2} gives index 1 at both ends of the range of r.
    const Case cases[] = {
        {{}, kValueZero, -1, 0},
        {{0, kInf, 5}, kValueZero, 1, 0},
        {{kInf, kInf}, kValueZero, 0, 0},
        {{0, 0}, kValueZero, -1, 1},
        {{-1, 2}, kValueZero, 1, 1},
        {{-1, 2}, kValueOne, 1, 1},
        {{kNaN, 1}, kValueZero, 1, 1},
        {{1, kNaN}, kValueOne, 0, 1},
        {{kNaN, kNaN}, kValueZero, -1, 1},
        {{-kInf, 3}, kValueZero, 1, 1},
        // Running shares 0.25, 0.5, 1: r == share picks that index, just above moves on.
        {{1, 1, 2}, kValueZero, 0, 1},
        {{1, 1, 2}, kValueJustAboveHalf, 2, 1},
        {{1, 1, 2}, kValueOne, 2, 1},
        // The shares of {1, 10, 1} add up to just below 1 in float arithmetic.
        {{1, 10, 1}, kValueOne, -1, 1},
    };
    for (const Case& c : cases) {
        ScriptDraws({c.draw});
        // No row expects -2, so a result that was never assigned cannot pass as a pick.
        int result = -2;
        EXPECT_EQ(DrawsOf([&] { result = CollectionExt::GetRandomWeightedIndex(c.weights); }), c.draws);
        EXPECT_EQ(result, c.expected) << ::testing::PrintToString(c.weights);
        // Rows with 0 draws leave their scripted value unread, so the script is set to empty
        // before the next row.
        ScriptDraws({});
    }
}

TEST_F(CollectionExtRandom, WeightedSelectorFormsReadEachWeightOncePerPass) {
    struct Item {
        float weight;
    };
    const std::vector<Item> list{{1}, {1}, {2}};
    const std::array<Item, 3> array{{{1}, {1}, {2}}};
    const std::list<Item> sequence{{1}, {1}, {2}};
    int calls = 0;
    auto weight = [&calls](const Item& item) {
        ++calls;
        return item.weight;
    };
    for (int form = 0; form < 3; ++form) {
        calls = 0;
        // The largest draw lands on the last index, so the picking pass has to read all three
        // weights.
        ScriptDraws({kValueOne});
        int result = -2;
        EXPECT_EQ(DrawsOf([&] {
                      result = form == 0   ? CollectionExt::GetRandomWeightedIndex(list, weight)
                               : form == 1 ? CollectionExt::GetRandomWeightedIndex(array, weight)
                                           : CollectionExt::GetRandomWeightedIndex(sequence, weight);
                  }),
                  1u);
        EXPECT_EQ(result, 2);
        // Three items read in two passes make 6 calls, one pass to total the weights and one to
        // find the pick. A selector with side effects or a high cost is therefore run twice per
        // item.
        EXPECT_EQ(calls, 6) << "form " << form;
    }
    EXPECT_EQ(CollectionExt::GetRandomWeightedIndex(std::vector<Item>{}, weight), -1);

    ScriptDraws({kValueZero});
    EXPECT_EQ(CollectionExt::GetRandomWeightedOrDefault(sequence, weight).weight, 1.0f);
    const std::list<const char*> names{"a", "b"};
    // With no positive weight the value drawn cannot matter, so this line needs no script.
    EXPECT_EQ(CollectionExt::GetRandomWeightedOrDefault(names, [](const char*) { return 0.0f; }), nullptr);
}

TEST_F(CollectionExtRandom, ShuffleDrawsOncePerElementButTheLast) {
    for (int n : {0, 1, 2, 10}) {
        std::vector<int> values(static_cast<std::size_t>(n));
        // The test for n > 1 also keeps n = 0 from turning -1 into a huge unsigned count.
        EXPECT_EQ(DrawsOf([&] { CollectionExt::Shuffle(values); }), static_cast<std::uint64_t>(n > 1 ? n - 1 : 0));
    }

    // Draw i picks j = i + draw % (n - i).
    std::vector<char> letters{'a', 'b', 'c', 'd'};
    // Step 0 swaps positions 0 and 2, giving c b a d. Step 1 picks 1 + 0 % 3 = 1 and changes
    // nothing. Step 2 picks 2 + 5 % 2 = 3, giving c b d a.
    ScriptDraws({2, 0, 5});
    CollectionExt::Shuffle(letters);
    EXPECT_EQ(letters, (std::vector<char>{'c', 'b', 'd', 'a'}));
    std::array<char, 3> fixed{'x', 'y', 'z'};
    // Step 0 swaps 0 and 1 for y x z, then step 1 picks 1 + 1 % 2 = 2 for y z x.
    ScriptDraws({1, 1});
    CollectionExt::Shuffle(fixed);
    EXPECT_EQ(fixed, (std::array<char, 3>{'y', 'z', 'x'}));

    // The same seed gives the same order.
    std::vector<int> first(50), second(50);
    for (int i = 0; i < 50; ++i) first[i] = second[i] = i;
    engine::Random::InitState(77);
    CollectionExt::Shuffle(first);
    // The generator is seeded again because the first shuffle moved it on by 49 draws. The second
    // shuffle goes through a span, so both forms must use their draws in the same way.
    engine::Random::InitState(77);
    CollectionExt::Shuffle(std::span(second));
    EXPECT_EQ(first, second);
}

}  // namespace
