// Tile paths on a built planet (search, reachability, drawing), the unit that walks them, the
// demo that joins clicks to the unit, and the pointer's hover.

#include "HexsphereFixture.h"

#include "hexsphere/MobileUnit.h"
#include "hexsphere/NavigationDemo.h"
#include "hexsphere/NavigationManager.h"
#include "hexsphere/Pointer.h"
#include "hexsphere/TilePointerInput.h"

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace hexspheretest {
namespace {

using engine::Vector3;
using Path = NavigationManager::Path;

// The stack is taken by value, so the caller's path stays whole and can still be drawn or
// compared. The top is the start tile, which puts the result in walking order.
std::vector<Tile*> Unstack(Path path) {
    std::vector<Tile*> tiles;
    for (; !path.empty(); path.pop()) tiles.push_back(path.top());
    return tiles;
}

bool AreNeighbours(const Tile* a, const Tile* b) {
    // This looks in the list of a alone, so it answers whether a step from a to b is possible and
    // says nothing about the way back.
    for (const auto& n : a->neighborTiles)
        if (n.Get() == b) return true;
    return false;
}

// Tile steps from `start` to every tile over navigable tiles (breadth first).
std::unordered_map<const Tile*, int> StepsFrom(Tile* start) {
    std::unordered_map<const Tile*, int> steps{{start, 0}};
    std::deque<Tile*> queue{start};
    while (!queue.empty()) {
        Tile* t = queue.front();
        queue.pop_front();
        // try_emplace succeeds on the first sight of a tile only. Breadth-first order makes that
        // first count the smallest, and each tile enters the queue once.
        for (const auto& n : t->neighborTiles)
            if (n->navigable && steps.try_emplace(n.Get(), steps[t] + 1).second) queue.push_back(n.Get());
    }
    return steps;
}

// The search as written out plainly: every navigable tile unvisited in list order, the nearest
// (first among equals) taken by a scan, stopping when the end is first seen as a neighbour.
std::vector<Tile*> PlainSearch(const std::vector<engine::Ref<Tile>>& world, Tile* start, Tile* end) {
    std::unordered_map<const Tile*, int> distance;
    std::unordered_map<const Tile*, Tile*> previous;
    std::vector<Tile*> unvisited;
    for (const auto& t : world)
        if (t->navigable) {
            unvisited.push_back(t.Get());
            // INT_MAX marks a tile that has not been reached yet.
            distance[t.Get()] = INT_MAX;
        }
    distance[start] = 0;
    bool reached = false;
    while (!unvisited.empty() && !reached) {
        std::size_t best = 0;
        // The strict comparison keeps the earliest tile in the list among equals. That choice
        // decides which of several equally cheap paths comes out, so the tests depend on it.
        for (std::size_t i = 1; i < unvisited.size(); ++i)
            if (distance[unvisited[i]] < distance[unvisited[best]]) best = i;
        Tile* u = unvisited[best];
        // If even the nearest tile is unreached, the rest is cut off from the start. Leaving here
        // also keeps INT_MAX from overflowing when a cost is added below.
        if (distance[u] == INT_MAX) return {};
        // Erasing keeps the order of the rest. Swapping in the last element would be quicker but
        // would change how ties are settled.
        unvisited.erase(unvisited.begin() + static_cast<std::ptrdiff_t>(best));
        for (const auto& ref : u->neighborTiles) {
            Tile* v = ref.Get();
            if (!v->navigable || std::find(unvisited.begin(), unvisited.end(), v) == unvisited.end()) continue;
            // The cost is paid on entering a tile, so the start's own cost never counts: entering
            // tiles of cost 2 and then 3 gives a distance of 5.
            if (distance[u] + v->pathCost < distance[v]) {
                distance[v] = distance[u] + v->pathCost;
                previous[v] = u;
            }
            // Stopping at first sight still yields a cheapest path while costs are not negative.
            // Entering the end costs the same from each neighbour and the nearest neighbour is
            // taken first: from distances 3 and 4 with an end cost of 2, 5 comes before 6.
            if (v == end) {
                reached = true;
                break;
            }
        }
    }
    if (!reached) return {};
    std::vector<Tile*> path;
    // The links are followed backwards from the end. The start is taken first and never gets a
    // predecessor, which ends the loop.
    for (Tile* t = end; t; t = previous.count(t) ? previous[t] : nullptr) path.insert(path.begin(), t);
    return path;
}

class NavigationTest : public HexsphereTest {
protected:
    // A built planet with its navigation manager.
    Hexsphere* NavigablePlanet(int detailLevel = 2) {
        Hexsphere* planet = MakePlanet(detailLevel, 3);
        navigation = planet->gameObject()->AddComponent<NavigationManager>();
        // The manager is joined to the planet before the build, so that its list of world tiles
        // can be filled along with the planet's own.
        planet->navManager = navigation;
        planet->BuildPlanet();
        return planet;
    }
    // Null until NavigablePlanet has run. A later call replaces it with the newest planet's
    // manager.
    NavigationManager* navigation = nullptr;
};

TEST_F(NavigationTest, PathsAreNeighbourChainsOfTileDistanceLengthWithUnitCosts) {
    Hexsphere* planet = NavigablePlanet(2);
    ASSERT_EQ(navigation->worldTiles.size(), planet->tiles.size());
    Tile* start = planet->tiles[5].Get();
    // The step counts come from an independent breadth-first walk, which is a valid yardstick here
    // because the tiles keep their unit costs.
    const auto steps = StepsFrom(start);
    for (const auto& ref : planet->tiles) {
        Tile* end = ref.Get();
        Path path;
        ASSERT_TRUE(navigation->findPath(start, end, path));
        const std::vector<Tile*> tiles = Unstack(path);
        // A path lists both ends, so it holds one tile more than it has steps. The loop also
        // reaches the start itself, where 0 steps give a path of one tile.
        ASSERT_EQ(static_cast<int>(tiles.size()), steps.at(end) + 1);
        EXPECT_EQ(tiles.front(), start);
        EXPECT_EQ(tiles.back(), end);
        for (std::size_t i = 1; i < tiles.size(); ++i) ASSERT_TRUE(AreNeighbours(tiles[i - 1], tiles[i]));
    }
}

TEST_F(NavigationTest, PathsMatchThePlainSearchWithMixedCostsAndBlockedTiles) {
    Hexsphere* planet = NavigablePlanet(3);
    struct Costs {
        int least, most;
    };
    // Small positive costs, costs with free tiles, and large costs.
    const Costs ranges[] = {{1, 5}, {0, 3}, {1, 1000}};
    // A fixed seed makes a failing pair come back on the next run.
    engine::Random::InitState(7);
    for (const Costs& range : ranges) {
        SCOPED_TRACE(range.most);
        for (const auto& tile : planet->tiles) {
            // The upper bound of the range is exclusive, hence the + 1, so that the largest cost
            // can occur.
            tile->pathCost = engine::Random::Range(range.least, range.most + 1);
            // One value in ten blocks a tile, which forces detours and now and then cuts tiles
            // off.
            tile->navigable = engine::Random::Range(0, 10) != 0;
        }
        for (int pair = 0; pair < 25; ++pair) {
            Tile* start = planet->tiles[static_cast<std::size_t>(engine::Random::Range(0, planet->TileCount))].Get();
            Tile* end = planet->tiles[static_cast<std::size_t>(engine::Random::Range(0, planet->TileCount))].Get();
            // A path to the own tile is left out because the two searches differ there: findPath
            // returns that one tile, while the plain search finds nothing. Blocked ends have their
            // own test.
            if (!start->navigable || !end->navigable || start == end) continue;
            Path path;
            const bool found = navigation->findPath(start, end, path);
            const std::vector<Tile*> expected = PlainSearch(planet->tiles, start, end);
            EXPECT_EQ(found, !expected.empty()) << pair;
            // The whole sequence is compared and not just its cost, so findPath must settle ties
            // the same way. Small costs and free tiles produce many ties.
            EXPECT_EQ(Unstack(path), expected) << pair;
        }
    }
}

TEST_F(NavigationTest, OwnTileBlockedAndCutOffEnds) {
    Hexsphere* planet = NavigablePlanet(2);
    Tile* start = planet->tiles[0].Get();
    Tile* walledIn = planet->tiles[40].Get();
    // The tile in the middle stays navigable itself, so a failed search for it comes from the
    // closed ring and not from its own flag.
    for (const auto& n : walledIn->neighborTiles) n->navigable = false;
    Tile* blocked = walledIn->neighborTiles.front().Get();

    struct Case {
        const char* what;
        Tile* from;
        Tile* to;
        std::vector<Tile*> path;
    };
    const Case cases[] = {
        {"own tile", start, start, {start}},
        {"non-navigable end", start, blocked, {}},
        {"non-navigable start", blocked, start, {}},
        {"cut off", start, walledIn, {}},
        {"none", start, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Path path;
        // A leftover path must not survive a failed search, or a caller would walk or draw the old
        // one.
        path.push(start);  // replaced whatever the outcome
        EXPECT_EQ(navigation->findPath(c.from, c.to, path), !c.path.empty());
        EXPECT_EQ(Unstack(path), c.path);
    }
    // Reachability stops at the wall: everything but the walled-in tile and the wall itself.
    const std::vector<Tile*> reachable = navigation->DFS(start);
    EXPECT_EQ(reachable.front(), start);
    // With 162 tiles, a hexagon as the walled-in tile leaves 162 - 1 - 6 = 155. The sum also shows
    // that the wall cuts off nothing else.
    EXPECT_EQ(reachable.size(), planet->tiles.size() - 1 - walledIn->neighborTiles.size());
    EXPECT_EQ(std::find(reachable.begin(), reachable.end(), walledIn), reachable.end());
    // A tile visited twice would make the list longer than the set.
    EXPECT_EQ(std::unordered_set<Tile*>(reachable.begin(), reachable.end()).size(), reachable.size());

    // Neighbour lists changed after a search are followed by the next one.
    start->neighborTiles.back() = walledIn;
    Path path;
    // The link was added in one direction, from the start, which is enough for a path of two
    // tiles. A search that kept neighbour lists from an earlier call would still find no way in.
    ASSERT_TRUE(navigation->findPath(start, walledIn, path));
    EXPECT_EQ(Unstack(path), (std::vector<Tile*>{start, walledIn}));
}

TEST_F(NavigationTest, DrawnPathShowsTileCentresInOrderAndEmptiesTheStack) {
    Hexsphere* planet = NavigablePlanet(2);
    auto* line = engine::GameObject::Create("Path")->AddComponent<engine::LineRenderer>();
    // The line is switched off first, so finding it enabled later proves that drawing turned it
    // on.
    line->SetEnabled(false);
    navigation->pathRenderer = line;
    Path path;
    ASSERT_TRUE(navigation->findPath(planet->tiles[0].Get(), planet->tiles[100].Get(), path));
    // The tiles are copied out before drawing, since drawPath pops the stack until nothing is
    // left.
    const std::vector<Tile*> tiles = Unstack(path);
    navigation->drawPath(path);
    EXPECT_TRUE(path.empty());
    EXPECT_TRUE(line->Enabled());
    ASSERT_EQ(line->PositionCount(), static_cast<int>(tiles.size()));
    for (std::size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(line->GetPosition(static_cast<int>(i)), tiles[i]->center());

    // The drawing demo: the first tile is remembered, the second draws from it.
    line->SetPositionCount(0);
    planet->tiles[3]->pathfindingDrawDemo();
    EXPECT_EQ(Tile::selectedTile.Get(), planet->tiles[3].Get());
    EXPECT_EQ(line->PositionCount(), 0);
    planet->tiles[9]->pathfindingDrawDemo();
    // Drawing clears the remembered tile, so the next call would start a new pair instead of
    // continuing from this one.
    EXPECT_EQ(Tile::selectedTile.Get(), nullptr);
    EXPECT_GT(line->PositionCount(), 1);
}

class DemoTest : public NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        Hexsphere::planetInstances.clear();  // the demo asks the first planet of the run
        planet = NavigablePlanet(2);
        Step();  // the planet starts: it is the first planet of the run
        auto* go = engine::GameObject::Create("Unit");
        // Above tile 7, whose nearest neighbour cannot be walked on.
        planet->tiles[7]->neighborTiles.front()->navigable = false;
        // With the planet at the origin, scaling the face centre lifts the unit straight up, 10
        // percent above the tile. It has to come down to the surface by itself when it starts.
        go->transform()->SetPosition(planet->tiles[7]->FaceCenter() * 1.1f);
        unit = go->AddComponent<MobileUnit>();
        unit->parentPlanet = planet;
        unit->moveSpeed = 5;
        demo = engine::GameObject::Create("Demo")->AddComponent<NavigationDemo>();
        demo->Unit = unit;
        // The unit and the demo start in this frame, after their fields are set and after the
        // planet has been registered.
        Step();
    }
    void TearDown() override {
        // The list is static and outlives the test, so it is emptied before the base class tears
        // the objects down.
        Hexsphere::planetInstances.clear();
        NavigationTest::TearDown();
    }
    // Runs frames until the unit stands still (at most `limit`).
    int WalkToTheEnd(int limit = 500) {
        int frames = 0;
        // The limit ends the loop for a unit that never arrives. Callers must therefore check
        // moving afterwards and cannot take the return as arrival.
        while (unit->moving && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }
    Hexsphere* planet = nullptr;
    MobileUnit* unit = nullptr;
    NavigationDemo* demo = nullptr;
};

TEST_F(DemoTest, TheUnitStartsOnTheNearestNavigableTileAndWalksToTheClickedOne) {
    ASSERT_EQ(unit->currentTile.Get(), planet->tiles[7].Get());
    // Over a tile it cannot walk from, it takes the nearest one it can.
    auto* second = engine::GameObject::Create("Second")->AddComponent<MobileUnit>();
    second->parentPlanet = planet;
    Tile* blocked = planet->tiles[7]->neighborTiles.front().Get();
    second->transform()->SetPosition(blocked->FaceCenter());
    Step();
    ASSERT_TRUE(second->currentTile);
    // Being over the blocked tile is not enough: the unit must choose a tile that can be walked
    // on, and the nearest such tile borders the blocked one.
    EXPECT_TRUE(second->currentTile->navigable);
    EXPECT_TRUE(std::find_if(blocked->neighborTiles.begin(), blocked->neighborTiles.end(),
                             [&](const auto& n) { return n.Get() == second->currentTile.Get(); }) != blocked->neighborTiles.end());

    EXPECT_EQ(unit->transform()->Position(), planet->tiles[7]->FaceCenter());

    // The negated position points to the far side of the planet, which makes the walk long enough
    // to be interrupted by a second click.
    Tile* goal = TileToward(planet, -planet->tiles[7]->transform()->Position());
    goal->OnPointerDown();
    ASSERT_TRUE(unit->moving);
    // A click while walking is ignored.
    Tile* other = planet->tiles[8].Get();
    other->OnPointerDown();
    const int frames = WalkToTheEnd();
    EXPECT_FALSE(unit->moving);
    // More than ten frames show that the unit travels over time and does not jump to the goal.
    EXPECT_GT(frames, 10);
    // Ending here and not on tile 8 proves that the second click neither redirected the walk nor
    // was kept for later.
    EXPECT_EQ(unit->currentTile.Get(), goal);
    EXPECT_NEAR((unit->transform()->Position() - goal->FaceCenter()).Magnitude(), 0, 1e-4f);
    // Standing upright on the planet.
    EXPECT_GT(Vector3::Dot(unit->transform()->Up(), goal->FaceCenter().Normalized()), 0.99f);
}

TEST_F(DemoTest, ClicksOnTheOwnTileOrAnUnreachableOneLeaveTheUnitWhereItIs) {
    Tile* here = unit->currentTile.Get();
    Tile* blocked = planet->tiles[30].Get();
    blocked->navigable = false;
    // The two clicks fail in different ways: the own tile gives a path without a step, and the
    // blocked one gives no path at all.
    for (Tile* clicked : {here, blocked}) {
        clicked->OnPointerDown();
        // A few frames pass so that a walk begun by mistake would show in the position.
        Step(3);
        EXPECT_FALSE(unit->moving);
        EXPECT_EQ(unit->currentTile.Get(), here);
        EXPECT_EQ(unit->transform()->Position(), here->FaceCenter());
    }
}

TEST_F(DemoTest, HoverHighlightsTheTileAndShowsThePointerOnIt) {
    auto* pointerObject = engine::GameObject::Create("Pointer");
    auto* pointer = pointerObject->AddComponent<Pointer>();
    auto* marker = engine::GameObject::Create("Marker");
    pointer->ptr = marker->transform();
    pointer->ptrRenderer = marker->AddComponent<engine::SpriteRenderer>();
    auto* input = engine::GameObject::Create("Mouse")->AddComponent<TilePointerInput>();

    // The camera looks at the planet's centre through the middle of the screen.
    Tile* facing = planet->tiles[20].Get();
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    // The camera stands on the line from the centre through the tile, at four times its distance.
    // Looking back at the centre puts that tile in the middle of the view.
    camera->transform()->SetPosition(facing->transform()->Position() * 4);
    camera->transform()->LookAt(Vector3::Zero());
    input->viewCamera = camera;
    Step();
    const Vector3 middle{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f, 0};
    // The lookup takes a screen position in pixels, so the middle is half of the width and height.
    EXPECT_EQ(input->TileAt(middle), facing);

    input->Point(facing, false);
    EXPECT_TRUE(pointer->showing);
    EXPECT_TRUE(pointer->ptrRenderer->Enabled());
    EXPECT_EQ(marker->transform()->Position(), facing->FaceCenter());
    EXPECT_GT(Vector3::Dot(marker->transform()->Up(), facing->transform()->Up()), 0.999f);
    // The highlight swaps the renderer's shared material and leaves TileMaterial alone, which
    // keeps the tile's own material at hand for when the pointer leaves.
    EXPECT_NE(facing->tileRenderer->SharedMaterial(), facing->TileMaterial.Get());

    Tile* next = facing->neighborTiles.front().Get();
    // Moving straight from one tile to the next must restore the first and highlight the second in
    // a single call, without an empty step between them.
    input->Point(next, true);
    EXPECT_EQ(facing->tileRenderer->SharedMaterial(), facing->TileMaterial.Get());
    EXPECT_NE(next->tileRenderer->SharedMaterial(), next->TileMaterial.Get());
    EXPECT_TRUE(unit->moving);  // the press clicked the tile

    // Null means that nothing lies under the pointer: the marker is hidden and the last tile gets
    // its own material back.
    input->Point(nullptr, false);
    EXPECT_FALSE(pointer->showing);
    EXPECT_FALSE(pointer->ptrRenderer->Enabled());
    EXPECT_EQ(next->tileRenderer->SharedMaterial(), next->TileMaterial.Get());
}

}  // namespace
}  // namespace hexspheretest
