// Start-up's reading of the remote tuning: parsing all twelve documents at a realistic size (20
// levels, 32 resources, 10 refineries of 10 tiers, with their pawns, loot, tools, armor and
// constructions) and running the catalogues' Initialize and Setup. The goal is under 5 ms in all.

#include "core/assets/AssetData.h"
#include "core/assets/LevelAssetsData.h"
#include "core/assets/LevelData.h"
#include "core/remote/DisabledGangData.h"
#include "core/remote/EnvironmentSequence.h"
#include "core/remote/LoopDropRemotes.h"
#include "core/remote/ManualLevels.h"
#include "core/remote/PlanetData.h"
#include "core/remote/RandomLevels.h"
#include "core/remote/RefineryRemotes.h"
#include "core/remote/RemoteArmorStats.h"
#include "core/remote/RemoteDocument.h"
#include "core/remote/RemoteDocumentOverrides.h"
#include "core/remote/RemoteLevels.h"
#include "core/remote/RemotePawns.h"
#include "core/remote/RemoteResources.h"
#include "core/remote/RemoteToolStats.h"
#include "core/remote/TesmonGameConfig.h"
#include "engine/core/Debug.h"
#include "world/pawns/NPCData.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds twelve JSON documents of tuning values once, then times parsing them and applying them to
// freshly made catalogues. Documents and catalogues share generated keys such as Level3 or Axe7,
// so the prefixes and counts in MakeDocuments and in the Catalogues constructor are kept equal.
// Each iteration makes and destroys its catalogues with the clock stopped; between those points it
// parses, initialises both catalogues, sets up one level and runs Setup. A log sink counts entries
// of a type other than Log, and a count above zero marks the run as an error.
constexpr int LEVELS = 20;
// Sizes the resource document and the catalogue's resources and products alike. Some keys below
// are written without a modulo, up to Resource11, so fewer than 12 would leave them naming
// nothing.
constexpr int RESOURCES = 32;
constexpr int REFINERIES = 10;
constexpr int TIERS = 10;
constexpr int PAWNS = 12;
constexpr int CONSTRUCTIONS_PER_LEVEL = 10;

std::string Name(const char* prefix, int i) { return prefix + std::to_string(i); }

// Fills the typed documents in memory and turns them into text with ToJson at the end, so the JSON
// comes from the same types that Parse is later given.
TesmonGameConfig MakeDocuments() {
    TesmonGameConfig config;
    RemoteLevels remoteLevels;
    ManualLevels manualLevels;
    PlanetData planet;
    DisabledGangData gangs;
    for (int l = 0; l < LEVELS; ++l) {
        // Twenty levels share six planets: Level7 goes to Planet1.
        remoteLevels.remoteLevels.push_back({Name("Level", l), Name("Planet", l % 6)});
        // The key counts from zero and the number beside it from one, so Level0 is paired with 1.
        manualLevels.manualLevels.push_back({Name("Level", l), l + 1});
        LevelConstructionsRemoteData level;
        level.k = Name("Level", l);
        for (int c = 0; c < CONSTRUCTIONS_PER_LEVEL; ++c) {
            ConstructionStagesRemoteData construction;
            construction.i = c;
            construction.u = c % 2;
            // Each of the three stages is one string of resource,amount pairs split by semicolons.
            // For s = 1 it reads Resource1,20;Resource6,25;Resource10,4.
            for (int s = 0; s < 3; ++s)
                construction.s.push_back(Name("Resource", s) + "," + std::to_string(10 * (s + 1)) + ";" +
                                         Name("Resource", s + 5) + ",25;" + Name("Resource", s + 9) + ",4");
            level.d.push_back(std::move(construction));
        }
        planet.planetConstructionRequirements.push_back(std::move(level));
        gangs.remoteDisabledGangs.push_back({Name("Level", l), "2;4;7"});
    }
    RandomLevels randomLevels;
    // These keys reach Level13, so LEVELS must be at least 14 for them to name generated levels.
    for (int g = 0; g < 5; ++g) randomLevels.randomLevels.push_back({"Level3;Level5;Level8;Level13", g + 1});

    RemoteResources resources;
    for (int r = 0; r < RESOURCES; ++r) {
        RemoteResourceLevels resource;
        resource.k = Name("Resource", r);
        for (int l = 0; l < LEVELS; ++l) {
            // The values shift with the level so that entries differ: l = 5 gives 1 and a first
            // range of 10.5 to 13.25.
            ResourceLevelData entry(l % 4, RangeF(5.5f + l, 8.25f + l), RangeF(10, 14.5f), RangeF(0.75f, 1.5f));
            entry.l = Name("Level", l);
            resource.l.push_back(std::move(entry));
        }
        resources.remoteResources.push_back(std::move(resource));
    }

    RefineryRemotes refineries;
    for (int f = 0; f < REFINERIES; ++f) {
        RemoteRefinery refinery;
        refinery.k = Name("Refinery", f);
        for (int t = 0; t < TIERS; ++t) {
            RemoteRefineryTier tier;
            tier.pk = Name("Product", (f + t) % RESOURCES);
            tier.c = 1 + t;
            // The modulo keeps the keys inside the generated resources. For f = 9 and t = 0 the
            // three are Resource9, Resource10 and Resource11, with 5 of each.
            for (int p = 0; p < 3; ++p) tier.r.push_back({Name("Resource", (f + p) % RESOURCES), 5 * (t + 1)});
            tier.ad = {Name("Product", f), 2 * (t + 1)};
            tier.ssm = 0.25f + 0.05f * t;
            refinery.t.push_back(std::move(tier));
        }
        refineries.remoteRefineries.push_back(std::move(refinery));
    }

    RemotePawns pawns;
    LoopDropRemotes loot;
    for (int p = 0; p < PAWNS; ++p) {
        pawns.remotePawnsData.push_back({Name("Pawn", p), "Axe1;Axe4", PawnHealthData(RangeF(20, 30), 2, 1, 3)});
        // The three strings hold two, one and three pairs, so lists of different lengths are read.
        loot.remotePawnLootDrops.push_back(
            {Name("Pawn", p), {"Product1,3;Product2,1", "Product4,2", "Product7,1;Product8,1;Product9,1"}});
    }

    RemoteToolStats tools;
    // The 15 here, the 10 helmets and the 5 environments below repeat the literal counts in the
    // Catalogues constructor; change them together.
    for (int t = 0; t < 15; ++t)
        tools.remoteToolStatsData.push_back(
            {Name("Axe", t), ToolStatsData(RangeF(0.4f, 0.5f), RangeF(0.2f), RangeF(1, 2), RangeF(1), RangeF(5), 10)});
    RemoteArmorStats armor;
    for (int a = 0; a < 10; ++a) armor.remoteArmorStatsData.push_back({Name("Helmet", a), ArmorStatsData(15)});
    EnvironmentSequence environments;
    for (int e = 0; e < 5; ++e) environments.environmentSequence.push_back({4, Name("Environment", e)});

    config.progressionRemoteLevels = engine::ToJson(remoteLevels);
    config.progressionManualLevels = engine::ToJson(manualLevels);
    config.progressionRandomLevels = engine::ToJson(randomLevels);
    config.planetConstructionRequirements = engine::ToJson(planet);
    config.remoteDisabledGangs = engine::ToJson(gangs);
    config.remoteResources = engine::ToJson(resources);
    config.remoteRefineries = engine::ToJson(refineries);
    config.remotePawnsData = engine::ToJson(pawns);
    config.remotePawnLootDrops = engine::ToJson(loot);
    config.remoteToolStatsData = engine::ToJson(tools);
    config.remoteArmorStatsData = engine::ToJson(armor);
    config.environmentSequence = engine::ToJson(environments);
    return config;
}

// The authored catalogues, made afresh for each start-up.
struct Catalogues {
    // Owns the made objects, while the catalogues' lists hold Refs built from their raw pointers.
    // Being declared first, it is destroyed last, after assets and levelAssets have gone.
    std::vector<std::unique_ptr<engine::Object>> owned;
    AssetData assets;
    LevelAssetsData levelAssets;

    // Creates an object, gives it to owned and adds a Ref to the list. The returned reference
    // stays valid when owned grows, because the vector moves its pointers and not the objects on
    // the heap.
    template <class T>
    T& Make(std::vector<engine::Ref<T>>& list) {
        auto item = std::make_unique<T>();
        T& made = *item;
        owned.push_back(std::move(item));
        list.emplace_back(&made);
        return made;
    }

    Catalogues() {
        for (int t = 0; t < 15; ++t) {
            ToolData& tool = Make(assets.tools);
            tool.key = Name("Axe", t);
            // Fifteen tools spread over types 1 to 3 and levels 0 to 4: Axe7 gets type 2 and level
            // 2.
            tool.type = static_cast<ToolType>(1 + t % 3);
            tool.level = t / 3;
        }
        for (int a = 0; a < 10; ++a) Make(assets.armors).key = Name("Helmet", a);
        for (int e = 0; e < 5; ++e) Make(assets.environments).key = Name("Environment", e);
        for (int r = 0; r < RESOURCES; ++r) {
            ResourceData& resource = Make(levelAssets.resources);
            resource.key = Name("Resource", r);
            resource.type = static_cast<ResourceType>(r);
            ProductData& product = Make(levelAssets.products);
            product.key = Name("Product", r);
            // Product and resource with the same index belong together. The address outlives this
            // pass because owned holds the resource.
            product.resourceData = &resource;
        }
        for (int f = 0; f < REFINERIES; ++f) Make(levelAssets.refineries).key = Name("Refinery", f);
        for (int p = 0; p < PAWNS; ++p) {
            // Sets pawnName where the other entries set key. The raw pointer is taken before the
            // move into owned, which leaves npc null.
            auto npc = std::make_unique<NPCData>();
            npc->pawnName = Name("Pawn", p);
            levelAssets.pawnsData.emplace_back(npc.get());
            owned.push_back(std::move(npc));
        }
    }
};

void BM_RemoteTuningAtStartUp(benchmark::State& state) {
    // Made once before the loop, so writing the JSON is not part of the measured time.
    const TesmonGameConfig config = MakeDocuments();
    const RemoteDocumentOverrides overrides;
    std::size_t bytes = 0;
    // Adds up the sizes of the string fields for the documentBytes counter. The if constexpr drops
    // fields of other types at compile time, so they need no size().
    engine::ForEachField<RemoteGameConfig>([&](const auto& field) {
        if constexpr (std::is_same_v<typename std::decay_t<decltype(field)>::MemberType, std::string>)
            bytes += field.Of(config).size();
    });
    int warnings = 0;
    // The sink refers to the local warnings, so the previous sink has to be put back before this
    // function returns.
    const auto previous = engine::Debug::SetSink([&](const engine::LogEntry& entry) {
        if (entry.type != engine::LogType::Log) ++warnings;
    });

    for (auto _ : state) {
        state.PauseTiming();
        // New catalogues for each pass, so no pass starts with values applied by an earlier one.
        auto catalogues = std::make_unique<Catalogues>();
        state.ResumeTiming();

        // The level manager's and environment manager's documents (every start of the game scene).
        const auto remoteLevels = RemoteDocument::Parse<RemoteLevels>(config.progressionRemoteLevels, "progressionRemoteLevels");
        const auto manualLevels = RemoteDocument::Parse<ManualLevels>(config.progressionManualLevels, "progressionManualLevels");
        const auto randomLevels = RemoteDocument::Parse<RandomLevels>(config.progressionRandomLevels, "progressionRandomLevels");
        const auto planet = RemoteDocument::Parse<PlanetData>(config.planetConstructionRequirements, "planetConstructionRequirements");
        const auto gangs = RemoteDocument::Parse<DisabledGangData>(config.remoteDisabledGangs, "remoteDisabledGangs");
        const auto environments = RemoteDocument::Parse<EnvironmentSequence>(config.environmentSequence, "environmentSequence");

        // The catalogues (the other six documents).
        catalogues->assets.Initialize(config, overrides);
        catalogues->levelAssets.Initialize(config, overrides);
        catalogues->assets.Setup();
        LevelData level;
        // Index 3 is used in all three documents, so the level, its constructions and its gangs
        // all belong to Level3. The pointer to constructions.d reaches into planet, which lives
        // until the end of the pass.
        const LevelConstructionsRemoteData& constructions = planet.root.planetConstructionRequirements[3];
        level.Initialize(3, LevelInfo(remoteLevels.root.remoteLevels[3]), LevelType::Manual, &constructions.d,
                         gangs.root.remoteDisabledGangs[3].g, catalogues->levelAssets);
        catalogues->levelAssets.Setup(level.Key(), catalogues->assets);
        // No later call reads these three documents, so they are handed to DoNotOptimize to keep
        // their parsing from being dropped.
        benchmark::DoNotOptimize(manualLevels.root.manualLevels.data());
        benchmark::DoNotOptimize(randomLevels.root.randomLevels.data());
        benchmark::DoNotOptimize(environments.root.environmentSequence.data());

        state.PauseTiming();
        // An explicit reset destroys the catalogues while the clock is stopped; left to the end of
        // the scope, it would be timed. The parsed documents and the level do end there, with the
        // clock running.
        catalogues.reset();
        state.ResumeTiming();
    }
    engine::Debug::SetSink(previous);
    state.counters["documentBytes"] = static_cast<double>(bytes);
    // A total over all iterations, errors included, and not an average per start-up.
    state.counters["warnings"] = warnings;
    if (warnings > 0) state.SkipWithError("the generated documents should read without warnings");
}
BENCHMARK(BM_RemoteTuningAtStartUp)->Unit(benchmark::kMillisecond);

}  // namespace

