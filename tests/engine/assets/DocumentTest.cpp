// Documents: every malformed case logs (naming the document and the place) and building goes on
// with the defaults; documents written from objects built in code read back the same.
#include "AssetFixture.h"

#include "engine/assets/DocumentReader.h"
#include "engine/assets/DocumentWriter.h"
#include "engine/core/Debug.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/io/TempFolder.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;
using assettest::AssetTest;
using assettest::Marker;
using assettest::Mood;
using assettest::Spinner;
using assettest::ToolData;

namespace {

// Runs document text through the reader's own steps, without a catalogue load or a frame in
// between, so a test can look at the objects and the log straight after `Build`.
class DocumentTest : public AssetTest {
protected:
    // Builds a document into the active scene; returns the roots (activated as authored).
    std::vector<GameObject*> Build(const std::string& text, DocumentKind kind = DocumentKind::Scene) {
        std::vector<GameObject*> result;
        // The name given here opens the messages, as in "Broken: object 'A'", and has to agree
        // with the one given to the context below.
        auto document = DocumentReader::Parse(text, kind, "Broken");
        // Text that is not JSON, or is of another kind, ends here with an empty list; the reader
        // has already logged why.
        if (!document) return result;
        DocumentContext context("Broken");
        // Addresses are resolved before building, so that references to assets can be filled in
        // while the objects are made.
        AssetCatalogue::ResolveAddressesInto(context, holds);
        for (const BuiltRoot& root : DocumentReader::BuildObjects(*document, kind, context, nullptr)) {
            // The reader returns the authored active flag beside the object and leaves it to the
            // caller to apply. Switching a root on only now means its fields are already in place
            // when its callbacks run.
            if (root.active) root.object->SetActive(true);
            result.push_back(root.object);
        }
        return result;
    }
    // Within the fixture and its tests this function hides the type `engine::Scene`, so code here
    // that needs the type has to qualify it.
    static std::string Scene(const std::string& objects) { return R"({"kind": "scene", "objects": )" + objects + "}"; }
    // Wraps the fields in a single object `A` with one Spinner, so `{"count": 2}` becomes a whole
    // scene and messages begin with "object 'A', Spinner". Neither the object nor the component
    // has an id, so nothing can refer to them.
    static std::string OneSpinner(const std::string& fields) {
        return Scene(R"([{"name": "A", "components": [{"type": "Spinner", "fields": )" + fields + "}]}]");
    }
    // A member and not a local of `Build`, so the asset handles last as long as the test and the
    // built objects can go on using what they refer to.
    std::vector<AssetHandle<Object>> holds;
};

// One row of the table below. `message` need only be part of a logged line, but `type` must match,
// so a warning cannot stand in for an error. `check` may be null where the log alone is of
// interest.
struct MalformedCase {
    const char* what;
    std::string text;
    const char* message;
    LogType type;
    std::function<void(const std::vector<GameObject*>&)> check;
};

// Null for an empty list, so a document that built nothing does not index past the end.
Spinner* SpinnerOf(const std::vector<GameObject*>& roots) {
    return roots.empty() ? nullptr : roots[0]->GetComponent<Spinner>();
}

// Each row holds one fault, the message it must give and, where useful, what must have survived
// around it. The common rule is that a fault costs the smallest part it can: a field keeps its
// default, a component or entry is skipped, and the rest is built.
TEST_F(DocumentTest, EveryMalformedCaseLogsAndRecovers) {
    const std::vector<MalformedCase> cases = {
        {"unknown component type", Scene(R"([{"name": "A", "components": [{"type": "Nope"}, {"type": "Marker"}]}])"),
         "Broken: object 'A', Nope: unknown component type 'Nope'; the component is skipped", LogType::Error,
         [](const std::vector<GameObject*>& roots) { EXPECT_NE(roots.at(0)->GetComponent<Marker>(), nullptr); }},
        {"dangling id", OneSpinner(R"({"partner": {"id": 99}, "speed": 3})"),
         "Broken: object 'A', Spinner.partner: no object or component has the id 99", LogType::Error,
         [](const std::vector<GameObject*>& roots) {
             // The reference stays null, and the speed given after it is still read, so an unknown
             // id does not stop the remaining fields.
             EXPECT_FALSE(SpinnerOf(roots)->partner);
             EXPECT_EQ(SpinnerOf(roots)->speed, 3);
         }},
        {"wrongly typed number", OneSpinner(R"({"speed": "fast", "count": 2})"),
         "Broken: object 'A', Spinner.speed: expected a finite number that fits, found \"fast\"; the field keeps its default",
         LogType::Error,
         [](const std::vector<GameObject*>& roots) {
             // The 1 is the default from the class, not a converted value: the text "fast" is
             // refused and leaves the member untouched.
             EXPECT_EQ(SpinnerOf(roots)->speed, 1);
             EXPECT_EQ(SpinnerOf(roots)->count, 2);
         }},
        {"fractional integer", OneSpinner(R"({"count": 2.5})"), "Spinner.count: expected a whole number that fits",
         LogType::Error, [](const std::vector<GameObject*>& roots) { EXPECT_EQ(SpinnerOf(roots)->count, 0); }},
        {"wrongly typed field of a nested record", OneSpinner(R"({"route": [{"wait": "x", "offset": {"x": 2}}]})"),
         "Broken: object 'A', Spinner.route[0].wait: expected a finite number", LogType::Error,
         [](const std::vector<GameObject*>& roots) {
             ASSERT_EQ(SpinnerOf(roots)->route.size(), 1u);
             // `offset` comes after the bad `wait` in the same record and is still read. Its
             // missing `y` and `z` are no fault.
             EXPECT_EQ(SpinnerOf(roots)->route[0].offset.x, 2);
             EXPECT_EQ(SpinnerOf(roots)->route[0].wait, 0);
         }},
        {"a list that is not one", OneSpinner(R"({"steps": 5})"), "Spinner.steps: expected a list", LogType::Error,
         [](const std::vector<GameObject*>& roots) { EXPECT_TRUE(SpinnerOf(roots)->steps.empty()); }},
        {"a reference that is not one", OneSpinner(R"({"partner": 5})"), "Spinner.partner: expected a reference",
         LogType::Error, nullptr},
        {"a reference of the wrong type",
         Scene(R"([{"name": "A", "components": [{"type": "Spinner", "fields": {"partner": {"id": 5}}}]},
                   {"id": 5, "name": "M", "components": [{"type": "Marker"}]}])"),
         "Broken: object 'A', Spinner.partner: 'M' is not a Spinner", LogType::Error,
         [](const std::vector<GameObject*>& roots) { EXPECT_FALSE(SpinnerOf(roots)->partner); }},
        {"an address that does not load", OneSpinner(R"({"tool": {"address": "Nowhere"}})"),
         "Spinner.tool: the address 'Nowhere' does not load", LogType::Error,
         [](const std::vector<GameObject*>& roots) { EXPECT_FALSE(SpinnerOf(roots)->tool); }},
        {"an unknown field", OneSpinner(R"({"sped": 2})"), "Broken: object 'A', Spinner: unknown field 'sped' is ignored",
         LogType::Warning, nullptr},
        {"a repeated id", Scene(R"([{"id": 1, "name": "A"}, {"id": 1, "name": "B"}])"),
         "Broken: object 'B': the id 1 is used twice", LogType::Error,
         [](const std::vector<GameObject*>& roots) { EXPECT_EQ(roots.size(), 2u); }},
        {"a layer out of range", Scene(R"([{"name": "A", "layer": 40}])"), "Broken: object 'A': the layer 40 is outside 0 to 31",
         LogType::Error, [](const std::vector<GameObject*>& roots) { EXPECT_EQ(roots.at(0)->Layer(), 0); }},
        {"a wrongly typed object key", Scene(R"([{"name": "A", "position": {"x": "left", "y": 2}}])"),
         "Broken: object 'A', position.x: expected a finite number", LogType::Error,
         [](const std::vector<GameObject*>& roots) { EXPECT_EQ(roots.at(0)->transform()->LocalPosition(), (Vector3{0, 2, 0})); }},
        {"a rotation of no length", Scene(R"([{"name": "A", "rotation": {"x": 0, "y": 0, "z": 0, "w": 0}}])"),
         "Broken: object 'A': the rotation has no length; the identity is kept", LogType::Error,
         [](const std::vector<GameObject*>& roots) { EXPECT_EQ(roots.at(0)->transform()->LocalRotation(), Quaternion::Identity()); }},
        {"an object entry that is no object", Scene(R"([3, {"name": "B"}])"),
         "Broken: object 'objects[0]': the entry is not a JSON object; it is skipped", LogType::Error,
         [](const std::vector<GameObject*>& roots) {
             // The 3 is dropped and takes no place in the result, so `B`, second in the document,
             // is the first root.
             ASSERT_EQ(roots.size(), 1u);
             EXPECT_EQ(roots[0]->name, "B");
         }},
        {"a component without a type", Scene(R"([{"name": "A", "components": [{"fields": {}}]}])"),
         "Broken: object 'A', components[0]: the component has no \"type\" text", LogType::Error, nullptr},
        {"components that are no list", Scene(R"([{"name": "A", "components": {"type": "Marker"}}])"),
         "'components' is not a list", LogType::Error, nullptr},
        {"a transform entry", Scene(R"([{"name": "A", "components": [{"type": "Transform"}]}])"),
         "the transform is given by the object's", LogType::Error, nullptr},
        {"an enabled flag that is no bool", Scene(R"([{"name": "A", "components": [{"type": "Marker", "enabled": 1}]}])"),
         "'enabled' is 1, not true or false", LogType::Error, nullptr},
        {"an unknown object key", Scene(R"([{"name": "A", "colour": 3}])"), "Broken: object 'A': unknown key 'colour' is ignored",
         LogType::Warning, nullptr},
        {"no objects list", R"({"kind": "scene", "object": []})", "Broken: the document has no \"objects\" list", LogType::Error,
         [](const std::vector<GameObject*>& roots) { EXPECT_TRUE(roots.empty()); }},
        {"a prefab of two roots", R"({"kind": "prefab", "objects": [{"name": "A"}, {"name": "B"}]})",
         "a prefab has exactly one root object, this one has 2; only the first is built", LogType::Error,
         [](const std::vector<GameObject*>& roots) { EXPECT_EQ(roots.size(), 1u); }},
        {"not JSON", "{\"kind\": \"scene\", ", "Broken: the document cannot be read", LogType::Error,
         [](const std::vector<GameObject*>& roots) { EXPECT_TRUE(roots.empty()); }},
        {"the wrong kind", R"({"kind": "data", "objects": []})", "Broken: the document's \"kind\" is \"data\", not \"scene\"",
         LogType::Error, nullptr},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each row, since a message from an earlier row could otherwise satisfy
        // this one; several begin with the same words.
        LogCapture log;
        // The kind is taken from the text: a row containing "prefab" in quotes is read as a
        // prefab, the others as scenes. The row whose kind is "data" is therefore read as a scene,
        // which is the mismatch it wants.
        const DocumentKind kind = c.text.find("\"prefab\"") != std::string::npos ? DocumentKind::Prefab : DocumentKind::Scene;
        const std::vector<GameObject*> roots = Build(c.text, kind);
        // On failure the first logged line is shown, as a changed wording is easier to spot than a
        // bare false.
        EXPECT_TRUE(log.Contains(c.message, c.type)) << (log.Entries().empty() ? "nothing logged" : log.Entries()[0].message);
        if (c.check) c.check(roots);
        // Destroyed at once and not at the end of the frame, because no frame runs between the
        // rows and the objects would pile up in the active scene.
        for (GameObject* go : roots) Object::DestroyImmediate(go);
    }
}

TEST_F(DocumentTest, DataDocumentsValidateAsWell) {
    // Parses and builds without the catalogue. The asset is owned by the returned pointer and is
    // used after the document and context of this call are gone.
    auto read = [](const std::string& text) -> std::unique_ptr<DataAsset> {
        auto document = DocumentReader::Parse(text, DocumentKind::Data, "Broken");
        if (!document) return nullptr;
        DocumentContext context("Broken");
        return DocumentReader::BuildDataAsset(*document, context);
    };
    LogCapture log;
    EXPECT_EQ(read(R"({"kind": "data", "type": "Nope"})"), nullptr);
    EXPECT_TRUE(log.Contains("Broken: unknown data asset type 'Nope'", LogType::Error));
    // `Spinner` is a registered name, so finding the type is not enough; it must also be a data
    // asset.
    EXPECT_EQ(read(R"({"kind": "data", "type": "Spinner"})"), nullptr);  // a component is no data asset
    auto tool = read(R"({"kind": "data", "type": "ToolData", "fields": {"level": "high", "damage": [1, "x", 3]}})");
    ASSERT_NE(tool, nullptr);
    auto* t = static_cast<ToolData*>(tool.get());
    // The document gives no name, so the asset takes the name of the document it was read from.
    EXPECT_EQ(t->name, "Broken");
    EXPECT_EQ(t->level, 0);
    // A bad element keeps its place with the value 0: `[1, "x", 3]` becomes 1, 0, 3. Dropping it
    // would move the 3 to index 1 and shift whatever is looked up by position.
    EXPECT_EQ(t->damage, (std::vector<float>{1, 0, 3}));
    EXPECT_TRUE(log.Contains("Broken: ToolData.level: expected a whole number", LogType::Error));
    EXPECT_TRUE(log.Contains("Broken: ToolData.damage[1]: expected a finite number", LogType::Error));
}

// Draws the line between the two outcomes of a load: faults inside a readable document are logged
// and the scene stands, while text that cannot be parsed fails the operation.
TEST_F(DocumentTest, AScenePartlyBrokenStillLoadsAndAnUnreadableOneFails) {
    engine::test::TempFolder folder;
    Write(folder.Path(), "manifest.json", R"({"assets": {"Partly": {"type": "scene", "path": "Partly.json"},
                                                          "Garbage": {"type": "scene", "path": "Garbage.json"}}})");
    // Two faults in one component, to show that the first does not hide the second from the log.
    Write(folder.Path(), "Partly.json", OneSpinner(R"({"speed": "fast", "partner": {"id": 7}})"));
    Write(folder.Path(), "Garbage.json", "<html>");
    AssetCatalogue::SetContentRoot(folder.Path());
    LogCapture log;
    SceneLoadOperation partly = SceneLoader::LoadSceneAsync("Partly");
    ASSERT_TRUE(RunUntil([&] { return partly.IsDone(); }));
    EXPECT_EQ(partly.Status(), AsyncStatus::Succeeded);
    ASSERT_NE(partly.GetScene(), nullptr);
    EXPECT_TRUE(log.Contains("Partly: object 'A', Spinner.speed", LogType::Error));
    EXPECT_TRUE(log.Contains("Partly: object 'A', Spinner.partner", LogType::Error));
    // Rejected fields must not keep the component from waking, nor make it wake twice.
    EXPECT_EQ(partly.GetScene()->GetRootGameObjects()[0]->GetComponent<Spinner>()->awakeCount, 1);

    // Single mode replaces the open scenes when it succeeds, so this load would remove `Partly` if
    // the old scene were dropped before the new document had been read.
    SceneLoadOperation garbage = SceneLoader::LoadSceneAsync("Garbage", LoadSceneMode::Single);
    ASSERT_TRUE(RunUntil([&] { return garbage.IsDone(); }));
    EXPECT_EQ(garbage.Status(), AsyncStatus::Failed);
    EXPECT_TRUE(log.Contains("Garbage: the document cannot be read", LogType::Error));
    EXPECT_NE(SceneManager::GetSceneByName("Partly"), nullptr);  // a failed single load replaces nothing
}

// Builds a rig with values that are hard to store, writes it, reads it back and compares field by
// field. The closing parts cover a reference that leaves the hierarchy, a data asset and a whole
// scene.
TEST_F(DocumentTest, ObjectsBuiltInCodeWriteDocumentsThatReadBackTheSame) {
    // Both come from the repository's content, so they have addresses; the writer can store a
    // reference to them as an address, not as an id within the document.
    auto tool = AssetCatalogue::LoadAssetNow<ToolData>("TestToolData");
    auto prefab = AssetCatalogue::LoadAssetNow<GameObject>("TestPrefab");
    ASSERT_TRUE(tool.Result() && prefab.Result());

    GameObject* root = GameObject::Create("Rig");
    root->SetLayer(3);
    root->tag = "Player";
    root->transform()->SetLocalPosition({1, 2, 3});
    root->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    GameObject* arm = GameObject::Create("Arm", root->transform());
    // The child is inactive while its parent is active, so the flag must be stored for each object
    // and not taken from the root.
    arm->SetActive(false);
    auto* s = root->AddComponent<Spinner>();
    // 0.1 has no exact binary form, so the text needs enough digits to give the same float again;
    // the comparison below is exact.
    s->speed = 0.1f;
    s->count = -7;
    s->clockwise = true;
    // The quotes inside the label would end the JSON string early if they were not escaped.
    s->label = "rig \"one\"";
    s->mood = Mood::Angry;
    s->tilt = Quaternion::Euler(10, 20, 30);
    s->tint = Color{0.25f, 0.5f, 0.75f, 1};
    // JSON has no number for infinity, so the stepped tangent needs a form of its own in the text.
    // It is the fourth value of the first key, read back below as `outTangent`.
    s->curve = AnimationCurve{{0, 0, 0, std::numeric_limits<float>::infinity()}, {1, 1, 0, 0}};
    // Colour and alpha have separate key lists, here with different times as well (0 and 1 against
    // 0 and 0.5), so neither list can be rebuilt from the other.
    s->gradient.SetKeys({{Color{1, 0, 0, 1}, 0}, {Color{0, 0, 1, 1}, 1}}, {{1, 0}, {0.5f, 1}});
    s->gradient.mode = GradientMode::Fixed;
    s->steps = {3, 1};
    s->route = {assettest::Waypoint{{1, 2, 3}, 0.25f, Ref<Transform>(arm->transform())}};
    auto* a = arm->AddComponent<Spinner>();
    a->SetEnabled(false);
    // The two components refer to each other, so whichever is read first points to one that does
    // not exist yet. References can be filled in only after all the components have been made.
    s->partner = a;
    a->partner = s;
    s->pivot = arm->transform();
    // The null entry has to survive as a null entry; leaving it out would shorten the list to one.
    s->targets = {Ref<GameObject>(root), nullptr};
    s->tool = tool.Result();
    s->prefab = prefab.Result();

    const std::string text = DocumentWriter::WritePrefab(*root);
    // Starts after the writing, so the next check judges the reading alone. The same capture stays
    // in use for the warning further down.
    LogCapture log;
    const std::vector<GameObject*> built = Build(text, DocumentKind::Prefab);
    // The message part is evaluated only when the check fails, so indexing the first entry is not
    // done on an empty log.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries()[0].message;
    ASSERT_EQ(built.size(), 1u);
    GameObject* copy = built[0];
    EXPECT_EQ(copy->name, "Rig");
    EXPECT_EQ(copy->Layer(), 3);
    EXPECT_EQ(copy->tag, "Player");
    EXPECT_EQ(copy->transform()->LocalPosition(), root->transform()->LocalPosition());
    EXPECT_EQ(copy->transform()->LocalRotation(), root->transform()->LocalRotation());
    GameObject* copyArm = copy->transform()->GetChild(0)->gameObject();
    EXPECT_FALSE(copyArm->ActiveSelf());

    auto* cs = copy->GetComponent<Spinner>();
    auto* ca = copyArm->GetComponent<Spinner>();
    ASSERT_TRUE(cs && ca);
    EXPECT_EQ(cs->speed, 0.1f);
    EXPECT_EQ(cs->count, -7);
    EXPECT_TRUE(cs->clockwise);
    EXPECT_EQ(cs->label, s->label);
    EXPECT_EQ(cs->mood, Mood::Angry);
    EXPECT_EQ(cs->tilt, s->tilt);
    EXPECT_EQ(cs->tint, s->tint);
    ASSERT_EQ(cs->curve.Length(), 2);
    EXPECT_EQ(cs->curve[0].outTangent, std::numeric_limits<float>::infinity());
    EXPECT_EQ(cs->gradient.mode, GradientMode::Fixed);
    // At 0.75, between two colour keys, blended and fixed modes give different colours, so this
    // covers the keys and the mode together.
    EXPECT_EQ(cs->gradient.Evaluate(0.75f), s->gradient.Evaluate(0.75f));
    EXPECT_EQ(cs->steps, s->steps);
    ASSERT_EQ(cs->route.size(), 1u);
    EXPECT_EQ(cs->route[0].offset, (Vector3{1, 2, 3}));
    // Must be the copy's own arm. The original rig is still alive, so a reference left pointing at
    // it would look valid and be wrong.
    EXPECT_TRUE(cs->route[0].anchor == copyArm->transform());
    EXPECT_TRUE(cs->partner == ca);
    EXPECT_TRUE(ca->partner == cs);
    EXPECT_FALSE(ca->Enabled());
    EXPECT_TRUE(cs->pivot == copyArm->transform());
    ASSERT_EQ(cs->targets.size(), 2u);
    // The root refers to itself through the list, and this too must turn to the copy.
    EXPECT_TRUE(cs->targets[0] == copy);
    EXPECT_FALSE(cs->targets[1]);
    EXPECT_TRUE(cs->tool == tool.Result());
    // Asset references, unlike those within the rig, are shared: the copy points to the same
    // loaded prefab as the original.
    EXPECT_TRUE(cs->prefab == prefab.Result());

    // Writing what was read gives the same text.
    EXPECT_EQ(DocumentWriter::WritePrefab(*copy), text);

    // A reference to a plain object outside the written hierarchy becomes null, with a warning.
    GameObject* stranger = GameObject::Create("Stranger");
    // `Stranger` is a separate root without an address, so there is neither an id nor an address
    // to write for it.
    a->target = stranger;
    // The text is not needed; the call is made for its warning. Writing only the arm also puts the
    // other Spinner outside the document, but the check looks for `Stranger` alone.
    DocumentWriter::WritePrefab(*arm);
    EXPECT_TRUE(log.Contains("the reference to 'Stranger' points outside the document", LogType::Warning));

    // Data assets and scenes.
    auto* data = DataAsset::CreateInstance<ToolData>();
    data->name = "Pick";
    data->level = 5;
    const std::string dataText = DocumentWriter::WriteDataAsset(*data);
    // Parsed under the name `Pick`, the same as the asset's own, so messages about this document
    // would carry it too.
    auto dataDocument = DocumentReader::Parse(dataText, DocumentKind::Data, "Pick");
    ASSERT_TRUE(dataDocument);
    DocumentContext context("Pick");
    auto readBack = DocumentReader::BuildDataAsset(*dataDocument, context);
    ASSERT_NE(readBack, nullptr);
    EXPECT_EQ(readBack->name, "Pick");
    // The cast relies on the type name in the text having produced a `ToolData`; the null check
    // above guards the pointer only.
    EXPECT_EQ(static_cast<ToolData*>(readBack.get())->level, 5);
    // Counted before `Build`, which adds its objects to this same scene and would raise the number
    // being compared.
    const std::size_t roots = SceneManager::GetActiveScene()->GetRootGameObjects().size();
    const std::string sceneText = DocumentWriter::WriteScene(*SceneManager::GetActiveScene());
    EXPECT_EQ(Build(sceneText).size(), roots);
}

}  // namespace
