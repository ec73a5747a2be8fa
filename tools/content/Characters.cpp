// The player and the NPC gang bodies: rigid parts (body, head, arms, legs) with the attachment
// points the pawn skin names, and one clip for every state of the pawn animator.
#include "Animation.h"
#include "Kit.h"
#include "MeshBuilder.h"

namespace content {

// Builds the node tree first, then the clips that refer to nodes by index. Every length is
// multiplied by s, while angles and times are not, so any size moves alike. The face is on +z and
// the left side on +x.
Model BuildCharacter(const std::string& name, Color skin, Color shirt, Color pants, float s, bool horns) {
    Model m;
    const Vector3 X = Vector3::Right();
    const Vector3 Y = Vector3::Up();
    const Vector3 Z = Vector3::Forward();
    const int root = m.Add(name);
    // Body and legs both hang from the root, so leaning or lifting the body leaves the legs where
    // they are.
    const int body = m.Add("Body", root, {0, 0.55f * s, 0});
    MeshBuilder(m.nodes[body].mesh).Box({0, 0.2f * s, 0}, Vector3{0.42f, 0.46f, 0.28f} * s, shirt);
    MeshBuilder(m.nodes[body].mesh).Box({0, 0.0f, 0}, Vector3{0.44f, 0.08f, 0.30f} * s, Shade(pants, -0.2f));
    const int head = m.Add("Head", body, {0, 0.45f * s, 0});
    {
        // The builder writes into a mesh held inside m.nodes, so it is finished with before the
        // next Add, which can move the nodes.
        MeshBuilder b(m.nodes[head].mesh);
        b.Box({0, 0.15f * s, 0}, Vector3{0.34f, 0.32f, 0.32f} * s, skin);
        b.Box({0.08f * s, 0.18f * s, 0.165f * s}, Vector3{0.05f, 0.07f, 0.02f} * s, Rgb(30, 30, 40));
        b.Box({-0.08f * s, 0.18f * s, 0.165f * s}, Vector3{0.05f, 0.07f, 0.02f} * s, Rgb(30, 30, 40));
        b.Box({0, 0.33f * s, 0}, Vector3{0.36f, 0.06f, 0.34f} * s, Shade(shirt, -0.35f));
        if (horns) {
            // A top radius of 0 brings each horn to a point.
            b.Prism({0.14f * s, 0.3f * s, 0}, 0.05f * s, 0, 0.16f * s, 5, Rgb(235, 225, 200));
            b.Prism({-0.14f * s, 0.3f * s, 0}, 0.05f * s, 0, 0.16f * s, 5, Rgb(235, 225, 200));
        }
    }
    m.Add("HeadPoint", head, {0, 0.34f * s, 0});
    // On the root rather than the head, so it ignores body and head motion and follows only clips
    // that key the root.
    m.Add("BillboardPoint", root, {0, 1.6f * s, 0});
    m.Add("ChestPoint", body, {0, 0.22f * s, 0});
    m.Add("CenterPoint", body, {0, 0.15f * s, 0});
    const int armL = m.Add("ArmLeft", body, {0.27f * s, 0.38f * s, 0});
    const int armR = m.Add("ArmRight", body, {-0.27f * s, 0.38f * s, 0});
    // The boxes lie below the node's origin, so turning an arm swings it from the shoulder.
    for (int arm : {armL, armR}) {
        MeshBuilder b(m.nodes[arm].mesh);
        b.Box({0, -0.16f * s, 0}, Vector3{0.12f, 0.34f, 0.12f} * s, shirt);
        b.Box({0, -0.37f * s, 0}, Vector3{0.11f, 0.1f, 0.11f} * s, skin);
    }
    const int handL = m.Add("HandLeft", armL, {0, -0.4f * s, 0.02f * s});
    const int handR = m.Add("HandRight", armR, {0, -0.4f * s, 0.02f * s});
    m.Add("LeftHandPoint", handL);
    m.Add("RightHandPoint", handR);
    const int legL = m.Add("LegLeft", root, {0.11f * s, 0.55f * s, 0});
    const int legR = m.Add("LegRight", root, {-0.11f * s, 0.55f * s, 0});
    // The hips are 0.55 up, and the shoes are centred 0.5 below them and 0.1 high, which puts the
    // soles at y 0.
    for (int leg : {legL, legR}) {
        MeshBuilder b(m.nodes[leg].mesh);
        b.Box({0, -0.22f * s, 0}, Vector3{0.15f, 0.44f, 0.16f} * s, pants);
        b.Box({0, -0.5f * s, 0.03f * s}, Vector3{0.16f, 0.1f, 0.22f} * s, Rgb(70, 50, 40));
    }

    // The Body node's own offset again: translation keys replace it, so body moves are written
    // relative to this.
    const Vector3 rest{0, 0.55f * s, 0};
    // Finish one clip before asking for the next, as adding a clip can move the earlier ones.
    auto clip = [&m](const char* clipName) -> Clip& {
        Clip& c = m.clips.emplace_back();
        c.name = clipName;
        return c;
    };
    {
        Clip& c = clip("Idle");
        MoveKeys(c, body, {0, 1, 2}, {rest, rest + Vector3{0, 0.02f * s, 0}, rest});
        // About Z, a positive angle takes the left arm away from the body and a negative one does
        // so for the right. First and last keys match, so the loop has no jump.
        RotateKeys(c, armL, Z, {0, 1, 2}, {4, 7, 4});
        RotateKeys(c, armR, Z, {0, 1, 2}, {-4, -7, -4});
        RotateKeys(c, head, Y, {0, 1, 2}, {0, 6, 0});
    }
    // One stride takes a full period. About X, a positive angle swings a limb back and tips the
    // body forward, so at time 0 the left leg is back and the left arm forward, with the right
    // side opposite. The body rises twice, as the legs pass each other: at 0.2 and 0.6 seconds for
    // Walk.
    auto gait = [&](const char* clipName, float period, float legSwing, float armSwing, float lean, float bob) {
        Clip& c = clip(clipName);
        const float h = period * 0.5f, q = period * 0.25f;
        RotateKeys(c, legL, X, {0, h, period}, {legSwing, -legSwing, legSwing});
        RotateKeys(c, legR, X, {0, h, period}, {-legSwing, legSwing, -legSwing});
        RotateKeys(c, armL, X, {0, h, period}, {-armSwing, armSwing, -armSwing});
        RotateKeys(c, armR, X, {0, h, period}, {armSwing, -armSwing, armSwing});
        RotateKeys(c, body, X, {0, period}, {lean, lean});
        MoveKeys(c, body, {0, q, h, h + q, period},
                 {rest, rest + Vector3{0, bob, 0}, rest, rest + Vector3{0, bob, 0}, rest});
    };
    gait("Walk", 0.8f, 28, 24, 3, 0.03f * s);
    gait("Run", 0.5f, 50, 45, 12, 0.06f * s);
    {
        Clip& c = clip("Fall");
        // Angles past 90 degrees put the arms above the shoulders.
        RotateKeys(c, armL, Z, {0, 0.3f, 0.6f}, {140, 155, 140});
        RotateKeys(c, armR, Z, {0, 0.3f, 0.6f}, {-140, -155, -140});
        RotateKeys(c, legL, X, {0, 0.3f, 0.6f}, {20, 5, 20});
        RotateKeys(c, legR, X, {0, 0.3f, 0.6f}, {-10, 10, -10});
    }
    {
        Clip& c = clip("Swim");
        // Lowers the body from 0.55 to 0.30, times s.
        const Vector3 low = rest - Vector3{0, 0.25f * s, 0};
        RotateKeys(c, body, X, {0, 1}, {50, 50});
        MoveKeys(c, body, {0, 0.5f, 1}, {low, low + Vector3{0, 0.04f * s, 0}, low});
        // A full backward count in steps of 90, because keys at 0 and -360 alone would blend as no
        // turn at all. The right arm runs half a turn apart from the left.
        RotateKeys(c, armL, X, {0, 0.25f, 0.5f, 0.75f, 1}, {0, -90, -180, -270, -360});
        RotateKeys(c, armR, X, {0, 0.25f, 0.5f, 0.75f, 1}, {-180, -270, -360, -450, -540});
        // The legs do not inherit the body's lean, so they need their own angles to trail behind.
        RotateKeys(c, legL, X, {0, 0.25f, 0.5f}, {60, 35, 60});
        RotateKeys(c, legR, X, {0, 0.25f, 0.5f}, {35, 60, 35});
    }
    {
        // Out of the water (onto land or a raft): upright again before the idle pose takes over.
        Clip& c = clip("SwimOut");
        // Equal keys hold a pose. Each node that Swim moves is keyed here, since Idle has no keys
        // for the legs or for the body's rotation.
        MoveKeys(c, body, {0, 0.2f}, {rest, rest});
        RotateKeys(c, body, X, {0, 0.2f}, {0, 0});
        RotateKeys(c, legL, X, {0, 0.2f}, {0, 0});
        RotateKeys(c, legR, X, {0, 0.2f}, {0, 0});
        RotateKeys(c, armL, X, {0, 0.2f}, {0, 0});
        RotateKeys(c, armR, X, {0, 0.2f}, {0, 0});
    }
    {
        Clip& c = clip("Climb");
        // The arm and leg of one side reach together, while the other side is in its low pose.
        RotateKeys(c, armL, X, {0, 0.4f, 0.8f}, {-160, -100, -160});
        RotateKeys(c, armR, X, {0, 0.4f, 0.8f}, {-100, -160, -100});
        RotateKeys(c, legL, X, {0, 0.4f, 0.8f}, {-40, 0, -40});
        RotateKeys(c, legR, X, {0, 0.4f, 0.8f}, {0, -40, 0});
        RotateKeys(c, body, X, {0, 0.8f}, {15, 15});
    }
    {
        Clip& c = clip("Axe");
        RotateKeys(c, armR, X, {0, 0.25f, 0.4f, 0.6f}, {0, -150, 30, 0});
        // Turns the right shoulder back for the wind-up, then forward with the blow.
        RotateKeys(c, body, Y, {0, 0.25f, 0.4f, 0.6f}, {0, -25, 20, 0});
    }
    {
        Clip& c = clip("Pickaxe");
        RotateKeys(c, armR, X, {0, 0.3f, 0.45f, 0.7f}, {0, -170, 20, 0});
        RotateKeys(c, armL, X, {0, 0.3f, 0.45f, 0.7f}, {0, -160, 10, 0});
        // Leans back 10 degrees, then bows 20 forward.
        RotateKeys(c, body, X, {0, 0.3f, 0.45f, 0.7f}, {0, -10, 20, 0});
    }
    {
        Clip& c = clip("Sword");
        // The stroke needs two axes, X to raise the arm and Z to sweep it, which RotateKeys cannot
        // give in one channel.
        EulerKeys(c, armR, {0, 0.15f, 0.3f, 0.45f}, {{0, 0, 0}, {-90, 0, 0}, {-90, 0, -70}, {0, 0, 0}});
        RotateKeys(c, body, Y, {0, 0.15f, 0.3f, 0.45f}, {0, 30, -35, 0});
    }
    {
        Clip& c = clip("Stunned");
        RotateKeys(c, head, Z, {0, 0.25f, 0.5f, 0.75f, 1}, {0, 15, 0, -15, 0});
        RotateKeys(c, body, Z, {0, 0.5f, 1}, {-4, 4, -4});
    }
    {
        Clip& c = clip("Hit");
        // Thrown back in 0.1 seconds, with a slower return over 0.2 to the upright pose.
        RotateKeys(c, body, X, {0, 0.1f, 0.3f}, {0, -20, 0});
        RotateKeys(c, head, X, {0, 0.1f, 0.3f}, {0, -15, 0});
    }
    {
        Clip& c = clip("Death");
        // Turning the root takes the whole figure onto its back by 0.6 seconds; the repeated key
        // holds it there until 1.
        RotateKeys(c, root, X, {0, 0.6f, 1}, {0, -90, -90});
        // The 0.15 lift is half the 0.30 depth of the waist box, so the lying body rests on the
        // ground instead of sinking in.
        MoveKeys(c, root, {0, 0.6f, 1}, {{0, 0, 0}, {0, 0.15f * s, -0.3f * s}, {0, 0.15f * s, -0.3f * s}});
        RotateKeys(c, armL, Z, {0, 0.6f}, {0, 60});
        RotateKeys(c, armR, Z, {0, 0.6f}, {0, -60});
    }
    {
        Clip& c = clip("Victory");
        RotateKeys(c, armL, Z, {0, 0.25f, 0.5f, 0.75f, 1}, {150, 170, 150, 170, 150});
        RotateKeys(c, armR, Z, {0, 0.25f, 0.5f, 0.75f, 1}, {-150, -170, -150, -170, -150});
        // Moves the root so that the legs leave the ground too; both hops peak when the arms are
        // highest.
        MoveKeys(c, root, {0, 0.25f, 0.5f, 0.75f, 1}, {{0, 0, 0}, {0, 0.2f * s, 0}, {0, 0, 0}, {0, 0.2f * s, 0}, {0, 0, 0}});
    }
    return m;
}

}  // namespace content
