/*
 * Checks the shared parameter ids against the engine's own string hash and against one another, so
 * a misspelt, swapped or colliding name fails here.
 */
#include "foundation/AnimHash.h"

#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The names are a contract with the authored animator controllers.
TEST(AnimHashTest, IdsAreTheAnimatorsIdsOfTheParameterNames) {
    const std::vector<std::pair<int, std::string>> table = {
        {AnimHash::OPEN, "Open"},         {AnimHash::CLOSE, "Close"},
        {AnimHash::CLOSE_THANK_YOU, "CloseThankYou"},
        {AnimHash::SHOW, "Show"},         {AnimHash::HIDE, "Hide"},
        {AnimHash::POP, "Pop"},           {AnimHash::ACTIVE, "Active"},
        {AnimHash::ACTIVATE, "Activate"}, {AnimHash::DEACTIVATE, "Deactivate"},
        {AnimHash::APPEAR, "Appear"},     {AnimHash::DISAPPEAR, "Disappear"},
        {AnimHash::VISIBLE, "Visible"},   {AnimHash::VICTORY, "Victory"},
        {AnimHash::FAIL, "Fail"},         {AnimHash::SKIP, "Skip"},
        {AnimHash::WORKING, "Working"},   {AnimHash::REGENERATE, "Regenerate"},
        {AnimHash::APPROACH, "Approach"}, {AnimHash::ATTACK, "Attack"},
        {AnimHash::DEATH, "Death"},       {AnimHash::HIT, "Hit"},
        {AnimHash::STAGE, "Stage"},       {AnimHash::SPEED_X, "SpeedX"},
        {AnimHash::SPEED_Y, "SpeedY"},    {AnimHash::SPEED_Z, "SpeedZ"},
        {AnimHash::ACTION_TYPE, "ActionType"},
        {AnimHash::MOVEMENT_TYPE, "MovementType"},
        {AnimHash::EFFECT_TYPE, "EffectType"},
    };
    // Pins the size of the table, so a dropped row stops the test before the loop could pass on
    // fewer names; a new id needs a row here and a new count.
    ASSERT_EQ(table.size(), 28u);
    std::set<int> distinct;
    for (const auto& [id, name] : table) {
        EXPECT_EQ(id, engine::Animator::StringToHash(name)) << name;
        distinct.insert(id);
    }
    // A set drops repeats, so two names hashing to one id, or a row entered twice, would leave it
    // smaller than the table's 28 rows.
    EXPECT_EQ(distinct.size(), table.size());
}

}  // namespace
