/*
 * Feeds JSON text to RemoteDocument::Parse for several record types and checks the record that
 * comes back together with the warnings logged on the way. Parse hands back the filled record as
 * root, and hasArray says whether the document's main array was there. Faults inside a readable
 * document do not reject it: the affected fields keep their defaults, and one warning per kind of
 * fault gives the count and the path of the first. Text that cannot be read as a whole leaves
 * hasArray false. A LogCapture has to exist before the call whose warnings it checks, and the name
 * passed to Parse turns up in those warnings.
 */
#include "core/remote/RemoteDocument.h"

#include "core/remote/DisabledGangData.h"
#include "core/remote/EnvironmentSequence.h"
#include "core/remote/LoopDropRemotes.h"
#include "core/remote/ManualLevels.h"
#include "core/remote/PlanetData.h"
#include "core/remote/RandomLevels.h"
#include "core/remote/RefineryRemotes.h"
#include "core/remote/RemoteLevels.h"
#include "core/remote/RemotePawns.h"
#include "core/remote/RemoteToolStats.h"
#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <string>
#include <cstddef>

namespace {

using engine::LogCapture;
using engine::LogType;

TEST(RemoteDocumentTest, OverrideTextWinsUnlessEmpty) {
    // Text returns a reference to one of its arguments, which the address comparison below proves.
    // The remote text therefore has to be a named string that outlives the result.
    const std::string remote = "remote";
    EXPECT_EQ(&RemoteDocument::Text("", remote), &remote);
    EXPECT_EQ(RemoteDocument::Text(" ", remote), " ");  // one blank is an override
    EXPECT_EQ(RemoteDocument::Text("{}", remote), "{}");
}

TEST(RemoteDocumentTest, DefaultTextHasNoArrayAndBadTextCountsAsNoEntries) {
    {
        LogCapture log;
        // An empty object is valid and means that nothing was delivered, so hasArray is false
        // without a warning.
        const auto parsed = RemoteDocument::Parse<RemoteLevels>("{}", "progressionRemoteLevels");
        EXPECT_FALSE(parsed.hasArray);
        EXPECT_TRUE(parsed.root.remoteLevels.empty());
        EXPECT_TRUE(log.Entries().empty());
    }
    // The root must be an object: null, an array and a plain string are refused just like broken
    // or blank text. The warning is what separates these from the silent default text above.
    for (const char* bad : {"", "   ", "null", "not json", "[]", "{\"remoteLevels\":[", "\"text\""}) {
        LogCapture log;
        const auto parsed = RemoteDocument::Parse<RemoteLevels>(bad, "progressionRemoteLevels");
        EXPECT_FALSE(parsed.hasArray) << bad;
        EXPECT_TRUE(log.Contains("Remote progressionRemoteLevels could not be read", LogType::Warning)) << bad;
    }
    {
        LogCapture log;
        // The document is readable here and just the member has the wrong type, so the warning
        // names that member instead of calling the whole text unreadable.
        const auto parsed = RemoteDocument::Parse<RemoteLevels>(R"({"remoteLevels": {"k": "A"}})", "levels");
        EXPECT_FALSE(parsed.hasArray);
        EXPECT_TRUE(log.Contains("Remote levels: remoteLevels has a value of the wrong type", LogType::Warning));
    }
    {
        const auto parsed = RemoteDocument::Parse<RemoteLevels>(R"({"remoteLevels": []})", "levels");
        EXPECT_TRUE(parsed.hasArray);  // present and empty: the level manager tells the two apart
    }
}

TEST(RemoteDocumentTest, UnknownKeysAndWrongTypesAreSkippedAndCountedInOneLineEach) {
    LogCapture log;
    // Two keys are unknown, x in the first refinery and extra at the root. Two values have the
    // wrong type, the text "2" and the fraction 3.5, both given for whole amounts. The paths in
    // the warnings belong to the one that comes first in the text.
    const auto parsed = RemoteDocument::Parse<RefineryRemotes>(
        R"({"remoteRefineries": [{"k": "Wood", "x": 1, "t": [
              {"pk": "Plank", "c": "2", "r": [{"k": "Wood", "c": 3.5}, {"k": "Rock", "c": 4}], "ssm": 0.5}]}],
            "extra": true})",
        "remoteRefineries");
    ASSERT_TRUE(parsed.hasArray);
    ASSERT_EQ(parsed.root.remoteRefineries.size(), 1u);
    const RemoteRefineryTier& tier = parsed.root.remoteRefineries[0].t.at(0);
    EXPECT_EQ(tier.ProductKey(), "Plank");
    EXPECT_EQ(tier.Amount(), 0);  // a number in a string is not a number
    ASSERT_EQ(tier.Requirements().size(), 2u);
    // A fraction is not cut to 3; the amount stays 0, while the neighbouring entry with 4 is read
    // normally.
    EXPECT_EQ(tier.Requirements()[0].Amount(), 0);
    EXPECT_EQ(tier.Requirements()[1].Amount(), 4);
    EXPECT_EQ(tier.AdProduct().Key(), "");  // missing ad: empty key, amount 0
    EXPECT_FLOAT_EQ(tier.SmartSystemMultiplier(), 0.5f);
    EXPECT_TRUE(log.Contains("Remote remoteRefineries: 2 unknown keys skipped, the first remoteRefineries[0].x", LogType::Warning));
    EXPECT_TRUE(log.Contains("Remote remoteRefineries: 2 values of the wrong type are not used, the first remoteRefineries[0].t[0].c",
                             LogType::Warning));
    // Two entries in total: one line per kind of fault, and the missing ad is not reported at all.
    EXPECT_EQ(log.Entries().size(), 2u);
}

TEST(RemoteDocumentTest, RepeatedMemberKeepsItsFirstValueAtEveryDepth) {
    LogCapture log;
    // The three repeats are the second k, the second n and the second manualLevels. What a
    // repeated member contains is skipped unchecked: the object given for the number n adds no
    // type warning, and its inner deep adds no unknown key.
    const auto parsed = RemoteDocument::Parse<ManualLevels>(
        R"({"manualLevels": [{"k": "A", "n": 1, "k": "B", "n": {"deep": [1, {"k": 2}]}}],
            "manualLevels": [{"k": "C", "n": 3}]})",
        "progressionManualLevels");
    ASSERT_EQ(parsed.root.manualLevels.size(), 1u);
    EXPECT_EQ(parsed.root.manualLevels[0].k, "A");
    EXPECT_EQ(parsed.root.manualLevels[0].n, 1);
    EXPECT_TRUE(log.Contains("3 keys are repeated, the first manualLevels[0].k; the first value of each is kept", LogType::Warning));
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(RemoteDocumentTest, NestedStatsArePresentOnlyWhenGivenAsAnObject) {
    LogCapture log;
    // The three wrong types are the text for hb in A, the number for d in D and the array for d in
    // E. The missing d of B and the null of C leave the stats absent without being counted.
    const auto parsed = RemoteDocument::Parse<RemoteToolStats>(
        R"({"remoteToolStatsData":[{"k":"A","d":{"d0":2,"hb":"x"}},{"k":"B"},{"k":"C","d":null},{"k":"D","d":5},
                                   {"k":"E","d":[1]}]})",
        "remoteToolStatsData");
    const auto& entries = parsed.root.RemoteToolStatsData();
    ASSERT_EQ(entries.size(), 5u);
    ASSERT_NE(entries[0].ToolStats(), nullptr);
    EXPECT_EQ(entries[0].ToolStats()->d0, 2);
    // One bad field does not discard its object: d0 keeps 2 and hb falls back to 0.
    EXPECT_EQ(entries[0].ToolStats()->hb, 0);
    // The pointer is null for B to E, so code that reads the stats has to test it first.
    for (std::size_t i = 1; i < entries.size(); ++i) EXPECT_EQ(entries[i].ToolStats(), nullptr) << i;
    EXPECT_TRUE(log.Contains("3 values of the wrong type are not used, the first remoteToolStatsData[0].d.hb", LogType::Warning));
    EXPECT_EQ(log.Entries().size(), 1u);

    const auto pawns = RemoteDocument::Parse<RemotePawns>(
        R"({"remotePawnsData":[{"n":"Troll","t":"Axe;Sword","d":{"h0":5,"h1":9,"hrr":1,"hrd":2,"hbd":3}}, null, 7]})",
        "remotePawnsData");
    // Elements that cannot be read still take their place, so the indexes match those in the
    // document.
    ASSERT_EQ(pawns.root.RemotePawnDatas().size(), 3u);  // null and ill-typed elements stay default ones
    const ::PawnHealthData* health = pawns.root.RemotePawnDatas()[0].PawnHealthData();
    ASSERT_NE(health, nullptr);
    // The two separate numbers h0 and h1 become the ends of a single range, 5 to 9.
    EXPECT_EQ(health->HealthRange(), RangeF(5, 9));
    EXPECT_EQ(health->HealthBarDisappearDelay(), 3);
    EXPECT_EQ(pawns.root.RemotePawnDatas()[1].PawnName(), "");
    EXPECT_EQ(pawns.root.RemotePawnDatas()[2].PawnHealthData(), nullptr);
}

// One document of each layout read whole, as the server would send it.
TEST(RemoteDocumentTest, EachDocumentLayoutReadsItsShortKeys) {
    // One capture spans all the documents below, and the last check requires it to be empty. A
    // renamed key or a changed type in a record would therefore fail there even if no field check
    // noticed it.
    LogCapture log;
    const auto random = RemoteDocument::Parse<RandomLevels>(R"({"randomLevels":[{"k":"A;B","r":3}]})", "r");
    ASSERT_EQ(random.root.randomLevels.size(), 1u);
    EXPECT_EQ(random.root.randomLevels[0].k, "A;B");
    EXPECT_EQ(random.root.randomLevels[0].r, 3);

    const auto planet = RemoteDocument::Parse<PlanetData>(
        R"({"planetConstructionRequirements":[{"k":"L1","d":[{"i":4,"u":1,"s":["Wood,10","Rock,2;Coin,1"]}]}]})", "p");
    ASSERT_EQ(planet.root.planetConstructionRequirements.size(), 1u);
    const LevelConstructionsRemoteData& level = planet.root.planetConstructionRequirements[0];
    EXPECT_EQ(level.Key(), "L1");
    ASSERT_EQ(level.ConstructionsRemoteData().size(), 1u);
    EXPECT_EQ(level.ConstructionsRemoteData()[0].ElementID(), 4);
    EXPECT_EQ(level.ConstructionsRemoteData()[0].InitiallyUnlockedStage(), 1);
    // The two strings are two stages. The second holds two amounts split by a semicolon, which
    // does not make it a third stage.
    EXPECT_EQ(level.ConstructionsRemoteData()[0].ConstructionStages().size(), 2u);

    const auto gangs = RemoteDocument::Parse<DisabledGangData>(R"({"remoteDisabledGangs":[{"k":"L1","g":"2;4"}]})", "g");
    ASSERT_EQ(gangs.root.RemoteDisabledGangs().size(), 1u);
    // The list remains plain text in the record; reading the document does not split it into
    // numbers.
    EXPECT_EQ(gangs.root.RemoteDisabledGangs()[0].DisabledGangs(), "2;4");

    const auto loot = RemoteDocument::Parse<LoopDropRemotes>(R"({"remotePawnLootDrops":[{"n":"Troll","l":["Coin,3"]}]})", "l");
    ASSERT_EQ(loot.root.RemotePawnLootDrops().size(), 1u);
    EXPECT_EQ(loot.root.RemotePawnLootDrops()[0].PawnName(), "Troll");
    EXPECT_EQ(loot.root.RemotePawnLootDrops()[0].LootDrops().at(0), "Coin,3");

    const auto environments =
        RemoteDocument::Parse<EnvironmentSequence>(R"({"environmentSequence":[{"l":2,"k":"Snow"}]})", "e");
    ASSERT_EQ(environments.root.environmentSequence.size(), 1u);
    EXPECT_EQ(environments.root.environmentSequence[0].l, 2);
    EXPECT_EQ(environments.root.environmentSequence[0].k, "Snow");

    const auto refineries = RemoteDocument::Parse<RefineryRemotes>(
        R"({"remoteRefineries":[{"k":"Saw","t":[{"pk":"Plank","c":2,"r":[{"k":"Wood","c":5}],"ad":{"k":"Plank","c":4},"ssm":0.6}]}]})",
        "f");
    // at() throws on an empty list, so a document that was not read fails the test instead of
    // reading past the end.
    const RemoteRefineryTier& tier = refineries.root.RemoteRefineries().at(0).RemoteRefineryTiers().at(0);
    EXPECT_EQ(tier.AdProduct().Key(), "Plank");
    EXPECT_EQ(tier.AdProduct().Amount(), 4);
    EXPECT_TRUE(log.Entries().empty());
}

// Arrays nested `levels` deep.
std::string Nested(int levels) { return std::string(static_cast<std::size_t>(levels), '[') + std::string(static_cast<std::size_t>(levels), ']'); }

TEST(RemoteDocumentTest, TooDeepOrTrailingTextMakesTheDocumentInvalid) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;  // empty: the document is read
    };
    // The root object takes one level itself. With the limit of 256 that the messages give, 255
    // nested arrays inside it are just allowed and 256 are one too many.
    const std::string deepest = Nested(RemoteJson::MAX_DEPTH - 1);  // inside the root object
    // The deep values mostly sit under the unknown key x, which shows that the limit also holds
    // for values that are skipped. The NUL bytes are appended to a std::string as characters,
    // because a string built from a plain literal would end at the first NUL and lose the rest.
    const Case cases[] = {
        {"as deep as allowed", R"({"remoteLevels":[],"x":)" + deepest + "}", ""},
        {"one level deeper", R"({"remoteLevels":[],"x":)" + Nested(RemoteJson::MAX_DEPTH) + "}", "nested deeper than 256 levels"},
        {"far deeper", R"({"remoteLevels":)" + Nested(60000) + "}", "nested deeper than 256 levels"},
        {"white space after", "{\"remoteLevels\":[]} \r\n\t", ""},
        {"text after a NUL byte", std::string(R"({"remoteLevels":[]})") + '\0' + "{garbage", "NUL byte"},
        {"a trailing NUL byte", std::string(R"({"remoteLevels":[]})") + '\0', "NUL byte"},
        {"a second value", R"({"remoteLevels":[]}{})", "syntax error"},
        {"a word after", R"({"remoteLevels":[]} x)", "syntax error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const auto parsed = RemoteDocument::Parse<RemoteLevels>(c.text, "progressionRemoteLevels");
        // An empty error text stands for a document that must be read, so the same comparison
        // gives the expected result for good and bad cases.
        EXPECT_EQ(parsed.hasArray, *c.error == '\0');
        if (*c.error) {
            EXPECT_TRUE(log.Contains("Remote progressionRemoteLevels could not be read", LogType::Warning));
            EXPECT_TRUE(log.Contains(c.error, LogType::Warning));
        }
        // The tree reader used for the settings refuses the same texts.
        engine::Json tree;
        EXPECT_EQ(static_cast<bool>(RemoteJson::Parse(c.text, tree, "test")), *c.error == '\0');
    }
}

TEST(RemoteDocumentTest, ManyUnknownAndRepeatedNamesAreCountedInOneLineEach) {
    // Many distinct names the record lacks, each given twice, beside the array.
    constexpr int NAMES = 25000;
    // The z pair comes before the many names, so both warnings have to name remoteLevels[0].z as
    // the first.
    std::string text = R"({"remoteLevels":[{"k":"A","z":1,"z":2}])";
    // The second pass starts after the first has finished, so a name and its repeat lie 25000
    // names apart. Searching a plain list for each name would take about 600 million comparisons
    // here.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < NAMES; ++i) text += ",\"u" + std::to_string(i) + "\":0";
    text += "}";
    LogCapture log;

    const auto parsed = RemoteDocument::Parse<RemoteLevels>(text, "progressionRemoteLevels");

    ASSERT_TRUE(parsed.hasArray);
    ASSERT_EQ(parsed.root.remoteLevels.size(), 1u);
    EXPECT_EQ(parsed.root.remoteLevels[0].k, "A");
    // The 25000 names and z make 25001. The first appearance of a name counts as unknown and the
    // second as repeated, not as unknown again.
    EXPECT_TRUE(log.Contains("Remote progressionRemoteLevels: 25001 unknown keys skipped, the first remoteLevels[0].z", LogType::Warning));
    EXPECT_TRUE(log.Contains("Remote progressionRemoteLevels: 25001 keys are repeated, the first remoteLevels[0].z", LogType::Warning));
    EXPECT_EQ(log.Entries().size(), 2u);
}

}  // namespace
