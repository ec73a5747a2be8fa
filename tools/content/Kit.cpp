/*
 * Builds low-poly models from code and offers them as a list of address, folder and builder
 * function. MakeKit only registers the builders; a model comes into being when its builder is
 * called. A builder makes the root node first, hangs parts and named attachment points under it,
 * fills the meshes through a MeshBuilder and, where something moves, adds clips that refer to
 * nodes by index. Random shapes use a Jitter seeded from the builder's arguments.
 */
#include "Kit.h"

#include "Animation.h"
#include "MeshBuilder.h"
#include "Resources.h"

#include <cmath>
#include <string>

namespace content {

namespace {

const Vector3 UP = Vector3::Up();
const Color WOOD = Rgb(139, 94, 60);
const Color DARK_WOOD = Rgb(96, 64, 42);
const Color STONE = Rgb(140, 140, 150);
const Color IRON = Rgb(185, 190, 200);
const Color GOLD = Rgb(235, 190, 60);

Quaternion Rot(float degrees, Vector3 axis) { return Quaternion::AngleAxis(degrees, axis); }

// --- Resource nodes: "Stage0" (full) .. "Stage2" (almost gone) and "Depleted", with hit and
// regrow clips.

void ResourceClips(Model& m) {
    // Index 0 is the root because the builders add it first, so these clips scale whichever stage
    // is showing. Each clip gets its keys before the next is added: a reference from emplace_back
    // need not survive another one. Times and values pair up one to one, and Idle holds scale 1
    // for a second.
    const int root = 0;
    Clip& hit = m.clips.emplace_back(Clip{"Hit", {}});
    ScaleKeys(hit, root, {0, 0.08f, 0.25f}, {{1, 1, 1}, {1.08f, 0.92f, 1.08f}, {1, 1, 1}});
    Clip& regrow = m.clips.emplace_back(Clip{"Regenerate", {}});
    ScaleKeys(regrow, root, {0, 0.4f}, {{0.2f, 0.2f, 0.2f}, {1, 1, 1}});
    Clip& idle = m.clips.emplace_back(Clip{"Idle", {}});
    ScaleKeys(idle, root, {0, 1}, {{1, 1, 1}, {1, 1, 1}});
}

const float SIZES[] = {0.7f, 1.0f, 1.4f};
const char* SIZE_NAMES[] = {"Small", "Medium", "Large"};

// size and tier are 0 to 2 and index the tables; the name shows tier + 1, so size 1 and tier 0
// make "TreeMedium1". MakeKit forms the same text for the address, so a rename has to be done in
// both.
Model Tree(int size, int tier) {
    const float s = SIZES[size];
    const Color leaves[] = {Rgb(84, 160, 70), Rgb(46, 110, 72), Rgb(214, 120, 50)};
    const Color leaf = leaves[tier];
    Model m;
    m.Add("Tree" + std::string(SIZE_NAMES[size]) + std::to_string(tier + 1));
    const int depleted = m.Add("Depleted", 0);
    MeshBuilder(m.nodes[depleted].mesh).Prism({0, 0, 0}, 0.28f * s, 0.24f * s, 0.35f * s, 7, WOOD, Quaternion::Identity(), Rgb(220, 190, 140));
    for (int stage = 0; stage < 3; ++stage) {
        const int n = m.Add("Stage" + std::to_string(stage), 0);
        // The builder writes into the mesh of a node inside m.nodes, so it is made after its node
        // is added and is done before the next Add, which could move the nodes. The other models
        // keep to this order too.
        MeshBuilder b(m.nodes[n].mesh);
        // At size Medium the trunk is 2.2, 1.6 and 1.0 high over the stages and carries 3, 2 and 1
        // layers of leaves. Layers rise by 0.55 and shrink by 0.25 in radius, starting from 1.1.
        const float h = (2.2f - 0.6f * static_cast<float>(stage)) * s;
        b.Prism({0, 0, 0}, 0.25f * s, 0.18f * s, h, 7, WOOD);
        const int layers = 3 - stage;
        for (int i = 0; i < layers; ++i) {
            const float y = h * 0.45f + static_cast<float>(i) * 0.55f * s;
            const float r = (1.1f - 0.25f * static_cast<float>(i)) * s;
            if (tier == 1)  // pine: stacked cones
                b.Prism({0, y, 0}, r, 0, 1.1f * s, 8, Shade(leaf, 0.05f * static_cast<float>(i)));
            else {
                // Each blob gets its own seed from size, tier, stage and layer, so its bumps do
                // not depend on how many numbers other blobs drew. Size 1, tier 0, stage 2, layer
                // 0 gives 101 + 13 + 0 + 6 = 120.
                Jitter jitter(static_cast<std::uint32_t>(101 + size * 13 + tier * 7 + stage * 3 + i));
                b.Rock({0, y + 0.3f * s, 0}, {r, 0.75f * r, r}, 0.12f, Shade(leaf, 0.05f * static_cast<float>(i)), jitter);
            }
        }
    }
    ResourceClips(m);
    return m;
}

Model RockNode(int size, int tier) {
    const float s = SIZES[size];
    const Color colors[] = {STONE, Rgb(90, 84, 96), Rgb(60, 60, 66)};
    Model m;
    m.Add("Rock" + std::string(SIZE_NAMES[size]) + std::to_string(tier + 1));
    const int depleted = m.Add("Depleted", 0);
    Jitter dj(static_cast<std::uint32_t>(7 + size * 5 + tier));
    MeshBuilder(m.nodes[depleted].mesh).Rock({0, 0.1f * s, 0}, {0.6f * s, 0.2f * s, 0.6f * s}, 0.2f, Shade(colors[tier], -0.2f), dj);
    for (int stage = 0; stage < 3; ++stage) {
        const int n = m.Add("Stage" + std::to_string(stage), 0);
        MeshBuilder b(m.nodes[n].mesh);
        Jitter jitter(static_cast<std::uint32_t>(31 + size * 11 + tier * 5 + stage));
        // k is 1, 0.75 and 0.5 over the stages. It scales the rock's height above the ground along
        // with its extents, so a smaller rock sits lower instead of floating.
        const float k = 1.0f - 0.25f * static_cast<float>(stage);
        b.Rock({0, 0.45f * s * k, 0}, {0.9f * s * k, 0.7f * s * k, 0.8f * s * k}, 0.18f, colors[tier], jitter);
        // The side rock exists only in the full stage. It continues the main rock's jitter
        // sequence, so moving this call above the main one would change both shapes.
        if (stage == 0) b.Rock({0.6f * s, 0.25f * s, 0.3f * s}, {0.4f * s, 0.3f * s, 0.4f * s}, 0.2f, Shade(colors[tier], 0.1f), jitter);
        if (tier == 2)  // coal: dark seams
            b.Box({0, 0.5f * s * k, 0.55f * s * k}, {0.4f * s, 0.15f * s, 0.1f * s}, Rgb(25, 25, 28), Rot(15, Vector3::Forward()));
    }
    ResourceClips(m);
    return m;
}

Model CrystalNode(int size, int tier) {
    const float s = SIZES[size];
    const Color colors[] = {Rgb(70, 140, 230), Rgb(160, 90, 220), Rgb(225, 50, 80)};
    Model m;
    m.Add("Crystal" + std::string(SIZE_NAMES[size]) + std::to_string(tier + 1));
    const int depleted = m.Add("Depleted", 0);
    Jitter dj(static_cast<std::uint32_t>(17 + size + tier * 3));
    MeshBuilder(m.nodes[depleted].mesh).Rock({0, 0.1f * s, 0}, {0.5f * s, 0.2f * s, 0.5f * s}, 0.2f, STONE, dj);
    for (int stage = 0; stage < 3; ++stage) {
        const int n = m.Add("Stage" + std::to_string(stage), 0);
        MeshBuilder b(m.nodes[n].mesh);
        Jitter jitter(static_cast<std::uint32_t>(51 + size * 7 + tier * 3 + stage));
        b.Rock({0, 0.1f * s, 0}, {0.6f * s, 0.25f * s, 0.6f * s}, 0.2f, STONE, jitter);
        // Stages lose spikes from the end: 5, 4, then 3. The angle stays at 72 degrees per index,
        // so the remaining spikes keep their places and a gap opens at 288 and then also at 216
        // degrees.
        const int spikes = 5 - stage;
        for (int i = 0; i < spikes; ++i) {
            const float a = 72.0f * static_cast<float>(i);
            const float tilt = i == 0 ? 0.0f : 28.0f;
            const float r = a * 3.14159265f / 180.0f;
            // The first spike stands upright in the centre, larger than the rest; the factor 0
            // cancels its offset. The others stand on a ring of 0.25 s, placed by sin for x and
            // cos for z, and are tilted by 28 degrees before the turn by the same angle a, so they
            // lean outwards.
            const Vector3 base{0.25f * s * std::sin(r) * (i ? 1.0f : 0.0f), 0.1f * s, 0.25f * s * std::cos(r) * (i ? 1.0f : 0.0f)};
            b.Crystal(base, (i ? 0.16f : 0.24f) * s, (i ? 0.9f : 1.5f) * s * (1 - 0.15f * static_cast<float>(stage)), 6,
                      Shade(colors[tier], jitter.Range(-0.1f, 0.1f)), Rot(a, UP) * Rot(tilt, Vector3::Right()));
        }
    }
    ResourceClips(m);
    return m;
}

// --- Props per environment: the skins a prop takes by environment key + prop key.

struct Environment {
    const char* key;
    Color ground;
    Color leaf;
    Color flower;
};
// The key is both the first part of the model address and what Prop compares with "Desert". ground
// colours only the pebbles, leaf the bushes, grass and stems. MakeKit's builders keep references
// to these entries, which works because the array lives as long as the program.
const Environment ENVIRONMENTS[] = {
    {"Default", Rgb(96, 170, 80), Rgb(70, 150, 60), Rgb(240, 220, 80)},
    {"Desert", Rgb(220, 190, 120), Rgb(120, 160, 80), Rgb(230, 110, 80)},
    {"Arctic", Rgb(230, 240, 250), Rgb(170, 200, 210), Rgb(150, 200, 255)},
    {"Tropics", Rgb(70, 180, 110), Rgb(40, 160, 90), Rgb(255, 90, 160)},
};

// A prop name that matches none of the tests is built as pebbles. Props get no clips.
Model Prop(const Environment& env, const std::string& prop) {
    Model m;
    m.Add(std::string(env.key) + prop);
    const int n = m.Add("Mesh", 0);
    MeshBuilder b(m.nodes[n].mesh);
    // The seed comes from text lengths alone, 4 * 31 + 6 * 7 = 166 for "Bush" in "Desert". Keys of
    // equal length share it, so "Desert" and "Arctic" grass have the same layout and differ only
    // in colour.
    Jitter jitter(static_cast<std::uint32_t>(prop.size() * 31 + std::string(env.key).size() * 7));
    if (prop == "Bush") {
        if (std::string(env.key) == "Desert") {
            b.Prism({0, 0, 0}, 0.18f, 0.16f, 0.9f, 6, env.leaf);
            b.Prism({0.2f, 0.3f, 0}, 0.1f, 0.08f, 0.4f, 6, env.leaf, Rot(-40, Vector3::Forward()));
        } else {
            b.Rock({0, 0.3f, 0}, {0.55f, 0.4f, 0.5f}, 0.15f, env.leaf, jitter);
            b.Rock({0.3f, 0.25f, 0.2f}, {0.35f, 0.3f, 0.35f}, 0.15f, Shade(env.leaf, 0.1f), jitter);
        }
    } else if (prop == "Grass") {
        for (int i = 0; i < 5; ++i)
            b.Prism({jitter.Range(-0.3f, 0.3f), 0, jitter.Range(-0.3f, 0.3f)}, 0.05f, 0, jitter.Range(0.25f, 0.45f), 3,
                    Shade(env.leaf, jitter.Range(-0.1f, 0.15f)), Rot(jitter.Range(-15, 15), Vector3::Forward()));
    } else if (prop == "Flower") {
        for (int i = 0; i < 3; ++i) {
            const Vector3 at{jitter.Range(-0.25f, 0.25f), 0, jitter.Range(-0.25f, 0.25f)};
            b.Prism(at, 0.02f, 0.02f, 0.35f, 4, env.leaf);
            b.Box(at + Vector3{0, 0.38f, 0}, {0.14f, 0.06f, 0.14f}, env.flower, Rot(45, UP));
        }
    } else {  // "Pebble"
        b.Rock({0, 0.08f, 0}, {0.25f, 0.12f, 0.2f}, 0.2f, Shade(env.ground, -0.35f), jitter);
        b.Rock({0.25f, 0.05f, 0.1f}, {0.12f, 0.07f, 0.1f}, 0.2f, Shade(env.ground, -0.25f), jitter);
    }
    return m;
}

// --- Tools per level (1..5: wood, stone, iron, gold, crystal heads), held at the grip (origin).

const Color LEVEL_COLORS[] = {Rgb(160, 120, 80), STONE, IRON, GOLD, Rgb(90, 200, 240)};

// level runs from 1 to 5 and picks the head's colour at level - 1; the geometry is the same at
// each level. A kind other than "Sword" gets the handle, and one that is not "Axe" either becomes
// a pickaxe.
Model Tool(const std::string& kind, int level) {
    Model m;
    m.Add(kind + std::to_string(level));
    const int n = m.Add("Mesh", 0);
    const int trail = m.Add("TrailPoint", 0, {0, 0.9f, 0});
    (void)trail;
    MeshBuilder b(m.nodes[n].mesh);
    const Color head = LEVEL_COLORS[level - 1];
    if (kind == "Sword") {
        b.Box({0, -0.05f, 0}, {0.06f, 0.2f, 0.06f}, DARK_WOOD);
        b.Box({0, 0.07f, 0}, {0.26f, 0.05f, 0.08f}, Shade(head, -0.2f));
        b.Box({0, 0.5f, 0}, {0.1f, 0.8f, 0.03f}, head);
        b.Prism({0, 0.9f, 0}, 0.07f, 0, 0.15f, 4, Shade(head, 0.2f));
    } else {
        b.Box({0, 0.35f, 0}, {0.06f, 0.9f, 0.06f}, WOOD);
        if (kind == "Axe") {
            b.Box({0.12f, 0.7f, 0}, {0.22f, 0.28f, 0.05f}, head);
            b.Box({0.25f, 0.7f, 0}, {0.05f, 0.34f, 0.05f}, Shade(head, 0.2f));
        } else {  // Pickaxe
            b.Box({0, 0.78f, 0}, {0.6f, 0.08f, 0.08f}, head, Quaternion::Identity());
            b.Prism({0.3f, 0.78f, 0}, 0.05f, 0, 0.15f, 4, Shade(head, 0.2f), Rot(-90, Vector3::Forward()));
            b.Prism({-0.3f, 0.78f, 0}, 0.05f, 0, 0.15f, 4, Shade(head, 0.2f), Rot(90, Vector3::Forward()));
        }
    }
    Clip& appear = m.clips.emplace_back(Clip{"Appear", {}});
    // The scale starts at 0.01 instead of 0, which keeps the transform invertible. Node 0 is the
    // root, so TrailPoint scales along with the mesh.
    ScaleKeys(appear, 0, {0, 0.2f}, {{0.01f, 0.01f, 0.01f}, {1, 1, 1}});
    Clip& disappear = m.clips.emplace_back(Clip{"Disappear", {}});
    ScaleKeys(disappear, 0, {0, 0.2f}, {{1, 1, 1}, {0.01f, 0.01f, 0.01f}});
    return m;
}

Model ArmorPiece(const std::string& kind, int level) {
    Model m;
    m.Add(kind + std::to_string(level));
    const int n = m.Add("Mesh", 0);
    MeshBuilder b(m.nodes[n].mesh);
    // Indexed by level, not by level - 1 as in Tool, so level 1 is stone, 2 iron and 3 gold. A
    // level beyond 4 would leave the array.
    const Color c = LEVEL_COLORS[level];
    if (kind == "Helmet") {
        b.Box({0, 0.1f, 0}, {0.4f, 0.2f, 0.38f}, c);
        b.Box({0, 0.0f, 0.17f}, {0.4f, 0.06f, 0.06f}, Shade(c, -0.2f));
        if (level >= 2) b.Prism({0, 0.2f, 0}, 0.05f, 0, 0.2f, 4, Shade(c, 0.2f));
    } else {  // Chestplate, around the chest point
        b.Box({0, 0, 0}, {0.48f, 0.4f, 0.34f}, c);
        b.Box({0, 0.05f, 0.17f}, {0.2f, 0.2f, 0.04f}, Shade(c, 0.2f));
        b.Box({0.26f, 0.15f, 0}, {0.14f, 0.1f, 0.3f}, Shade(c, -0.1f));
        b.Box({-0.26f, 0.15f, 0}, {0.14f, 0.1f, 0.3f}, Shade(c, -0.1f));
    }
    return m;
}

// --- The resource guide's arrow: lying flat, pointing along +z from the pivot it turns about.

Model GuideArrow() {
    Model m;
    m.Add("GuideArrow");
    const int n = m.Add("Mesh", 0);
    MeshBuilder b(m.nodes[n].mesh);
    // The shaft covers z 0.55 to 0.95 and the head goes on from there to 1.35, leaving the space
    // next to the pivot free. The head's turn by 90 degrees about the right axis lays it along +z.
    b.Box({0, 0, 0.75f}, {0.16f, 0.06f, 0.4f}, GOLD);
    b.Prism({0, 0, 0.95f}, 0.26f, 0, 0.4f, 4, Shade(GOLD, 0.15f), Rot(90, Vector3::Right()));
    return m;
}

// --- Buildings.

void WorkingClip(Model& m, int part) {
    Clip& working = m.clips.emplace_back(Clip{"Working", {}});
    // The poses at 0 and 360 degrees are the same, so the clip can loop, but with those two keys
    // alone shortest-path interpolation would stand still; the key at 180 makes the turn. Idle
    // holds the part at 0, and Pop scales the root and so the whole building.
    RotateKeys(working, part, UP, {0, 0.5f, 1}, {0, 180, 360});
    Clip& idle = m.clips.emplace_back(Clip{"Idle", {}});
    RotateKeys(idle, part, UP, {0, 1}, {0, 0});
    Clip& pop = m.clips.emplace_back(Clip{"Pop", {}});
    ScaleKeys(pop, 0, {0, 0.1f, 0.25f}, {{1, 1, 1}, {1.06f, 1.06f, 1.06f}, {1, 1, 1}});
}

Model Refinery(const std::string& kind) {
    Model m;
    m.Add("Refinery" + kind);
    const int base = m.Add("Base", 0);
    // The machine has its pivot at y = 1.2 for the Working clip, so mb's heights are relative to
    // it: the anvil's foot at -0.75 is centred at 0.45 and, being 0.3 high, stands on the slab's
    // top at 0.3.
    const int machine = m.Add("Machine", 0, {0, 1.2f, 0});
    m.Add("InputPoint", 0, {0, 0.2f, 1.6f});
    m.Add("OutputPoint", 0, {1.6f, 0.2f, 0});
    m.Add("UIPoint", 0, {0, 3.2f, 0});
    MeshBuilder b(m.nodes[base].mesh);
    b.Box({0, 0.15f, 0}, {2.6f, 0.3f, 2.6f}, STONE);
    MeshBuilder mb(m.nodes[machine].mesh);
    // accent colours the sign above the building. Wood keeps this starting value, the other
    // branches set their own, and a kind that matches no test is built as the raft's slipway.
    Color accent = WOOD;
    if (kind == "Wood") {  // sawmill: a wooden hut with a round blade
        b.Box({0, 0.9f, -0.4f}, {2.0f, 1.2f, 1.2f}, WOOD);
        b.Prism({0, 1.5f, -0.4f}, 1.4f, 0, 0.8f, 4, Rgb(170, 60, 50), Rot(45, UP));
        mb.Prism({0, 0, 0.5f}, 0.6f, 0.6f, 0.08f, 10, IRON, Rot(90, Vector3::Right()));
    } else if (kind == "Rock") {  // stone cutter: a block press
        b.Box({0, 0.8f, 0}, {1.8f, 1.0f, 1.8f}, Shade(STONE, -0.15f));
        mb.Box({0, 0.4f, 0}, {0.9f, 0.5f, 0.9f}, IRON);
        accent = STONE;
    } else if (kind == "Axe" || kind == "Pickaxe" || kind == "Sword") {  // forges with an anvil
        b.Box({-0.5f, 0.8f, -0.5f}, {1.0f, 1.0f, 1.0f}, Rgb(120, 70, 60));
        b.Box({-0.5f, 1.35f, -0.5f}, {0.6f, 0.1f, 0.6f}, Rgb(255, 120, 40));
        mb.Box({0.6f, -0.5f, 0.4f}, {0.7f, 0.3f, 0.35f}, Rgb(60, 60, 70));
        mb.Box({0.6f, -0.75f, 0.4f}, {0.35f, 0.3f, 0.3f}, Rgb(60, 60, 70));
        accent = kind == "Axe" ? WOOD : kind == "Pickaxe" ? STONE : IRON;
    } else if (kind == "Trader") {  // a market stall
        for (float x : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f}) b.Box({x, 1.1f, z}, {0.12f, 1.6f, 0.12f}, WOOD);
        b.Box({0, 0.8f, 0.6f}, {2.2f, 0.6f, 0.6f}, DARK_WOOD);
        mb.Prism({0, 0.7f, 0}, 1.7f, 0.2f, 0.6f, 4, Rgb(230, 80, 70), Rot(45, UP));
        accent = GOLD;
    } else if (kind == "Tailor" || kind == "Wool") {  // a spinning wheel
        b.Box({0, 0.6f, -0.6f}, {1.8f, 0.6f, 0.8f}, WOOD);
        mb.Prism({0, 0, 0.4f}, 0.7f, 0.7f, 0.1f, 12, Rgb(200, 170, 120), Rot(90, Vector3::Right()));
        accent = Rgb(240, 240, 240);
    } else {  // Raft: a slipway with planks
        b.Box({0, 0.4f, 0}, {2.2f, 0.2f, 2.2f}, WOOD);
        mb.Box({0, -0.6f, 0}, {1.4f, 0.1f, 0.3f}, DARK_WOOD);
        accent = Rgb(80, 160, 220);
    }
    // The sign of the kind, on a post from the base.
    b.Box({0, 2.4f, 0}, {0.4f, 0.4f, 0.05f}, accent);
    b.Box({0, 1.25f, -0.04f}, {0.06f, 1.9f, 0.04f}, DARK_WOOD);
    WorkingClip(m, machine);
    return m;
}

Model ConstructionSite(const std::string& kind) {
    Model m;
    m.Add("Construction" + kind);
    const int site = m.Add("Site", 0);
    MeshBuilder sb(m.nodes[site].mesh);
    sb.Box({0, 0.05f, 0}, {3.0f, 0.1f, 3.0f}, Rgb(170, 140, 100));
    for (float x : {-1.4f, 1.4f})
        for (float z : {-1.4f, 1.4f}) sb.Box({x, 0.35f, z}, {0.1f, 0.6f, 0.1f}, Rgb(240, 200, 60));
    m.Add("UIPoint", 0, {0, 3.5f, 0});
    for (int stage = 0; stage < 4; ++stage) {
        // A stage's mesh holds all that is built up to then, not just the new part, so one stage
        // node at a time gives the full picture. The bridge does it with i <= stage, the house
        // with stage >= n.
        const int n = m.Add("Stage" + std::to_string(stage), 0);
        MeshBuilder b(m.nodes[n].mesh);
        if (kind == "Bridge") {
            // Planks lie at z = -1.2, -0.4, 0.4 and 1.2; being 0.7 long they leave gaps of 0.1.
            // The rails wait for the last stage, when there are planks along their whole length.
            for (int i = 0; i <= stage; ++i) b.Box({0, 0.3f, -1.2f + 0.8f * static_cast<float>(i)}, {1.6f, 0.12f, 0.7f}, WOOD);
            if (stage == 3) {
                b.Box({0.8f, 0.7f, 0}, {0.08f, 0.08f, 3.2f}, DARK_WOOD);
                b.Box({-0.8f, 0.7f, 0}, {0.08f, 0.08f, 3.2f}, DARK_WOOD);
            }
        } else if (kind == "Tower") {
            const float h = 1.0f * static_cast<float>(stage + 1);
            b.Prism({0, 0.1f, 0}, 1.0f, 0.9f, h, 8, STONE);
            if (stage == 3) b.Prism({0, h + 0.1f, 0}, 1.2f, 0, 1.2f, 8, Rgb(60, 90, 170));
        } else {  // House
            if (stage >= 0) b.Box({0, 0.2f, 0}, {2.4f, 0.2f, 2.2f}, STONE);
            if (stage >= 1) b.Box({0, 0.9f, 0}, {2.2f, 1.2f, 2.0f}, WOOD);
            if (stage >= 2) b.Prism({0, 1.5f, 0}, 1.8f, 0, 1.0f, 4, Rgb(180, 70, 50), Rot(45, UP));
            if (stage >= 3) {
                b.Box({0, 0.75f, 1.01f}, {0.5f, 0.9f, 0.05f}, DARK_WOOD);
                b.Box({0.8f, 2.2f, 0}, {0.3f, 0.6f, 0.3f}, STONE);
            }
        }
    }
    Clip& stage = m.clips.emplace_back(Clip{"Stage", {}});
    ScaleKeys(stage, 0, {0, 0.15f, 0.4f}, {{1, 1, 1}, {1.05f, 0.95f, 1.05f}, {1, 1, 1}});
    return m;
}

Model Portal(const std::string& name, Color glow) {
    Model m;
    m.Add(name);
    const int frame = m.Add("Frame", 0);
    MeshBuilder b(m.nodes[frame].mesh);
    b.Box({0, 0.1f, 0}, {2.6f, 0.2f, 1.0f}, STONE);
    const int stones = 9;
    for (int i = 0; i < stones; ++i) {
        // Dividing by stones - 1 puts a stone at both ends: a goes from 0 to pi in steps of 22.5
        // degrees, from (1.1, 0.2) over the top at (0, 1.8) to (-1.1, 0.2). The factor 57.2958
        // turns radians into degrees for Rot.
        const float a = 3.14159265f * static_cast<float>(i) / static_cast<float>(stones - 1);
        b.Box({1.1f * std::cos(a), 0.2f + 1.6f * std::sin(a), 0}, {0.4f, 0.4f, 0.4f}, Shade(STONE, -0.1f),
              Rot(a * 57.2958f, Vector3::Forward()));
    }
    const int swirl = m.Add("Swirl", 0, {0, 1.0f, 0});
    MeshBuilder(m.nodes[swirl].mesh).Prism({0, 0, -0.05f}, 0.95f, 0.95f, 0.1f, 12, glow, Rot(90, Vector3::Right()), Shade(glow, 0.3f));
    Clip& idle = m.clips.emplace_back(Clip{"Idle", {}});
    RotateKeys(idle, swirl, Vector3::Forward(), {0, 1, 2}, {0, 180, 360});
    Clip& open = m.clips.emplace_back(Clip{"Open", {}});
    ScaleKeys(open, swirl, {0, 0.5f}, {{0.01f, 0.01f, 0.01f}, {1, 1, 1}});
    return m;
}

Model Raft() {
    Model m;
    m.Add("Raft");
    const int hull = m.Add("Hull", 0);
    MeshBuilder b(m.nodes[hull].mesh);
    for (int i = 0; i < 5; ++i)
        b.Prism({-0.8f + 0.4f * static_cast<float>(i), 0, -1.1f}, 0.18f, 0.18f, 2.2f, 6, i % 2 ? WOOD : Shade(WOOD, -0.1f),
                Rot(90, Vector3::Right()));
    b.Box({0, 0.2f, 0.7f}, {1.8f, 0.08f, 0.15f}, DARK_WOOD);
    b.Box({0, 0.2f, -0.7f}, {1.8f, 0.08f, 0.15f}, DARK_WOOD);
    // The point hangs on the root, not on the hull, so the rocking in Idle does not move it.
    m.Add("PawnPoint", 0, {0, 0.2f, 0});
    Clip& idle = m.clips.emplace_back(Clip{"Idle", {}});
    RotateKeys(idle, hull, Vector3::Forward(), {0, 1, 2}, {-3, 3, -3});
    return m;
}

Model Ship() {
    Model m;
    m.Add("Ship");
    const int hull = m.Add("Hull", 0);
    MeshBuilder b(m.nodes[hull].mesh);
    b.Box({0, 0.5f, 0}, {2.4f, 1.0f, 6.0f}, WOOD);
    // The right factor applies first: the four-sided prism is turned by 45 degrees about its own
    // axis, then laid along +z from the hull's front at z = 3.
    b.Prism({0, 0.0f, 3.0f}, 1.2f, 0, 1.6f, 4, WOOD, Rot(90, Vector3::Right()) * Rot(45, UP));
    b.Box({0, 1.05f, 0}, {2.2f, 0.1f, 5.8f}, Rgb(200, 160, 110));
    b.Box({0, 1.5f, -2.4f}, {2.0f, 0.9f, 1.2f}, DARK_WOOD);
    // Positions are relative to the parent: the sail at 2.7 on a mast at 1.1 ends up at y = 3.8.
    // Since the mast hangs on the hull and the sail on the mast, rocking the hull moves all three.
    const int mast = m.Add("Mast", hull, {0, 1.1f, 0.5f});
    MeshBuilder mb(m.nodes[mast].mesh);
    mb.Prism({0, 0, 0}, 0.12f, 0.1f, 4.5f, 6, DARK_WOOD);
    const int sail = m.Add("Sail", mast, {0, 2.7f, 0.15f});
    MeshBuilder(m.nodes[sail].mesh).Panel({0, 0, 0}, {2.8f, 2.6f}, Rgb(245, 240, 225));
    m.Add("PawnPoint", 0, {0, 1.1f, -1.0f});
    m.Add("UIPoint", 0, {0, 5.0f, 0});
    Clip& sail_ = m.clips.emplace_back(Clip{"Sail", {}});
    RotateKeys(sail_, hull, Vector3::Forward(), {0, 1.5f, 3}, {-4, 4, -4});
    ScaleKeys(sail_, sail, {0, 1.5f, 3}, {{1, 1, 1}, {1, 1, 1.3f}, {1, 1, 1}});
    Clip& idle = m.clips.emplace_back(Clip{"Idle", {}});
    RotateKeys(idle, hull, Vector3::Forward(), {0, 2, 4}, {-1.5f, 1.5f, -1.5f});
    return m;
}

Model Rocket() {
    Model m;
    m.Add("Rocket");
    // The pad hangs on the root, while the flame and the pawn point hang on the body, so the
    // launch leaves the pad behind and takes the rest along.
    const int pad = m.Add("Pad", 0);
    MeshBuilder(m.nodes[pad].mesh).Prism({0, 0, 0}, 2.0f, 2.0f, 0.3f, 8, Rgb(90, 90, 100));
    const int body = m.Add("Body", 0, {0, 0.3f, 0});
    MeshBuilder b(m.nodes[body].mesh);
    b.Prism({0, 0.4f, 0}, 0.7f, 0.7f, 3.4f, 10, Rgb(235, 235, 240));
    b.Prism({0, 3.8f, 0}, 0.7f, 0, 1.4f, 10, Rgb(220, 60, 50));
    b.Prism({0, 2.6f, 0.62f}, 0.2f, 0.2f, 0.1f, 8, Rgb(80, 170, 230), Rot(90, Vector3::Right()));
    for (int i = 0; i < 4; ++i)
        b.Box({0.75f * std::sin(1.5708f * static_cast<float>(i)), 0.7f, 0.75f * std::cos(1.5708f * static_cast<float>(i))},
              {0.1f, 1.0f, 0.6f}, Rgb(220, 60, 50), Rot(90.0f * static_cast<float>(i), UP));
    b.Prism({0, 0, 0}, 0.45f, 0.6f, 0.4f, 10, Rgb(70, 70, 80));
    const int flame = m.Add("Flame", body, {0, 0, 0});
    MeshBuilder(m.nodes[flame].mesh).Prism({0, 0, 0}, 0.45f, 0, 1.4f, 8, Rgb(255, 170, 40), Rot(180, Vector3::Right()));
    m.Add("PawnPoint", body, {0, 2.0f, 0});
    Clip& launch = m.clips.emplace_back(Clip{"Launch", {}});
    // Keys replace the node's own offset, so the first one equals the 0.3 given to the body above
    // and the rocket starts without a jump. It lifts 0.7 in the first second, then 59 in the next
    // three.
    MoveKeys(launch, body, {0, 1, 4}, {{0, 0.3f, 0}, {0, 1.0f, 0}, {0, 60, 0}});
    ScaleKeys(launch, flame, {0, 0.5f, 4}, {{0.2f, 0.2f, 0.2f}, {1, 1.4f, 1}, {1.2f, 2.0f, 1.2f}});
    Clip& idle = m.clips.emplace_back(Clip{"Idle", {}});
    // The flame's mesh is always part of the model, so Idle hides it by keeping it tiny.
    ScaleKeys(idle, flame, {0, 1}, {{0.01f, 0.01f, 0.01f}, {0.01f, 0.01f, 0.01f}});
    return m;
}

// A small flying object for one resource (its pickup), spinning when idle.
Model Pickup(const ResourceLook& look) {
    Model m;
    m.Add("Pickup" + look.key);
    const int n = m.Add("Mesh", 0);
    MeshBuilder b(m.nodes[n].mesh);
    // The seed mixes key length and red: a key of 4 letters with full red gives 388 + 255 = 643.
    // Stone, Drop and Ball use it, so a change to their key's length or red can change their bumps
    // as well.
    Jitter jitter(static_cast<std::uint32_t>(look.key.size() * 97 + look.color.r * 255));
    switch (look.shape) {
        case ResourceShape::Log:
            // Starting at -0.25 with length 0.5 puts the log's middle on the pivot, so Idle turns
            // it on the spot; the coin does the same with -0.03 and 0.06.
            b.Prism({0, 0, -0.25f}, 0.14f, 0.14f, 0.5f, 7, look.color, Rot(90, Vector3::Right()), Shade(look.color, 0.35f));
            break;
        case ResourceShape::Stone:
            b.Rock({0, 0, 0}, {0.25f, 0.2f, 0.22f}, 0.2f, look.color, jitter);
            break;
        case ResourceShape::Gem:
            b.Crystal({0, -0.2f, 0}, 0.15f, 0.45f, 6, look.color);
            break;
        case ResourceShape::Bar:
            b.Box({0, 0, 0}, {0.45f, 0.14f, 0.2f}, look.color);
            break;
        case ResourceShape::Coin:
            b.Prism({0, 0, -0.03f}, 0.2f, 0.2f, 0.06f, 12, look.color, Rot(90, Vector3::Right()), Shade(look.color, 0.2f));
            break;
        case ResourceShape::Drop:
            b.Rock({0, 0, 0}, {0.18f, 0.22f, 0.18f}, 0.05f, look.color, jitter);
            b.Prism({0, 0.12f, 0}, 0.12f, 0, 0.2f, 6, look.color);
            break;
        case ResourceShape::Ball:
            b.Rock({0, 0, 0}, {0.22f, 0.22f, 0.22f}, 0.08f, look.color, jitter);
            break;
        case ResourceShape::Figure:
            b.Box({0, -0.05f, 0}, {0.2f, 0.25f, 0.14f}, look.color);
            b.Box({0, 0.15f, 0}, {0.16f, 0.16f, 0.16f}, Rgb(240, 200, 160));
            break;
    }
    Clip& idle = m.clips.emplace_back(Clip{"Idle", {}});
    // Idle turns the mesh node and Disappear scales the root, so the two do not write to the same
    // node.
    RotateKeys(idle, n, UP, {0, 1, 2}, {0, 180, 360});
    Clip& disappear = m.clips.emplace_back(Clip{"Disappear", {}});
    ScaleKeys(disappear, 0, {0, 0.2f}, {{1, 1, 1}, {0.01f, 0.01f, 0.01f}});
    return m;
}

std::vector<KitModel> MakeKit() {
    std::vector<KitModel> kit;
    // Stores the function, not its result. It runs after MakeKit has returned, so what it captures
    // must outlive this call: the indices, levels and names below go in by value.
    auto add = [&kit](std::string address, std::string folder, std::function<Model()> build) {
        kit.push_back({std::move(address), std::move(folder), std::move(build)});
    };
    for (int size = 0; size < 3; ++size)
        for (int tier = 0; tier < 3; ++tier) {
            const std::string suffix = std::string(SIZE_NAMES[size]) + std::to_string(tier + 1);
            add("Tree" + suffix, "resources", [size, tier] { return Tree(size, tier); });
            add("Rock" + suffix, "resources", [size, tier] { return RockNode(size, tier); });
            add("Crystal" + suffix, "resources", [size, tier] { return CrystalNode(size, tier); });
        }
    for (const Environment& env : ENVIRONMENTS)
        for (const char* prop : {"Bush", "Grass", "Flower", "Pebble"})
            add(std::string(env.key) + prop, "props", [&env, p = std::string(prop)] { return Prop(env, p); });
    add("PlayerSkin", "pawns", [] { return BuildCharacter("PlayerSkin", Rgb(240, 200, 160), Rgb(60, 130, 220), Rgb(60, 60, 90), 1.0f, false); });
    struct GangLook {
        const char* name;
        Color skin, shirt, pants;
        float scale;
        bool horns;
    };
    const GangLook gangs[] = {
        {"TrollSkin", Rgb(120, 170, 110), Rgb(120, 90, 60), Rgb(80, 60, 40), 1.3f, true},
        {"TreemanSkin", Rgb(130, 100, 70), Rgb(90, 140, 60), Rgb(100, 75, 50), 1.2f, false},
        {"BanditSkin", Rgb(230, 190, 150), Rgb(60, 60, 60), Rgb(40, 40, 50), 1.0f, false},
        {"ShroomSkin", Rgb(240, 230, 210), Rgb(210, 60, 60), Rgb(230, 220, 200), 0.9f, false},
        {"BigfootSkin", Rgb(150, 120, 90), Rgb(120, 95, 70), Rgb(110, 85, 60), 1.5f, false},
        {"PirateSkin", Rgb(230, 190, 150), Rgb(200, 50, 50), Rgb(40, 40, 70), 1.0f, false},
        {"FarmerSkin", Rgb(235, 195, 155), Rgb(90, 120, 200), Rgb(150, 110, 70), 1.0f, false},
    };
    // g is copied because gangs is a local array that is gone by the time the builder runs.
    for (const GangLook& g : gangs)
        add(g.name, "pawns", [g] { return BuildCharacter(g.name, g.skin, g.shirt, g.pants, g.scale, g.horns); });
    for (const char* tool : {"Axe", "Pickaxe", "Sword"})
        for (int level = 1; level <= 5; ++level)
            add(std::string(tool) + std::to_string(level), "tools", [t = std::string(tool), level] { return Tool(t, level); });
    for (const char* armor : {"Helmet", "Chestplate"})
        for (int level = 1; level <= 3; ++level)
            add(std::string(armor) + std::to_string(level), "armor", [a = std::string(armor), level] { return ArmorPiece(a, level); });
    for (const char* refinery : {"Wood", "Rock", "Axe", "Pickaxe", "Sword", "Trader", "Tailor", "Wool", "Raft"})
        add(std::string("Refinery") + refinery, "buildings", [r = std::string(refinery)] { return Refinery(r); });
    for (const char* site : {"House", "Bridge", "Tower"})
        add(std::string("Construction") + site, "buildings", [s = std::string(site)] { return ConstructionSite(s); });
    add("GuideArrow", "props", GuideArrow);
    add("Portal", "buildings", [] { return Portal("Portal", Rgb(120, 80, 240)); });
    add("PortalDungeon", "buildings", [] { return Portal("PortalDungeon", Rgb(240, 90, 50)); });
    add("Raft", "vehicles", Raft);
    add("Ship", "vehicles", Ship);
    add("Rocket", "vehicles", Rocket);
    add("Kraken", "creatures", [] { return BuildKraken(6); });
    add("KrakenLeg", "creatures", BuildKrakenLeg);
    add("Shark", "creatures", BuildShark);
    add("SharkFin", "creatures", BuildSharkFin);
    // look is held by reference, so ResourceLooks must give out a list that stays in place for as
    // long as the kit is used.
    for (const ResourceLook& look : ResourceLooks())
        add("Pickup" + look.key, "pickups", [&look] { return Pickup(look); });
    return kit;
}

}  // namespace

std::string KitAddress(const KitModel& model) {
    // Tools, armor and the raft have the same plain addresses as sprite sheets listed in
    // Icons.cpp, such as "Axe1"; the suffix is added to the model's.
    return model.address + MODEL_SUFFIX;
}

const std::vector<KitModel>& KitModels() {
    // Made once, on the first call, and kept until the program ends, so callers can hold on to the
    // reference.
    static const std::vector<KitModel> kit = MakeKit();
    return kit;
}

}  // namespace content
