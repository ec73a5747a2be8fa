#include "LevelTestSupport.h"

#include "engine/core/Transform.h"
#include "world/level/Planet.h"

#include <gmock/gmock.h>

using engine::GameObject;
using testing::ElementsAre;
using worldtest::Recorder;

namespace {

class LevelTest : public worldtest::WorldTest {
protected:
    // A level whose element objects are, in this order: a, pawn (order 1), the planet, b.
    void Build() {
        levelObject = GameObject::Create("Level");
        level = levelObject->AddComponent<Level>();
        a = MakeRecorder("a", 0, levelObject->transform());
        pawn = MakeRecorder("pawn", 1, levelObject->transform());
        GameObject* planetObject = GameObject::Create("Planet", levelObject->transform());
        planet = planetObject->AddComponent<Planet>();
        level->planet = planet;
        b = MakeRecorder("b", 0, levelObject->transform());
        for (engine::Component* c : std::initializer_list<engine::Component*>{a, pawn, planet, b})
            level->levelElementObjects.emplace_back(c->gameObject());
        level->Initialize(0, nullptr, true);
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : level->LevelElements()) names.push_back(e->SceneObject()->name);
        return names;
    }

    GameObject* levelObject = nullptr;
    Level* level = nullptr;
    Recorder* a = nullptr;
    Recorder* pawn = nullptr;
    Recorder* b = nullptr;
    Planet* planet = nullptr;
};

TEST_F(LevelTest, PawnsSortFirstAndEveryWalkRunsFromTheLastEntry) {
    Build();
    EXPECT_THAT(Names(), ElementsAre("pawn", "a", "Planet", "b"));
    EXPECT_TRUE(planet->Initialized());
    EXPECT_THAT(log, ElementsAre("b.I", "a.I", "pawn.I"));

    log.clear();
    Step();
    // Fixed step first, then the frame's updates, then the late updates.
    EXPECT_THAT(log, ElementsAre("b.F", "a.F", "pawn.F", "b.U", "a.U", "pawn.U", "b.L", "a.L", "pawn.L"));
}

TEST_F(LevelTest, ElementsEnabledLaterRunFirstAndAreNeverSortedAgain) {
    Build();
    pawn->gameObject()->SetActive(false);
    EXPECT_THAT(Names(), ElementsAre("a", "Planet", "b"));
    pawn->gameObject()->SetActive(true);
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    EXPECT_THAT(Names(), ElementsAre("Planet", "b", "pawn", "a"));

    log.clear();
    Step();
    EXPECT_THAT(log, ElementsAre("a.F", "pawn.F", "b.F", "a.U", "pawn.U", "b.U", "a.L", "pawn.L", "b.L"));
}

TEST_F(LevelTest, AddLevelElementNeedsAnActiveObjectAndKeepsOneEntry) {
    Build();
    Recorder* late = MakeRecorder("late", 1);
    late->gameObject()->SetActive(false);
    level->AddLevelElement(late);
    EXPECT_EQ(level->LevelElements().size(), 4u);
    late->gameObject()->SetActive(true);
    level->AddLevelElement(late);
    level->AddLevelElement(late);
    EXPECT_THAT(Names(), ElementsAre("pawn", "a", "Planet", "b", "late"));
}

TEST_F(LevelTest, AnElementMayLeaveDuringItsOwnCallAndLargerRemovalsAreSkippedSafely) {
    Build();
    // b leaves during its own update: the others still run once each.
    b->onUpdate = [this] { b->gameObject()->SetActive(false); };
    log.clear();
    Step();
    EXPECT_THAT(log, ElementsAre("b.F", "a.F", "pawn.F", "b.U", "a.U", "pawn.U", "a.L", "pawn.L"));

    // b, running first, removes itself and two entries before it: the walk then skips the
    // indexes past the shorter list instead of reading beyond it.
    b->gameObject()->SetActive(true);
    b->onUpdate = [this] {
        pawn->gameObject()->SetActive(false);
        a->gameObject()->SetActive(false);
        b->gameObject()->SetActive(false);
    };
    log.clear();
    Step();
    EXPECT_THAT(Names(), ElementsAre("Planet"));
    EXPECT_THAT(log, ElementsAre("b.F", "a.F", "pawn.F", "b.U"));
}

TEST_F(LevelTest, TheLevelTurnsThePlanetContentsEveryFrame) {
    levelObject = GameObject::Create("Level");
    level = levelObject->AddComponent<Level>();
    planet = GameObject::Create("Planet", levelObject->transform())->AddComponent<Planet>();
    GameObject* content = GameObject::Create("Rings", planet->transform());
    content->transform()->SetEulerAngles({30, 0, 0});
    planet->rotatingContent = content->transform();
    planet->rotatingTorque = {0, 90, 0};
    level->planet = planet;
    level->levelElementObjects.emplace_back(planet->gameObject());
    level->Initialize(0, nullptr, true);

    Step(8);  // one second
    // A quarter turn about the world's vertical axis, whatever the content's own tilt.
    const engine::Quaternion expected =
        engine::Quaternion::AngleAxis(90, engine::Vector3::Up()) * engine::Quaternion::Euler({30, 0, 0});
    EXPECT_GT(std::abs(engine::Quaternion::Dot(content->transform()->Rotation(), expected)), 0.9999f);
}

}  // namespace
