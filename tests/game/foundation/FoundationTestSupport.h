#pragma once
// Shared helpers of the foundation tests: counting the generator's draws, scripting them, and a
// handle that compares equal to null once its object is destroyed.

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace foundation_test {

// Runs f and returns how many 32-bit draws it took from the global generator.
template <class F>
std::uint64_t DrawsOf(F&& f) {
    const std::uint64_t before = engine::Random::DrawCount();
    f();
    return engine::Random::DrawCount() - before;
}

// The raw draw that makes Random::Value() return exactly 0 or 1, or just above one half.
inline constexpr std::uint32_t kValueZero = 0;
inline constexpr std::uint32_t kValueOne = 0xFFFFFFFFu;
inline constexpr std::uint32_t kValueJustAboveHalf = 0x80000000u;

// Seeds the generator before each test and drops any scripted draws after it.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Random::InitState(1234); }
    void TearDown() override { engine::Random::ScriptDraws({}); }
};

// Stands in for an engine object handle: equal to nullptr when empty or once destroyed.
struct Handle {
    std::shared_ptr<bool> alive;
    int id = 0;

    static Handle Live(int id) { return {std::make_shared<bool>(true), id}; }
    void Destroy() const { *alive = false; }
    friend bool operator==(const Handle& h, std::nullptr_t) { return !h.alive || !*h.alive; }
    friend bool operator==(const Handle& a, const Handle& b) { return a.alive == b.alive; }
};

}  // namespace foundation_test
