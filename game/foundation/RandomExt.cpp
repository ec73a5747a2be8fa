/*
 * Wraps the engine's global generator for seeding, coin flips and box points, and picks distinct
 * integers with a private one. The seeding functions hand back the state they replace, so passing
 * it to RestoreState afterwards resumes the earlier sequence.
 */
#include "foundation/RandomExt.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>

namespace RandomExt {

namespace Random = engine::Random;
using engine::Vector3;

engine::RandomState InitState(int seed) {
    const engine::RandomState previous = Random::State();
    Random::InitState(seed);
    return previous;
}

void RestoreState(engine::RandomState state) { Random::SetState(state); }

engine::RandomState InitStateToTime() {
    // At 12.34 seconds the seed is 1234; calls that round to the same hundredth restart the same
    // sequence.
    return InitState(engine::Mathf::RoundToInt(engine::Time::Time() * 100.0f));
}

bool Bool(float trueChance) { return Random::Value() < trueChance; }

int MinusOrPlusOne() { return Random::Value() > 0.5f ? -1 : 1; }

Vector3 RandomInsideBox(Vector3 size) {
    const float x = Random::Range(-size.x, size.x) * 0.5f;
    const float y = Random::Range(-size.y, size.y) * 0.5f;
    const float z = Random::Range(-size.z, size.z) * 0.5f;
    return {x, y, z};
}

Vector3 RandomInsideBox(Vector3 size, engine::Quaternion rot) { return rot * RandomInsideBox(size); }

Vector3 RandomInsideTransform(const engine::Transform& trans) {
    return trans.TransformPoint(RandomInsideBox(Vector3::One()));
}

namespace {

// A private xorshift128, seeded like the global generator, so that callers get a sequence of
// their own for a seed.
class LocalGenerator {
public:
    explicit LocalGenerator(int seed) {
        s[0] = static_cast<std::uint32_t>(seed);
        // The added 1 keeps the state from being all zero, even for seed 0; from an all-zero state
        // Next would return 0 forever.
        for (int i = 1; i < 4; ++i) s[i] = s[i - 1] * 1812433253u + 1u;
    }
    std::uint32_t Next() {
        const std::uint32_t t = s[0] ^ (s[0] << 11);
        s[0] = s[1];
        s[1] = s[2];
        s[2] = s[3];
        s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
        return s[3];
    }
    // In [low, high), low < high; the width is taken in unsigned arithmetic (no overflow).
    int Range(int low, int high) {
        // For low -2 and high 3 the width is 5, so a remainder of 4 gives 2. Equal bounds would
        // divide by zero.
        const std::uint32_t width = static_cast<std::uint32_t>(high) - static_cast<std::uint32_t>(low);
        return static_cast<int>(static_cast<std::uint32_t>(low) + Next() % width);
    }

private:
    std::uint32_t s[4];
};

}  // namespace

std::optional<std::vector<int>> GetRandomIndexes(int count, int max, int min, int seed) {
    // Widened to 64 bits because the difference of two ints can overflow an int.
    const std::int64_t width = std::llabs(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
    // This also guarantees that the loop below can finish, and that a positive count never reaches
    // Range with a zero width.
    if (width < count) return std::nullopt;
    std::vector<int> indexes;
    if (count <= 0) return indexes;
    indexes.reserve(static_cast<std::size_t>(count));
    LocalGenerator generator(seed);
    const int low = std::min(min, max);
    const int high = std::max(min, max);
    std::unordered_set<int> drawn;
    while (static_cast<int>(indexes.size()) < count) {
        const int value = generator.Range(low, high);
        // A repeated value fails to insert and is skipped, so redraws grow more frequent as count
        // nears the width.
        if (drawn.insert(value).second) indexes.push_back(value);
    }
    return indexes;
}

}  // namespace RandomExt
