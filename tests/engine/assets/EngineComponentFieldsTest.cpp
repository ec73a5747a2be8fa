// The engine's physics, UI and audio components in documents: their authored fields (many kept
// behind setters with logic) load, copy on instantiation and write back through the one field list.
#include "AssetFixture.h"

#include "engine/assets/DocumentReader.h"
#include "engine/assets/DocumentWriter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/assets/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using assettest::AssetTest;

namespace {

// Adds two things to AssetTest: a way to turn document text straight into live objects, and a
// place to keep the asset handles those objects depend on for the length of a test.
class EngineComponentFieldsTest : public AssetTest {
protected:
    // Parses the text, fills a context with the assets it refers to, builds the objects and
    // returns the roots in document order. Text that does not parse gives an empty vector, so
    // callers assert the size before they index the result.
    std::vector<GameObject*> Build(const std::string& text, DocumentKind kind) {
        std::vector<GameObject*> result;
        auto document = DocumentReader::Parse(text, kind, "Doc");
        if (!document) return result;
        DocumentContext context("Doc");
        // The context has to be filled before BuildObjects reads it. The handles go to a member
        // and not to a local, so they outlive this call along with the objects that were built.
        AssetCatalogue::ResolveAddressesInto(context, holds);
        for (const BuiltRoot& root : DocumentReader::BuildObjects(*document, kind, context, nullptr)) {
            // Activation is left to the caller of BuildObjects, so only roots marked active are
            // switched on here, and only once the whole document has been built.
            if (root.active) root.object->SetActive(true);
            result.push_back(root.object);
        }
        return result;
    }
    std::vector<AssetHandle<Object>> holds;
};

// Walks down from `go` one path segment at a time and returns null as soon as a segment has no
// matching child. For "Hud/Frame" the first pass takes "Hud" and moves start to 4, the second
// takes "Frame" and moves start to 10, past the length of 9, which ends the loop. An empty path
// looks for a child with an empty name; it does not return `go`.
GameObject* Child(const GameObject* go, const std::string& path) {
    const GameObject* at = go;
    std::size_t start = 0;
    while (at && start <= path.size()) {
        // After the last slash find returns npos, and min turns that into the path's length so
        // that the last segment is cut off correctly.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        const GameObject* next = nullptr;
        // The loop does not stop at a match, so among siblings of the same name the last one wins.
        for (int i = 0; i < at->transform()->ChildCount(); ++i)
            if (at->transform()->GetChild(i)->gameObject()->name == name) next = at->transform()->GetChild(i)->gameObject();
        at = next;
        start = end + 1;
    }
    return const_cast<GameObject*>(at);
}

// Whether every key and value of `authored` is in `written` (numbers compared as numbers).
::testing::AssertionResult Covers(const Json& written, const Json& authored, const std::string& where = "") {
    // Only the authored keys are walked, so keys that the writer adds, such as fields left at
    // their defaults, do not count as a difference.
    if (authored.is_object()) {
        if (!written.is_object()) return ::testing::AssertionFailure() << where << " is not an object";
        for (auto it = authored.begin(); it != authored.end(); ++it) {
            // The key is tested first because operator[] on a const Json must not be given a key
            // that is absent.
            if (!written.contains(it.key())) return ::testing::AssertionFailure() << where << "." << it.key() << " is missing";
            if (auto r = Covers(written[it.key()], *it, where + "." + it.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (authored.is_array()) {
        // Arrays are stricter than objects: the length must match and elements are compared by
        // position, so an extra or reordered element fails.
        if (!written.is_array() || written.size() != authored.size())
            return ::testing::AssertionFailure() << where << " has another length";
        for (std::size_t i = 0; i < authored.size(); ++i)
            if (auto r = Covers(written[i], authored[i], where + "[" + std::to_string(i) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    // Both sides are read as double, so 3 and 3.0 agree. There is no tolerance: 0.1 matches only
    // if the written number parses back to the very same double.
    if (authored.is_number() && written.is_number() && authored.get<double>() == written.get<double>())
        return ::testing::AssertionSuccess();
    if (authored == written) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << where << " is " << written.dump() << ", not " << authored.dump();
}

// Checks every authored value on a built or copied hierarchy.
void ExpectAuthoredValues(GameObject* crate) {
    // The name in the trace tells a failure on the prefab from one on its copy, since this
    // function runs for both.
    SCOPED_TRACE(crate->name);
    auto* body = crate->GetComponent<Rigidbody>();
    // A failed ASSERT returns from this function only, and the calling test carries on. The macro
    // also requires the function to return void.
    ASSERT_NE(body, nullptr);
    // The authored floats compared here, such as 2.5, 0.5 and 0.25, are exact in binary, so plain
    // equality is enough.
    EXPECT_EQ(body->Mass(), 2.5f);
    EXPECT_EQ(body->Drag(), 0.5f);
    EXPECT_EQ(body->AngularDrag(), 0.25f);
    EXPECT_TRUE(body->UseGravity());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints::FreezeRotation);
    auto* box = crate->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_FALSE(box->Enabled());
    EXPECT_EQ(box->Center(), (Vector3{0, 0.5f, 0}));
    EXPECT_EQ(box->Size(), (Vector3{2, 1, 3}));
    auto* sphere = crate->GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->Radius(), 2.0f);
    EXPECT_TRUE(sphere->Enabled());
    EXPECT_FALSE(sphere->IsTrigger());
    auto* source = crate->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->Name(), "TestSound");
    EXPECT_GT(source->clip->Samples(), 0);
    EXPECT_EQ(source->volume, 0.5f);
    EXPECT_EQ(source->pitch, 1.25f);
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(source->spatialBlend, 1.0f);
    EXPECT_EQ(source->rolloffMode, AudioRolloffMode::Linear);
    EXPECT_EQ(source->minDistance, 2.0f);
    EXPECT_EQ(source->maxDistance, 40.0f);

    GameObject* hud = Child(crate, "Hud");
    ASSERT_NE(hud, nullptr);
    auto* canvas = hud->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, RenderMode::WorldSpace);
    EXPECT_EQ(canvas->sortingOrder, 3);
    EXPECT_EQ(canvas->scaleMode, CanvasScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(canvas->referenceResolution, (Vector2{1080, 1920}));
    EXPECT_EQ(canvas->matchWidthOrHeight, 0.5f);
    // This size is the base for the frame's rectangle checked further down.
    EXPECT_EQ(canvas->rectTransform()->SizeDelta(), (Vector2{800, 600}));
    auto* group = hud->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Alpha(), 0.5f);
    EXPECT_FALSE(group->interactable);
    EXPECT_TRUE(group->blocksRaycasts);

    // A RectTransform declared on an object with no UI component of its own.
    GameObject* frame = Child(crate, "Hud/Frame");
    ASSERT_NE(frame, nullptr);
    auto* frameRect = dynamic_cast<RectTransform*>(frame->transform());
    ASSERT_NE(frameRect, nullptr);
    // The inset takes 10 from each side: 800 - 20 = 780 wide and 600 - 20 = 580 high. The
    // rectangle is measured from a centred pivot, so it starts at -780 / 2 = -390 and -580 / 2 =
    // -290.
    EXPECT_EQ(frameRect->rect(), (Rect{-390, -290, 780, 580}));  // stretched over the canvas, 10 in
    auto* slider = frame->GetComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->maxValue, 10.0f);
    EXPECT_TRUE(slider->wholeNumbers);
    EXPECT_EQ(slider->Value(), 7.0f);  // set after its range
    EXPECT_EQ(slider->direction, SliderDirection::BottomToTop);

    GameObject* icon = Child(crate, "Hud/Frame/Icon");
    ASSERT_NE(icon, nullptr);
    auto* iconRect = dynamic_cast<RectTransform*>(icon->transform());
    ASSERT_NE(iconRect, nullptr);
    EXPECT_EQ(iconRect->AnchoredPosition(), (Vector2{10, -10}));
    // The frame reaches from -390 to 390 and from -290 to 290, so its top left corner is (-390,
    // 290). Adding the anchored position (10, -10) gives (-380, 280).
    EXPECT_EQ(iconRect->LocalPosition(), (Vector3{-380, 280, 0}));  // the frame's top left corner, 10 in
    EXPECT_EQ(iconRect->SizeDelta(), (Vector2{64, 64}));
    auto* image = icon->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    // The reference must resolve before its target is passed to AddressOf below.
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(AssetCatalogue::AddressOf(image->sprite.Get()), "TestIcon");
    EXPECT_EQ(image->color, (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(image->type, ImageType::Filled);
    EXPECT_EQ(image->fillMethod, FillMethod::Horizontal);
    EXPECT_EQ(image->fillOrigin, 1);
    EXPECT_EQ(image->FillAmount(), 0.25f);

    GameObject* label = Child(crate, "Hud/Label");
    ASSERT_NE(label, nullptr);
    auto* text = label->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Hello <b>there</b>");
    EXPECT_EQ(text->fontSize, 24.0f);
    EXPECT_FALSE(text->richText);
    EXPECT_EQ(dynamic_cast<RectTransform*>(label->transform())->AnchoredPosition(), (Vector2{0, 40}));
}

// Takes one prefab through load, instantiate, write and read again. The same expectations run on
// the loaded prefab and on the copy, and the written text serves as the reference for the later
// stages.
TEST_F(EngineComponentFieldsTest, APrefabOfPhysicsUiAndAudioLoadsCopiesAndWritesBack) {
    LogCapture log;
    auto prefab = AssetCatalogue::LoadAssetNow<GameObject>("TestAuthored");
    ASSERT_TRUE(prefab.Result());
    // The streamed part is evaluated only when the expectation fails, which means there is an
    // entry, so index 0 is in range.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries()[0].message;
    GameObject* crate = prefab.Result();
    ExpectAuthoredValues(crate);

    // Instantiation copies every value through the setters; the copy's physics takes its shape.
    GameObject* copy = Instantiate(crate);
    ASSERT_NE(copy, nullptr);
    ExpectAuthoredValues(copy);
    EXPECT_EQ(copy->GetComponent<AudioSource>()->clip, crate->GetComponent<AudioSource>()->clip);  // shared
    RaycastHit hit;
    // The ray starts at z = -10 at the height of the sphere's centre and enters the sphere at z =
    // -2, hence a distance of 8.
    ASSERT_TRUE(Physics::Raycast({0, 1, -10}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);  // radius 2 around (0, 1, 0); the disabled box is out

    // Writing gives back every authored value, and what is written reads back to the same text.
    const std::string written = DocumentWriter::WritePrefab(*crate);
    std::string source, error;
    ASSERT_TRUE(AssetCatalogue::ReadContentText("TestAuthored", source, error)) << error;
    // The order of arguments matters: the written text may hold more than the source, but not
    // less.
    EXPECT_TRUE(Covers(Json::parse(written), Json::parse(source)));
    // Instantiate gives the copy another name, which would otherwise show up as a difference
    // between the two texts.
    copy->name = crate->name;
    EXPECT_EQ(DocumentWriter::WritePrefab(*copy), written);
    // Closes the circle from text to objects and back to text, which must reproduce the first
    // output exactly.
    const std::vector<GameObject*> built = Build(written, DocumentKind::Prefab);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(DocumentWriter::WritePrefab(*built[0]), written);
    EXPECT_TRUE(log.Entries().empty()) << log.Entries()[0].message;
}

// Each row puts one wrongly typed value on an object named A, then checks the logged error and
// what the component holds afterwards. A bad value must cost no more than its own field or vector
// part.
TEST_F(EngineComponentFieldsTest, AWronglyTypedAccessorFieldLogsAndKeepsItsDefault) {
    // `what` labels failures, `components` is JSON pasted unchanged into the scene text, `message`
    // is looked up in the log, and `check` inspects the built object.
    struct Case {
        const char* what;
        std::string components;
        const char* message;
        std::function<void(GameObject*)> check;
    };
    const std::vector<Case> cases = {
        {"a number that is a text", R"([{"type": "SphereCollider", "fields": {"radius": "big", "center": {"x": 1}}}])",
         "Doc: object 'A', SphereCollider.radius: expected a finite number that fits, found \"big\"; the field keeps its default",
         [](GameObject* go) {
             auto* sphere = go->GetComponent<SphereCollider>();
             // The radius stays at its default 0.5, while the centre next to it still loads. Its
             // missing y and z keep their default of 0.
             EXPECT_EQ(sphere->Radius(), 0.5f);
             EXPECT_EQ(sphere->Center(), (Vector3{1, 0, 0}));
         }},
        {"a bad part of a vector", R"([{"type": "RectTransform", "fields": {"anchorMin": {"x": "left", "y": 1}}}])",
         "Doc: object 'A', RectTransform.anchorMin.x: expected a finite number",
         [](GameObject* go) {
             // Only the bad part falls back: x keeps its default 0.5 and y takes the authored 1.
             EXPECT_EQ(dynamic_cast<RectTransform*>(go->transform())->AnchorMin(), (Vector2{0.5f, 1}));
         }},
        {"a fractional enumeration", R"([{"type": "Rigidbody", "fields": {"constraints": 2.5, "mass": 3}}])",
         "Doc: object 'A', Rigidbody.constraints: expected a whole number (an enumeration value)",
         [](GameObject* go) {
             // The value 2.5 is refused as a whole and not cut down to 2, and the mass after it
             // still loads.
             EXPECT_EQ(go->GetComponent<Rigidbody>()->Constraints(), RigidbodyConstraints::None);
             EXPECT_EQ(go->GetComponent<Rigidbody>()->Mass(), 3.0f);
         }},
        {"a flag that is a number", R"([{"type": "BoxCollider", "fields": {"enabled": 0}}])",
         "Doc: object 'A', BoxCollider.enabled: expected true or false",
         [](GameObject* go) { EXPECT_TRUE(go->GetComponent<BoxCollider>()->Enabled()); }},
        {"a text that is a number", R"([{"type": "Text", "fields": {"text": 5}}])", "Doc: object 'A', Text.text: expected a text",
         [](GameObject* go) { EXPECT_EQ(go->GetComponent<Text>()->text(), ""); }},
        {"a clip that is no reference", R"([{"type": "AudioSource", "fields": {"clip": 3}}])",
         "Doc: object 'A', AudioSource.clip: expected a sound",
         [](GameObject* go) { EXPECT_EQ(go->GetComponent<AudioSource>()->clip, nullptr); }},
        {"a clip that names no sound", R"([{"type": "AudioSource", "fields": {"clip": {"address": "TestIcon"}}}])",
         "Doc: object 'A', AudioSource.clip: 'TestIcon' is not a sound",
         [](GameObject* go) { EXPECT_EQ(go->GetComponent<AudioSource>()->clip, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each row, so a message from an earlier row cannot satisfy this one.
        LogCapture log;
        const auto roots = Build(R"({"kind": "scene", "objects": [{"name": "A", "components": )" + c.components + "}]}",
                                 DocumentKind::Scene);
        ASSERT_EQ(roots.size(), 1u);
        // The log may be empty when this fails, so the message checks for that before reading the
        // first entry.
        EXPECT_TRUE(log.Contains(c.message, LogType::Error)) << (log.Entries().empty() ? "nothing logged" : log.Entries()[0].message);
        c.check(roots[0]);
        // Removes the object before the next row builds another one named A.
        Object::DestroyImmediate(roots[0]);
    }
}

// A clip is saved as the address it was loaded from. One built from samples has none, so the
// writer keeps the key with a null value and warns.
TEST_F(EngineComponentFieldsTest, AClipMadeInCodeIsWrittenAsNullWithAWarning) {
    GameObject* go = GameObject::Create("Beeper");
    go->AddComponent<AudioSource>()->clip = AudioClip::FromSamples("beep", 1, 8000, std::vector<float>(80, 0.5f));
    LogCapture log;
    const Json written = Json::parse(DocumentWriter::WritePrefab(*go));
    // AudioSource is the only component added to the object, so it is expected at index 0.
    EXPECT_TRUE(written["objects"][0]["components"][0]["fields"]["clip"].is_null());
    EXPECT_TRUE(log.Contains("the clip 'beep' was not loaded from an address; written as null", LogType::Warning));
}

}  // namespace
