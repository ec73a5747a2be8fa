// Actions and inventory: the player's search picks its weapon, an action runs until its finishing
// event and the tool is put away after the holster delay, and the inventories fill from records
// and the item save.
#include "PawnTestSupport.h"

#include "foundation/AnimatorEventHandler.h"

namespace pawntest {
namespace {

using engine::Vector3;

class PawnActionsTest : public PawnTest {
protected:
    void SetUp() override {
        PawnTest::SetUp();
        pickaxe = &catalogues.Tool("Pickaxe1", ToolType::Pickaxe, 0);
        pickaxe->prefab = toolTemplate;
        pickaxe->Setup(nullptr);
        trollData = &Record<NPCData>("Troll", Gang::Troll, PawnType::Enemy, 1000);
    }

    PawnData& ArmedPlayer(const std::string& name, std::vector<ToolData*> tools) {
        PawnData& record = Record(name, Gang::Player, PawnType::Player, 100);
        for (ToolData* tool : tools) record.toolsDefault.emplace_back(tool);
        record.Setup(nullptr, catalogues.assets);
        return record;
    }

    // An enemy a step in front of the pawn's skin.
    Enemy* EnemyInFront(Pawn* pawn) {
        const engine::Transform* centre = pawn->Skin()->CenterPoint();
        return MakeEnemy(*trollData, centre->Position() + centre->Forward() * 1.0f);
    }

    static TestTool* Held(const Pawn* pawn) { return dynamic_cast<TestTool*>(pawn->Inventory()->Tool()); }

    ToolData* pickaxe = nullptr;
    NPCData* trollData = nullptr;
};

TEST_F(PawnActionsTest, ThePlayerFightsWithItsBestWeaponAndOnlyWithOneItOwns) {
    struct Case {
        std::vector<ToolData*> tools;
        ToolType swung;
    };
    const Case cases[] = {
        {{pickaxe, axe, sword}, ToolType::Sword},
        {{axe}, ToolType::Axe},
        {{pickaxe}, ToolType::Pickaxe},
        {{}, ToolType::None},
    };
    int tile = 3;
    for (const Case& c : cases) {
        tile += 31;
        Player* player = MakePlayer(ArmedPlayer("Player" + std::to_string(tile), c.tools), TileDirection(tile));
        Step(2);
        EXPECT_FALSE(player->Inventory()->ToolEquipped());  // nothing in hand after set-up
        EnemyInFront(player);
        Step(2);
        if (c.swung == ToolType::None) {
            EXPECT_EQ(player->Actions()->CurrentAction(), PawnAction::Idle);
            continue;
        }
        EXPECT_EQ(player->Actions()->CurrentAction(), PawnAction::UsingTool);
        ASSERT_NE(Held(player), nullptr);
        EXPECT_EQ(Held(player)->Type(), c.swung);
        EXPECT_TRUE(Held(player)->shown);
    }
}

TEST_F(PawnActionsTest, AnActionRunsUntilItsFinishingEventThenTheToolIsPutAwayAfterItsHolsterDelay) {
    Player* player = MakePlayer(ArmedPlayer("Player", {sword}), TileDirection(12));
    Step(2);
    PawnActions& actions = *player->Actions();
    player->Inventory()->UseTool(ToolType::Sword);
    TestTool* tool = Held(player);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(actions.CurrentAction(), PawnAction::UsingTool);
    // The clip's events reach the held tool by name.
    AnimatorEventHandler& events = *player->Skin()->GetAnimatorEventHandler();
    events.CallCustomEvent("TrailsEnable");
    events.CallCustomEvent("InteractionsEnable");
    events.CallCustomEvent("ResetDetectedColliders");
    EXPECT_TRUE(tool->trails);
    EXPECT_TRUE(tool->detectors);
    EXPECT_EQ(tool->resets, 1);
    // An action in progress refuses another; the finishing event makes the pawn available at once
    // and idle one fixed step later, with trails and detectors off.
    actions.ExecuteAction(PawnAction::Stunned, 0, 420, 0);
    EXPECT_EQ(actions.CurrentAction(), PawnAction::UsingTool);
    events.CallCustomEvent("FinishAction");
    EXPECT_TRUE(actions.ActionAvailable());
    EXPECT_EQ(actions.CurrentAction(), PawnAction::UsingTool);
    Step();
    EXPECT_EQ(actions.CurrentAction(), PawnAction::Idle);
    EXPECT_FALSE(tool->trails);
    EXPECT_FALSE(tool->detectors);
    EXPECT_TRUE(tool->shown);
    // The sword's holster delay is 0.2 s.
    RunUntil(engine::Time::Time() + 0.1f);
    EXPECT_TRUE(player->Inventory()->ToolEquipped());
    RunUntil(engine::Time::Time() + 0.2f);
    EXPECT_FALSE(player->Inventory()->ToolEquipped());
    EXPECT_FALSE(tool->shown);
}

TEST_F(PawnActionsTest, ACooldownHoldsTheSearchAndANewActionDuringTheHolsterDelayKeepsTheTool) {
    sword->cooldown = RangeF(0.5f, 0.5f);
    sword->Setup(nullptr);
    Player* player = MakePlayer(ArmedPlayer("Player", {sword}), TileDirection(14));
    Step(2);
    Enemy* enemy = EnemyInFront(player);
    Step(2);
    PawnActions& actions = *player->Actions();
    ASSERT_EQ(actions.CurrentAction(), PawnAction::UsingTool);
    const float swing = engine::Time::Time();
    player->Skin()->GetAnimatorEventHandler()->CallCustomEvent("FinishAction");
    Step(2);
    EXPECT_EQ(actions.CurrentAction(), PawnAction::Idle);
    // Available again, but the cooldown holds the next swing until 0.5 s after the last.
    EXPECT_GE(actions.ActionAvailableTime(), swing + 0.4f);
    while (engine::Time::Time() < swing + 0.4f) {
        EXPECT_EQ(actions.CurrentAction(), PawnAction::Idle);
        Step();
    }
    RunUntil(swing + 0.6f);
    EXPECT_EQ(actions.CurrentAction(), PawnAction::UsingTool);
    EXPECT_TRUE(player->Inventory()->ToolEquipped());
    (void)enemy;
}

TEST_F(PawnActionsTest, TheInventoryReplacesModelsByTypeAndReportsThePlayersChanges) {
    engine::GameObject* betterTemplate = MakeTemplate("BetterAxeTemplate");
    betterTemplate->AddComponent<TestTool>();
    betterAxe->prefab = betterTemplate;
    Player* player = MakePlayer(ArmedPlayer("Player", {}), TileDirection(20));
    PawnInventory& inventory = *player->Inventory();
    ToolType found = ToolType::Sword;
    EXPECT_FALSE(inventory.HasTool(PawnActions::ATTACK_TOOLS, found));
    EXPECT_EQ(found, ToolType::Axe);

    int axeRefreshes = 0;
    auto token = EventManager::Events().RefreshTools()[static_cast<int>(ToolType::Axe)]->Subscribe([&] { ++axeRefreshes; });
    std::vector<ToolType> equipped;
    auto equipToken = EventManager::Events().OnToolEquipped().Subscribe([&](ToolType t) { equipped.push_back(t); });
    inventory.SetTool(axe);
    inventory.EquipTool(ToolType::Axe, false);
    TestTool* first = Held(player);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->shown);
    // The same data again changes nothing, and the player still reports it.
    inventory.SetTool(axe);
    EXPECT_EQ(Held(player), first);
    EXPECT_EQ(axeRefreshes, 2);
    // A better axe while the axe is in hand: the new model is in hand and shown, the old one went back.
    inventory.SetTool(betterAxe);
    TestTool* second = Held(player);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Data(), betterAxe);
    EXPECT_TRUE(second->shown);
    EXPECT_FALSE(first->gameObject()->ActiveSelf());
    EXPECT_EQ(inventory.Tools().size(), 1u);
    EXPECT_EQ(equipped, (std::vector<ToolType>{ToolType::Axe, ToolType::Axe}));
    // Using a type not owned leaves the hand empty and starts nothing.
    inventory.UseTool(ToolType::Pickaxe);
    EXPECT_EQ(inventory.Tool(), nullptr);
    EXPECT_EQ(player->Actions()->CurrentAction(), PawnAction::Idle);
    // The death's skin return clears the tools.
    player->Kill();
    EXPECT_TRUE(inventory.Tools().empty());
    EXPECT_FALSE(second->gameObject()->ActiveSelf());
}

TEST_F(PawnActionsTest, InventoriesFillFromTheItemSaveOrTheRecordsBestDefaults) {
    // The player: the saved equipped axe wins over the default one; a type saved nowhere takes the
    // default; the initial tool is in hand.
    Save::ItemData().UnlockTool(betterAxe->Key(), ToolType::Axe, true, true);
    PawnData& playerData = ArmedPlayer("Player", {axe, pickaxe});
    playerData.toolTypeIntial = ToolType::Axe;
    Player* player = MakePlayer(playerData, TileDirection(30));
    const auto& tools = player->Inventory()->Tools();
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools.at(ToolType::Axe)->Data(), betterAxe);
    EXPECT_EQ(tools.at(ToolType::Pickaxe)->Data(), pickaxe);
    ASSERT_NE(Held(player), nullptr);
    EXPECT_EQ(Held(player)->Data(), betterAxe);

    // An NPC: the highest level of each type among its defaults.
    trollData->toolsDefault = {axe, betterAxe, sword};
    trollData->Setup(nullptr, catalogues.assets);
    Enemy* troll = MakeEnemy(*trollData, TileDirection(33));
    EXPECT_EQ(troll->Inventory()->Tools().at(ToolType::Axe)->Data(), betterAxe);
    EXPECT_EQ(troll->Inventory()->Tools().size(), 2u);
}

TEST_F(PawnActionsTest, AnNPCWithoutToolsNeverAttacks) {
    Player* player = MakePlayer(ArmedPlayer("Player", {}), TileDirection(40));
    Step(2);
    const engine::Transform* centre = player->Skin()->CenterPoint();
    NPCData& unarmed = Record<NPCData>("Shroom", Gang::Shroom, PawnType::Enemy);
    Enemy* shroom = MakeEnemy(unarmed, centre->Position() - centre->Forward() * 0.0f + centre->Right() * 0.8f);
    Step(60);
    EXPECT_EQ(shroom->Actions()->CurrentAction(), PawnAction::Idle);
    EXPECT_EQ(player->Health()->HealthCurrent(), player->Health()->HealthFull());
}

}  // namespace
}  // namespace pawntest
