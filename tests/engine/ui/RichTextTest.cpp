/*
 * Checks how marked-up text is split into runs of text, sprites and line breaks, and how a Text
 * label keeps its parsed result up to date. The parser tests go from a string to runs, which
 * Describe() flattens into one comparable line. The label test changes text, colour, size and
 * registered sheets in turn and reads Parsed() after each change. Sprites are looked up by sheet
 * name in the shared SpriteSheetRegistry, so the fixture registers its sheets before any parsing.
 */
#include "engine/math/MathExpect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteSheetRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

#include <memory>
#include <string>
#include <vector>

using engine::Color;
using engine::RichText;
using engine::RichTextRun;
using engine::RichTextRunType;
using engine::SpriteSheet;
using engine::SpriteSheetRegistry;
using engine::Text;
using mathtest::Near;

namespace {

class RichTextTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        wood = std::make_unique<SpriteSheet>("Wood");
        wood->Add(MakeSprite("wood", 64, 64));
        stone = std::make_unique<SpriteSheet>("Stone");
        stone->Add(MakeSprite("stone", 64, 64));
        // Indices follow the order of adding, so stone is 0 and stone_big is 1.
        stone->Add(MakeSprite("stone_big", 128, 128));
        SpriteSheetRegistry::Register(wood.get());
        SpriteSheetRegistry::Register(stone.get());
    }

    // Runs written compactly: text in quotes with its size, [sheet:index] for sprites, | for breaks.
    static std::string Describe(const RichText& rt) {
        // Sizes are cut to whole numbers, and a space separates the runs, so spaces belonging to
        // the text show up inside the quotes.
        std::string out;
        for (const RichTextRun& run : rt.Runs()) {
            if (!out.empty()) out += ' ';
            switch (run.type) {
                case RichTextRunType::Text:
                    out += "\"" + std::string(rt.TextOf(run)) + "\"@" + std::to_string(static_cast<int>(run.fontSize));
                    break;
                case RichTextRunType::Sprite: {
                    // A sprite run holds only an index into Sprites(); the sheet name and the
                    // sprite's index are kept there.
                    const auto& s = rt.Sprites()[static_cast<std::size_t>(run.sprite)];
                    out += "[" + std::string(rt.SheetNameOf(s)) + ":" + std::to_string(s.index) + "]@" +
                           std::to_string(static_cast<int>(run.fontSize));
                    break;
                }
                case RichTextRunType::LineBreak: out += "|"; break;
            }
        }
        return out;
    }

    std::unique_ptr<SpriteSheet> wood, stone;
};

TEST_F(RichTextTest, TagsSplitTheTextIntoRunsAndSpriteReferences) {
    struct Case {
        const char* text;
        const char* runs;
    };
    // Sizes nest like a stack. From a base of 40, 50% gives 20, the inner tag sets 30, and its
    // closing tag returns to 20. A sprite tag without an index means index 0. Closing tags with
    // nothing to close are dropped, while opening tags that are not understood remain and join the
    // surrounding text in one run.
    const Case cases[] = {
        {"12<sprite=\"Wood\" index=0>", "\"12\"@40 [Wood:0]@40"},
        {"1.5K <sprite=\"Wood\" index=0> 3 <sprite=\"Stone\" index=1><br>2<sprite='Stone'>",
         "\"1.5K \"@40 [Wood:0]@40 \" 3 \"@40 [Stone:1]@40 | \"2\"@40 [Stone:0]@40"},
        {"<size=20>small</size> big <size=50%>half<size=30>in</size>back</size>",
         "\"small\"@20 \" big \"@40 \"half\"@20 \"in\"@30 \"back\"@20"},
        {"<SIZE=150%>x<sprite=Wood index=0></size>", "\"x\"@60 [Wood:0]@60"},
        {"a\nb<br>c<BR/>", "\"a\"@40 | \"b\"@40 | \"c\"@40 |"},
        // Tags not understood stay in the text as written.
        {"<b>bold</b> <size=big>x</size> a < b > c <sprite=3>", "\"<b>bold</b> <size=big>x a < b > c <sprite=3>\"@40"},
        {"<sprite=\"Wood\" index=x>!", "\"<sprite=\"Wood\" index=x>!\"@40"},
        {"</size></color>plain", "\"plain\"@40"},
        {"unclosed <size=10", "\"unclosed <size=10\"@40"},
    };
    // One object is assigned again for each case, so runs left over from an earlier text would
    // show up.
    RichText rt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        rt.Assign(c.text, 40, Color::White());
        EXPECT_EQ(Describe(rt), c.runs);
    }

    // A reference that cannot be resolved still keeps its entry and its run, so later entries do
    // not shift. With no text in between, the second sprite is also run 1.
    rt.Assign("<sprite=\"Stone\" index=1><sprite=\"Missing\" index=0><sprite=\"Wood\" index=5>", 40, Color::White());
    ASSERT_EQ(rt.Sprites().size(), 3u);
    EXPECT_EQ(rt.Sprites()[0].sprite.Get(), stone->Get(1));
    EXPECT_FALSE(rt.Sprites()[1].sprite);  // no such sheet
    EXPECT_FALSE(rt.Sprites()[2].sprite);  // no such index
    EXPECT_EQ(rt.Sprites()[1].run, 1);
}

TEST_F(RichTextTest, ColoursNestAndPlainTextDropsTheTags) {
    const RichText rt = RichText::Parse(
        "<color=#FF000080>red <color=yellow>y</color> <color=#0f0>g</color></color>w<color=\"blue\">b", 30,
        Color::White());
    const auto& runs = rt.Runs();
    // Each colour change starts a new run: "red ", "y", " ", "g", "w" and "b". The lone space
    // between the inner tags is a run of its own in the outer colour.
    ASSERT_EQ(runs.size(), 6u);
    // The last two hex digits are the alpha: 80 is 128 of 255. The colours given without them come
    // out opaque.
    EXPECT_TRUE(Near(runs[0].color, {1, 0, 0, 128.0f / 255.0f}));
    EXPECT_TRUE(Near(runs[1].color, {1, 1, 0, 1}));
    EXPECT_TRUE(Near(runs[2].color, {1, 0, 0, 128.0f / 255.0f}));  // back to the outer colour
    EXPECT_TRUE(Near(runs[3].color, {0, 1, 0, 1}));
    EXPECT_TRUE(Near(runs[4].color, Color::White()));
    // The last colour tag is never closed, so it holds to the end of the text.
    EXPECT_TRUE(Near(runs[5].color, {0, 0, 1, 1}));
    EXPECT_EQ(rt.PlainText(), "red y gwb");
    // A tag and a newline both break the line, so two breaks make three lines.
    EXPECT_EQ(RichText::Parse("a<br>b\nc", 30, Color::White()).LineCount(), 3);

    // Without rich text, tags are text; newlines still break lines.
    const RichText raw = RichText::Parse("<size=5>x</size>\ny", 30, Color::White(), false);
    EXPECT_EQ(raw.PlainText(), "<size=5>x</size>\ny");
    EXPECT_EQ(raw.Sprites().size(), 0u);
}

// No refresh is requested between a change and the next Parsed(), so the label has to notice by
// itself that its inputs or the registry have changed.
TEST_F(RichTextTest, ALabelParsesAgainWhenItsInputsOrTheSheetsChange) {
    auto* label = engine::RectTransform::Create("Label")->gameObject()->AddComponent<Text>();
    label->fontSize = 48;
    label->SetText("5<sprite=\"Gold\" index=0>");
    ASSERT_EQ(label->Parsed().Sprites().size(), 1u);
    EXPECT_FALSE(label->Parsed().Sprites()[0].sprite);

    // The sheet is loaded later: the label's icon resolves.
    SpriteSheet gold("Gold");
    gold.Add(MakeSprite("gold", 32, 32));
    SpriteSheetRegistry::Register(&gold);
    EXPECT_EQ(label->Parsed().Sprites()[0].sprite.Get(), gold.Get(0));
    // The sheet itself still exists here; losing its registration is enough for the icon to read
    // as missing.
    SpriteSheetRegistry::Unregister("Gold");
    EXPECT_FALSE(label->Parsed().Sprites()[0].sprite);

    label->color = Color::Red();
    EXPECT_TRUE(Near(label->Parsed().Runs()[0].color, Color::Red()));
    label->fontSize = 24;
    EXPECT_FLOAT_EQ(label->Parsed().Runs()[0].fontSize, 24);
    label->SetText("<size=50%>6</size>");
    EXPECT_EQ(label->Parsed().PlainText(), "6");
    // The percentage is taken from the label's current size: half of 24.
    EXPECT_FLOAT_EQ(label->Parsed().Runs()[0].fontSize, 12);

    // A sheet may hold sprites owned elsewhere: once freed they read as missing.
    auto loaded = MakeSprite("silver", 32, 32);
    SpriteSheet silver("Silver");
    // Passes a plain pointer, so the sprite stays owned by the test, unlike the gold one that was
    // handed over to its sheet.
    silver.Add(loaded.get());
    SpriteSheetRegistry::Register(&silver);
    label->SetText("<sprite=\"Silver\" index=0>");
    EXPECT_EQ(label->Parsed().Sprites()[0].sprite.Get(), loaded.get());
    // Neither the text nor the registry changes here. Freeing the sprite alone must empty both the
    // sheet's slot and the label's reference.
    loaded.reset();
    EXPECT_EQ(silver.Get(0), nullptr);
    EXPECT_FALSE(label->Parsed().Sprites()[0].sprite);
}

}  // namespace
