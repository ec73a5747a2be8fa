/*
 * Draws the icons, UI sprites and particle pictures by layering filled shapes on a transparent
 * Image, and hands the PNG bytes to a ContentOutput. WriteIcons is the entry point: it passes a
 * drawing function to one of three writers, which makes the blank picture, runs the function at
 * once, writes the file and then lists its address. Fills blend over what is already there, so the
 * order of calls in a drawing decides what covers what. Coordinates are pixels with y pointing
 * down.
 */
#include "Icons.h"

#include "Image.h"
#include "MeshBuilder.h"
#include "Resources.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace content {

namespace {

// The icon drawings use absolute pixels for this side, with 64 as the middle, so a new value here
// would resize the canvas but not the shapes on it.
constexpr int ICON = 128;
const Color INK = Rgb(40, 30, 30);
const Color WHITE = Rgb(255, 255, 255);

// Paints a dark silhouette first, then a smaller one in the resource's colour, then highlights, so
// that the uncovered dark part reads as a rim. The upper layer may be shifted up to make the rim
// heavier below: the coin's dark disc spans y 16 to 112 and its face 18 to 106, which leaves 2
// pixels on top and 6 underneath. A shape without a case leaves the picture transparent.
void ResourceIcon(Image& img, const ResourceLook& look) {
    const Color c = look.color;
    const Color dark = Shade(c, -0.3f), light = Shade(c, 0.3f);
    switch (look.shape) {
        case ResourceShape::Log:
            img.Fill(RoundedBox(64, 64, 46, 24, 22), dark);
            img.Fill(RoundedBox(64, 60, 44, 20, 20), c);
            img.Fill(Circle(96, 62, 18), light);
            img.Fill(Ring(96, 62, 9, 3), dark);
            break;
        case ResourceShape::Stone:
            img.Fill(Polygon({{24, 86}, {34, 44}, {62, 26}, {96, 38}, {108, 76}, {86, 100}, {44, 102}}), dark);
            img.Fill(Polygon({{30, 80}, {38, 46}, {62, 32}, {92, 42}, {100, 74}, {82, 92}, {46, 94}}), c);
            img.Fill(Polygon({{46, 50}, {62, 40}, {78, 48}, {62, 60}}), light);
            break;
        case ResourceShape::Gem:
            img.Fill(Polygon({{64, 14}, {104, 50}, {64, 114}, {24, 50}}), dark);
            img.Fill(Polygon({{64, 22}, {96, 50}, {64, 104}, {32, 50}}), c);
            img.Fill(Polygon({{64, 22}, {80, 50}, {64, 60}, {48, 50}}), light);
            break;
        case ResourceShape::Bar:
            img.Fill(Polygon({{18, 84}, {36, 44}, {110, 44}, {92, 84}}), dark);
            img.Fill(Polygon({{24, 80}, {40, 48}, {104, 48}, {88, 80}}), c);
            img.Fill(Polygon({{40, 48}, {104, 48}, {98, 58}, {36, 58}}), light);
            break;
        case ResourceShape::Coin:
            img.Fill(Circle(64, 64, 48), dark);
            img.Fill(Circle(64, 62, 44), c);
            img.Fill(Ring(64, 62, 32, 5), light);
            img.Fill(Star(64, 62, 18, 5, 0.45f, 0), light);
            break;
        case ResourceShape::Drop:
            img.Fill(Union(Circle(64, 76, 34), Polygon({{64, 12}, {94, 66}, {34, 66}})), dark);
            img.Fill(Union(Circle(64, 76, 30), Polygon({{64, 20}, {90, 68}, {38, 68}})), c);
            img.Fill(Circle(52, 76, 9), light);
            break;
        case ResourceShape::Ball:
            img.Fill(Circle(64, 66, 44), dark);
            img.Fill(Circle(64, 63, 40), c);
            img.Fill(Circle(50, 50, 12), light);
            break;
        case ResourceShape::Figure:
            img.Fill(RoundedBox(64, 88, 30, 26, 12), dark);
            img.Fill(RoundedBox(64, 86, 26, 22, 10), c);
            img.Fill(Circle(64, 42, 24), Rgb(240, 200, 160));
            img.Fill(Circle(56, 40, 3.5f), INK);
            img.Fill(Circle(72, 40, 3.5f), INK);
            break;
    }
}

// Read with two different offsets: ToolIcon takes level - 1, so tools run from 1 to 5, while
// ArmorIcon takes level itself, so armor of level 1 starts at the second colour. A level past the
// end would read outside the array.
const Color LEVEL_COLORS[] = {Rgb(160, 120, 80), Rgb(150, 150, 160), Rgb(190, 195, 205), Rgb(240, 195, 60), Rgb(90, 200, 240)};

void ToolIcon(Image& img, const std::string& kind, int level) {
    const Color head = LEVEL_COLORS[level - 1];
    const Color handle = Rgb(140, 95, 55);
    if (kind == "Sword") {
        img.Fill(Capsule(34, 94, 96, 32, 9), Shade(head, -0.35f));
        img.Fill(Capsule(36, 92, 94, 34, 6), head);
        // The guard runs at a right angle to the blade, (18, 18) against (62, -62), and is painted
        // after it to cover the blade's lower end.
        img.Fill(Capsule(26, 84, 44, 102, 6), Shade(head, -0.4f));
        img.Fill(Capsule(20, 108, 32, 96, 6), handle);
    } else {
        img.Fill(Capsule(30, 104, 90, 28, 7), Shade(handle, -0.3f));
        img.Fill(Capsule(30, 104, 90, 28, 5), handle);
        if (kind == "Axe") {
            img.Fill(Polygon({{74, 20}, {110, 30}, {104, 70}, {70, 52}}), Shade(head, -0.35f));
            img.Fill(Polygon({{78, 26}, {104, 34}, {100, 62}, {74, 48}}), head);
        } else {
            img.Fill(Capsule(48, 22, 112, 52, 8), Shade(head, -0.35f));
            img.Fill(Capsule(50, 24, 110, 50, 5), head);
        }
    }
    // One star per level from x = 20 in steps of 14, so level 5 ends at x = 76. The row comes last
    // because that star overlaps the axe head, whose corner is at (74, 20).
    for (int i = 0; i < level; ++i) img.Fill(Star(20 + 14.0f * static_cast<float>(i), 18, 7, 5, 0.45f, 0), Rgb(255, 220, 60));
}

void ArmorIcon(Image& img, const std::string& kind, int level) {
    const Color c = LEVEL_COLORS[level];
    if (kind == "Helmet") {
        img.Fill(Union(Circle(64, 70, 40), RoundedBox(64, 90, 44, 14, 6)), Shade(c, -0.35f));
        img.Fill(Union(Circle(64, 68, 36), RoundedBox(64, 88, 40, 10, 5)), c);
        img.Fill(RoundedBox(64, 76, 26, 6, 3), INK);
    } else {
        // The outline mirrors about x = 64, with the neckline's notch at (64, 34): a corner at x
        // has its partner at 128 - x, so (30, 30) pairs with (98, 30). Move both together, here
        // and in the smaller outline below, to keep the sides alike.
        img.Fill(Polygon({{30, 30}, {50, 24}, {64, 34}, {78, 24}, {98, 30}, {104, 60}, {90, 62}, {88, 104}, {40, 104}, {38, 62}, {24, 60}}),
                 Shade(c, -0.35f));
        img.Fill(Polygon({{34, 34}, {50, 29}, {64, 39}, {78, 29}, {94, 34}, {98, 56}, {85, 58}, {84, 99}, {44, 99}, {43, 58}, {30, 56}}), c);
    }
    for (int i = 0; i < level; ++i) img.Fill(Star(20 + 14.0f * static_cast<float>(i), 18, 7, 5, 0.45f, 0), Rgb(255, 220, 60));
}

// A raft: three logs bound by a rope, on a strip of water.
void RaftIcon(Image& img) {
    img.Fill(RoundedBox(64, 96, 54, 12, 10), Rgb(70, 150, 220));
    // The dark logs lie at y = 50, 68 and 86 with radius 9, so they just touch. The lighter stroke
    // sits 2 pixels higher than its log, which leaves the shadow on the underside.
    for (int i = 0; i < 3; ++i) {
        const float y = 50 + 18.0f * static_cast<float>(i);
        img.Fill(Capsule(22, y, 106, y, 9), Rgb(110, 72, 40));
        img.Fill(Capsule(24, y - 2, 104, y - 2, 6), Rgb(165, 115, 65));
    }
    for (const float x : {40.0f, 88.0f}) img.Fill(RoundedBox(x, 68, 4, 30, 2), Rgb(225, 205, 150));
}

// An icon with its sprite and its two text sprite sheets.
void WriteIcon(ContentOutput& out, const std::string& key, const std::function<void(Image&)>& draw) {
    Image plain(ICON, ICON);
    draw(plain);
    const std::string path = "icons/" + key + ".png";
    out.Write(path, plain.Png());
    out.List(key + "Icon", "sprite", path, {{"pixelsPerUnit", 100}});
    out.List(key, "spritesheet", path);
    // Outline changes the picture in place, so it works on a copy. Its 5 pixels fade out at 5.5,
    // and the drawings keep a margin that holds it: the pickaxe head ends at x = 120 of 128.
    // Shapes nearer to the border would have their outline cut off.
    Image overlay = plain;
    overlay.Outline(5, Rgb(30, 20, 20));
    const std::string overlayPath = "icons/" + key + "Overlay.png";
    out.Write(overlayPath, overlay.Png());
    out.List(key + "Overlay", "spritesheet", overlayPath);
}

void WriteSprite(ContentOutput& out, const std::string& address, int w, int h, const std::function<void(Image&)>& draw) {
    Image img(w, h);
    draw(img);
    const std::string path = "ui/" + address + ".png";
    out.Write(path, img.Png());
    out.List(address, "sprite", path, {{"pixelsPerUnit", 100}});
}

// Works from the picture's own size. At 256 by 96 the dark base spans y 12 to 92 and the face 8 to
// 84, so 8 pixels of base show below the face as its thickness. The gloss is translucent and has
// to follow the gradient it blends with.
void Button(Image& img, Color c) {
    const float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
    img.Fill(RoundedBox(w / 2, h / 2 + 4, w / 2 - 4, h / 2 - 8, 22), Shade(c, -0.4f));
    img.FillGradient(RoundedBox(w / 2, h / 2 - 2, w / 2 - 6, h / 2 - 10, 20), Shade(c, 0.2f), c, 8, h - 10);
    img.Fill(RoundedBox(w / 2, 20, w / 2 - 26, 5, 5), Color{1, 1, 1, 0.35f});
}

// The disc of 0.8 r fills the star's notches, which go in to 0.78 r, and leaves the tips as teeth;
// the hole of 0.35 r shows what was painted before. With r = 28 that is a disc of 22.4, tips at 28
// and a hole of 9.8.
void Gear(Image& img, float cx, float cy, float r, Color c) {
    img.Fill(Subtract(Union(Star(cx, cy, r, 8, 0.78f, 0), Circle(cx, cy, r * 0.8f)), Circle(cx, cy, r * 0.35f)), c);
}

// A particle's picture, white so that the particle's colour tints it: a texture "<address>".
void WriteParticle(ContentOutput& out, const std::string& address, const std::function<void(Image&)>& draw) {
    Image img(64, 64);
    draw(img);
    const std::string path = "particles/" + address + ".png";
    out.Write(path, img.Png());
    out.List(address, "texture", path);
}

}  // namespace

void WriteIcons(ContentOutput& out) {
    // The lambda can hold look by reference because WriteIcon runs it before returning and does
    // not keep it.
    for (const ResourceLook& look : ResourceLooks())
        WriteIcon(out, look.key, [&look](Image& img) { ResourceIcon(img, look); });
    for (const char* tool : {"Axe", "Pickaxe", "Sword"})
        for (int level = 1; level <= 5; ++level)
            WriteIcon(out, std::string(tool) + std::to_string(level), [t = std::string(tool), level](Image& img) { ToolIcon(img, t, level); });
    for (const char* armor : {"Helmet", "Chestplate"})
        for (int level = 1; level <= 3; ++level)
            WriteIcon(out, std::string(armor) + std::to_string(level), [a = std::string(armor), level](Image& img) { ArmorIcon(img, a, level); });
    WriteIcon(out, "Raft", RaftIcon);

    const struct {
        const char* name;
        Color color;
    } buttons[] = {{"ButtonGreen", Rgb(90, 190, 70)},  {"ButtonBlue", Rgb(60, 140, 230)}, {"ButtonRed", Rgb(220, 70, 60)},
                   {"ButtonYellow", Rgb(245, 190, 50)}, {"ButtonGrey", Rgb(150, 150, 160)}, {"ButtonPurple", Rgb(150, 90, 210)}};
    for (const auto& b : buttons) WriteSprite(out, b.name, 256, 96, [c = b.color](Image& img) { Button(img, c); });
    WriteSprite(out, "Panel", 256, 256, [](Image& img) {
        img.Fill(RoundedBox(128, 132, 122, 122, 30), Rgb(120, 80, 50));
        img.FillGradient(RoundedBox(128, 126, 114, 114, 26), Rgb(255, 240, 210), Rgb(240, 215, 170), 12, 240);
    });
    WriteSprite(out, "PanelDark", 256, 256, [](Image& img) {
        img.Fill(RoundedBox(128, 128, 124, 124, 30), Color{0.05f, 0.05f, 0.1f, 0.75f});
    });
    WriteSprite(out, "Header", 256, 64, [](Image& img) {
        img.Fill(RoundedBox(128, 34, 124, 28, 14), Rgb(120, 60, 40));
        img.FillGradient(RoundedBox(128, 30, 120, 24, 12), Rgb(240, 140, 70), Rgb(210, 100, 50), 6, 54);
    });
    WriteSprite(out, "JoystickBase", 256, 256, [](Image& img) {
        img.Fill(Circle(128, 128, 120), Color{0, 0, 0, 0.25f});
        img.Fill(Ring(128, 128, 112, 8), Color{1, 1, 1, 0.7f});
        for (int i = 0; i < 4; ++i) img.Fill(Star(128, 128, 100, 3, 0, 90.0f * static_cast<float>(i)), Color{0, 0, 0, 0});
    });
    WriteSprite(out, "JoystickKnob", 128, 128, [](Image& img) {
        img.Fill(Circle(64, 68, 56), Color{0, 0, 0, 0.3f});
        img.FillGradient(Circle(64, 62, 54), Rgb(255, 255, 255), Rgb(200, 210, 225), 8, 116);
    });
    WriteSprite(out, "PopupBubble", 256, 128, [](Image& img) {
        // The tail starts at y = 96, inside the box that ends at 100. If the two only met at an
        // edge, both distances would be 0 there and the seam would get half coverage. The lighter
        // pair overlaps the same way, 92 against 94.
        img.Fill(Union(RoundedBox(128, 54, 120, 46, 24), Polygon({{112, 96}, {144, 96}, {128, 124}})), Rgb(60, 40, 30));
        img.Fill(Union(RoundedBox(128, 52, 116, 42, 22), Polygon({{116, 92}, {140, 92}, {128, 116}})), Rgb(255, 250, 240));
    });
    WriteSprite(out, "PopupBackground", 512, 512, [](Image& img) {
        img.Fill(RoundedBox(256, 262, 248, 244, 40), Rgb(80, 50, 35));
        img.FillGradient(RoundedBox(256, 252, 238, 236, 36), Rgb(255, 245, 220), Rgb(235, 210, 170), 16, 490);
    });
    WriteSprite(out, "ProgressBar", 256, 48, [](Image& img) {
        img.Fill(RoundedBox(128, 24, 124, 20, 18), Rgb(50, 35, 30));
    });
    WriteSprite(out, "ProgressFill", 256, 48, [](Image& img) {
        // Uses the same canvas size as ProgressBar and is inset by 6 pixels on each side (x 10 to
        // 246 against 4 to 252, y 10 to 38 against 4 to 44), so laid over the bar it leaves an
        // even frame.
        img.FillGradient(RoundedBox(128, 24, 118, 14, 13), Rgb(140, 230, 90), Rgb(70, 170, 50), 10, 38);
    });
    WriteSprite(out, "HealthBar", 128, 24, [](Image& img) {
        img.Fill(RoundedBox(64, 12, 62, 10, 8), Rgb(40, 20, 20));
        img.Fill(RoundedBox(64, 12, 58, 6, 5), Rgb(230, 60, 50));
    });
    const Color sym = Rgb(255, 255, 255);
    WriteSprite(out, "IconClose", 96, 96, [sym](Image& img) {
        img.Fill(Circle(48, 48, 44), Rgb(220, 70, 60));
        img.Fill(Union(Capsule(32, 32, 64, 64, 6), Capsule(64, 32, 32, 64, 6)), sym);
    });
    WriteSprite(out, "IconPause", 96, 96, [sym](Image& img) {
        img.Fill(Circle(48, 48, 44), Rgb(60, 140, 230));
        img.Fill(Union(RoundedBox(37, 48, 6, 20, 3), RoundedBox(59, 48, 6, 20, 3)), sym);
    });
    WriteSprite(out, "IconPlay", 96, 96, [sym](Image& img) {
        img.Fill(Circle(48, 48, 44), Rgb(90, 190, 70));
        // Turned by 90 degrees, the triangle points right, with its tip at x = 74 and its back
        // edge at x = 41. Its centre is 4 pixels right of the disc's, since the tip reaches twice
        // as far from the centre as the back edge.
        img.Fill(Star(52, 48, 22, 3, 0, 90), sym);
    });
    WriteSprite(out, "IconSettings", 96, 96, [sym](Image& img) {
        img.Fill(Circle(48, 48, 44), Rgb(150, 150, 160));
        Gear(img, 48, 48, 28, sym);
    });
    WriteSprite(out, "IconMusic", 96, 96, [sym](Image& img) {
        img.Fill(Union(Union(Circle(34, 66, 10), Circle(62, 60, 10)), Union(Capsule(42, 66, 42, 26, 3), Capsule(70, 60, 70, 20, 3))), sym);
        img.Fill(Capsule(42, 26, 70, 20, 5), sym);
    });
    WriteSprite(out, "IconSound", 96, 96, [sym](Image& img) {
        img.Fill(Polygon({{18, 38}, {34, 38}, {54, 20}, {54, 76}, {34, 58}, {18, 58}}), sym);
        // The second polygon covers the half left of x = 54, so only the right half of the ring
        // remains as the sound wave.
        img.Fill(Subtract(Ring(54, 48, 22, 6), Polygon({{54, 0}, {54, 96}, {0, 96}, {0, 0}})), sym);
    });
    WriteSprite(out, "IconVibration", 96, 96, [sym](Image& img) {
        img.Fill(Subtract(RoundedBox(48, 48, 16, 30, 5), RoundedBox(48, 46, 11, 22, 2)), sym);
        img.Fill(Union(Capsule(20, 36, 20, 60, 3), Capsule(76, 36, 76, 60, 3)), sym);
    });
    WriteSprite(out, "IconLock", 96, 96, [](Image& img) {
        img.Fill(Subtract(Ring(48, 38, 16, 7), RoundedBox(48, 60, 30, 20, 0)), Rgb(120, 120, 130));
        img.Fill(RoundedBox(48, 62, 26, 20, 5), Rgb(240, 190, 60));
        img.Fill(Circle(48, 60, 5), INK);
    });
    WriteSprite(out, "IconCheck", 96, 96, [sym](Image& img) {
        img.Fill(Circle(48, 48, 44), Rgb(90, 190, 70));
        img.Fill(Union(Capsule(28, 50, 42, 64, 6), Capsule(42, 64, 70, 34, 6)), sym);
    });
    WriteSprite(out, "IconArrow", 96, 96, [sym](Image& img) {
        // The shaft runs to x = 50, past the triangle's back edge at x = 45, so that no seam shows
        // between them.
        img.Fill(Union(Star(60, 48, 30, 3, 0, 90), RoundedBox(32, 48, 18, 9, 3)), sym);
    });
    WriteSprite(out, "IconStar", 96, 96, [](Image& img) {
        img.Fill(Star(48, 50, 44, 5, 0.45f, 0), Rgb(200, 140, 30));
        img.Fill(Star(48, 48, 40, 5, 0.45f, 0), Rgb(255, 215, 60));
    });
    WriteSprite(out, "IconAd", 96, 96, [sym](Image& img) {
        img.Fill(RoundedBox(48, 48, 40, 30, 8), Rgb(245, 190, 50));
        img.Fill(Star(52, 48, 16, 3, 0, 90), sym);
    });
    WriteSprite(out, "IconPlanet", 96, 96, [](Image& img) {
        img.Fill(Circle(48, 48, 38), Rgb(70, 140, 220));
        img.Fill(Polygon({{26, 36}, {44, 24}, {58, 34}, {50, 52}, {30, 54}}), Rgb(90, 180, 80));
        img.Fill(Polygon({{56, 60}, {72, 52}, {80, 66}, {62, 78}}), Rgb(90, 180, 80));
    });
    WriteSprite(out, "IconHand", 96, 96, [](Image& img) {
        img.Fill(Union(RoundedBox(48, 60, 22, 24, 10), Capsule(36, 30, 36, 56, 6)), Rgb(240, 200, 160));
    });
    // A soft dot (puffs, sparks, flames, mist) and a bubble.
    WriteParticle(out, "ParticleSoft", [](Image& img) {
        // Paint replaces pixels instead of blending, so the colour stays white even where alpha is
        // 0. Alpha is a smoothstep of 1 - distance: close to 1 in the middle, 0.5 half way out
        // (0.25 * 2) and 0 from 32 pixels on, which leaves no hard edge.
        img.Paint([](int x, int y) {
            const float dx = (static_cast<float>(x) + 0.5f - 32) / 32, dy = (static_cast<float>(y) + 0.5f - 32) / 32;
            const float edge = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
            return Color{1, 1, 1, edge * edge * (3 - 2 * edge)};
        });
    });
    WriteParticle(out, "ParticleBubble", [](Image& img) {
        img.Fill(Circle(32, 32, 26), Color{1, 1, 1, 0.25f});
        img.Fill(Ring(32, 32, 24, 4), WHITE);
        img.Fill(Circle(23, 23, 6), WHITE);
    });
}

}  // namespace content
