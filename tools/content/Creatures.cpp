// The kraken with its legs and the shark with its fin.
#include "Animation.h"
#include "Kit.h"
#include "MeshBuilder.h"

#include <cmath>
#include <string>

namespace content {

namespace {
const Color KRAKEN = Rgb(150, 60, 120);
const Color SHARK = Rgb(90, 110, 130);

// A leg of segments that curl up from its base; each segment is a child of the one below.
void AddLegSegments(Model& m, int parent, int segments, float length, float radius) {
    // The node that the next segment hangs from.
    int at = parent;
    const float step = length / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        // The first segment starts at the parent itself, the others one step above the segment
        // below. With length 6 and 5 segments the step is 1.2, and the tip ends at 6.
        const int seg = m.Add("Segment" + std::to_string(i), at, {0, i == 0 ? 0.0f : step, 0});
        // Narrows evenly to a fifth of the radius: 0.7 at the base gives 0.588 after one of five
        // segments and 0.14 at the end. Each r1 equals the next r0, so the segments meet without a
        // ledge.
        const float r0 = radius * (1 - 0.8f * static_cast<float>(i) / static_cast<float>(segments));
        const float r1 = radius * (1 - 0.8f * static_cast<float>(i + 1) / static_cast<float>(segments));
        MeshBuilder(m.nodes[seg].mesh).Prism({0, 0, 0}, r0, r1, step, 6, i % 2 ? KRAKEN : Shade(KRAKEN, -0.1f));
        at = seg;
    }
    m.Add("Tip", at, {0, step, 0});
}
}  // namespace

// Base carries the leg, so turning or scaling it affects all segments. HitPoint hangs from the
// root instead and stays at half the leg's height while the leg moves.
Model BuildKrakenLeg() {
    Model m;
    const int root = m.Add("KrakenLeg");
    const int base = m.Add("Base", root);
    AddLegSegments(m, base, 5, 6.0f, 0.7f);
    m.Add("HitPoint", root, {0, 3.0f, 0});
    const Vector3 X = Vector3::Right();
    // Find gives -1 for a missing name, so the leg needs at least four segments here.
    const int s1 = m.Find("Segment1"), s2 = m.Find("Segment2"), s3 = m.Find("Segment3");
    auto clip = [&m](const char* name) -> Clip& { return m.clips.emplace_back(Clip{name, {}}); };
    {
        Clip& c = clip("Idle");
        // Turns add up along the chain: 8, 10 and 14 degrees bend the outer part by 32, which
        // makes the leg curl.
        RotateKeys(c, s1, X, {0, 1, 2}, {8, -8, 8});
        RotateKeys(c, s2, X, {0, 1, 2}, {10, -10, 10});
        RotateKeys(c, s3, X, {0, 1, 2}, {14, -14, 14});
    }
    {
        Clip& c = clip("Attack");
        // Draws back 30 degrees over 0.6 seconds, then strikes through 110 degrees in 0.2.
        // Segment2 adds its own 20, so the outer part reaches 100.
        RotateKeys(c, base, X, {0, 0.6f, 0.8f, 1.4f}, {0, -30, 80, 0});
        RotateKeys(c, s2, X, {0, 0.6f, 0.8f, 1.4f}, {0, -20, 20, 0});
    }
    {
        Clip& c = clip("Hit");
        // Sideways about Z, unlike the strike, which turns about X.
        RotateKeys(c, base, Vector3::Forward(), {0, 0.1f, 0.3f}, {0, 12, 0});
    }
    {
        Clip& c = clip("Death");
        RotateKeys(c, base, X, {0, 1.0f}, {0, 95});
        // Full size is held until the fall ends at 1 second, then the leg shrinks. Stopping at
        // 0.01 rather than 0 keeps the node's matrix invertible.
        ScaleKeys(c, base, {0, 1.0f, 1.5f}, {{1, 1, 1}, {1, 1, 1}, {0.01f, 0.01f, 0.01f}});
    }
    {
        Clip& c = clip("Appear");
        ScaleKeys(c, base, {0, 0.6f}, {{0.01f, 0.01f, 0.01f}, {1, 1, 1}});
    }
    return m;
}

// The legs hang from the root, not the body, so the body's bobbing and sinking leave them in
// place. Each leg repeats the names Segment0, Segment1 and so on, so a lookup by name finds only
// the first leg's.
Model BuildKraken(int legs) {
    Model m;
    const int root = m.Add("Kraken");
    const int body = m.Add("Body", root, {0, 1.5f, 0});
    // A fixed start value instead of a changing one, as repeated builds should give the same
    // bytes.
    Jitter jitter(77);
    {
        MeshBuilder b(m.nodes[body].mesh);
        b.Rock({0, 1.2f, 0}, {2.2f, 2.6f, 2.2f}, 0.05f, KRAKEN, jitter);
        b.Box({0.8f, 1.6f, 1.9f}, {0.6f, 0.6f, 0.2f}, Rgb(250, 240, 120));
        b.Box({-0.8f, 1.6f, 1.9f}, {0.6f, 0.6f, 0.2f}, Rgb(250, 240, 120));
        // The dark boxes sit 0.1 further forward, so they stand out of the yellow ones.
        b.Box({0.8f, 1.6f, 2.0f}, {0.25f, 0.4f, 0.1f}, Rgb(20, 10, 20));
        b.Box({-0.8f, 1.6f, 2.0f}, {0.25f, 0.4f, 0.1f}, Rgb(20, 10, 20));
    }
    for (int i = 0; i < legs; ++i) {
        // Spaces the legs evenly on a circle of radius 3.5. With 8 legs, leg 2 is at 90 degrees
        // and (3.5, 0, 0). The right-hand rotation applies first: it tips the leg 25 degrees
        // towards +z, and the turn about Y then points that lean outwards. With no legs the loop
        // does not run, so there is no division by zero.
        const float a = 360.0f * static_cast<float>(i) / static_cast<float>(legs);
        const float r = a * 3.14159265f / 180.0f;
        const int leg = m.Add("Leg" + std::to_string(i), root, {3.5f * std::sin(r), 0, 3.5f * std::cos(r)},
                              Quaternion::AngleAxis(a, Vector3::Up()) * Quaternion::AngleAxis(25, Vector3::Right()));
        AddLegSegments(m, leg, 4, 4.0f, 0.5f);
    }
    Clip& idle = m.clips.emplace_back(Clip{"Idle", {}});
    MoveKeys(idle, body, {0, 1.5f, 3}, {{0, 1.5f, 0}, {0, 1.8f, 0}, {0, 1.5f, 0}});
    Clip& death = m.clips.emplace_back(Clip{"Death", {}});
    // Starts from the body's rest height and sinks 5.5 units in two seconds.
    MoveKeys(death, body, {0, 2}, {{0, 1.5f, 0}, {0, -4, 0}});
    return m;
}

Model BuildShark() {
    Model m;
    const int root = m.Add("Shark");
    const int body = m.Add("Body", root);
    {
        MeshBuilder b(m.nodes[body].mesh);
        // Two prisms laid along z, back to back with radius 0.5 where they meet at -0.2. The front
        // one reaches 1.4 and the rear one -1.4, where the tail joins.
        b.Prism({0, 0, -0.2f}, 0.5f, 0.35f, 1.6f, 6, SHARK, Quaternion::AngleAxis(90, Vector3::Right()));
        b.Prism({0, 0, -0.2f}, 0.5f, 0.1f, 1.2f, 6, Rgb(220, 225, 230), Quaternion::AngleAxis(-90, Vector3::Right()));
        b.Prism({0, 0.4f, 0.2f}, 0.3f, 0, 0.7f, 3, SHARK);
        b.Box({0.3f, 0.1f, 1.2f}, {0.08f, 0.1f, 0.1f}, Rgb(10, 10, 10));
        b.Box({-0.3f, 0.1f, 1.2f}, {0.08f, 0.1f, 0.1f}, Rgb(10, 10, 10));
    }
    const int tail = m.Add("Tail", body, {0, 0, -1.4f});
    MeshBuilder(m.nodes[tail].mesh).Prism({0, -0.5f, -0.2f}, 0.05f, 0.3f, 1.0f, 3, SHARK);
    // The hinge is at the back of the jaw and the box lies ahead of it, so a positive turn about X
    // drops the front and opens the mouth.
    const int jaw = m.Add("Jaw", body, {0, -0.2f, 1.0f});
    MeshBuilder(m.nodes[jaw].mesh).Box({0, 0, 0.2f}, {0.5f, 0.12f, 0.5f}, Rgb(200, 90, 90));
    m.Add("MouthPoint", body, {0, 0, 1.5f});
    Clip& swim = m.clips.emplace_back(Clip{"Swim", {}});
    RotateKeys(swim, tail, Vector3::Up(), {0, 0.4f, 0.8f}, {25, -25, 25});
    // The body turns against the tail at the same keys. The tail inherits it, so its net swing is
    // 20 degrees.
    RotateKeys(swim, body, Vector3::Up(), {0, 0.4f, 0.8f}, {-5, 5, -5});
    Clip& attack = m.clips.emplace_back(Clip{"Attack", {}});
    // Shut again by 0.4 seconds and held shut while the body finishes its return at 0.6.
    RotateKeys(attack, jaw, Vector3::Right(), {0, 0.2f, 0.4f, 0.6f}, {0, 35, 0, 0});
    MoveKeys(attack, body, {0, 0.2f, 0.6f}, {{0, 0, 0}, {0, 0.6f, 0.8f}, {0, 0, 0}});
    Clip& appear = m.clips.emplace_back(Clip{"Appear", {}});
    MoveKeys(appear, body, {0, 0.5f}, {{0, -2, 0}, {0, 0, 0}});
    Clip& disappear = m.clips.emplace_back(Clip{"Disappear", {}});
    MoveKeys(disappear, body, {0, 0.5f}, {{0, 0, 0}, {0, -2, 0}});
    return m;
}

Model BuildSharkFin() {
    Model m;
    const int root = m.Add("SharkFin");
    const int fin = m.Add("Fin", root);
    MeshBuilder(m.nodes[fin].mesh).Prism({0, 0, 0}, 0.35f, 0, 0.8f, 3, SHARK);
    Clip& appear = m.clips.emplace_back(Clip{"Appear", {}});
    // Starts lower by the fin's full height of 0.8, so only its point touches y 0 at first.
    MoveKeys(appear, fin, {0, 0.4f}, {{0, -0.8f, 0}, {0, 0, 0}});
    Clip& disappear = m.clips.emplace_back(Clip{"Disappear", {}});
    MoveKeys(disappear, fin, {0, 0.4f}, {{0, 0, 0}, {0, -0.8f, 0}});
    return m;
}

}  // namespace content
