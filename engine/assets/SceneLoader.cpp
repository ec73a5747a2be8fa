/*
 * Loads scene documents in the background and activates them in the order they were requested, and
 * unloads scenes along with the assets they hold. A load joins a shared queue, a worker job reads
 * and parses its document, and a step run by the async pump collects the result and later builds
 * the scene's objects. Reading may finish in any order, but only the load at the front of the
 * queue may activate. Asset handles are kept per scene handle and released once that scene is no
 * longer loaded. A shared generation number ends steps that were started before a shutdown.
 */
#include "engine/assets/SceneLoader.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/DocumentReader.h"
#include "engine/assets/LoadWorker.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/File.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>

namespace engine {
namespace {

// State shared by the caller's operation, the pump step and the worker job. Once the job is
// submitted it writes `parsed`, `readError` and `parseError`, so the step must not read these
// until Collect returns true.
struct SceneLoadState : detail::AsyncState {
    std::string address;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool allowActivation = true;
    std::optional<JsonDocument> document;
    int sceneHandle = 0;
    // Read and parsed on the load worker: the document or what went wrong.
    std::shared_ptr<LoadJob> job;
    std::optional<JsonDocument> parsed;
    std::string readError;
    std::string parseError;
};

struct LoaderState {
    std::deque<std::shared_ptr<SceneLoadState>> queue;  // loads in start order
    std::map<int, std::vector<AssetHandle<Object>>> held;  // scene handle -> assets its document named
    // Each pump step keeps the value it started with. Shutdown raises it, so a step begun at 1
    // sees 2 and finishes without touching the cleared queue.
    std::uint64_t generation = 1;
};

LoaderState& L() {
    static auto* state = new LoaderState();  // outlives every static object
    return *state;
}

// Matches by handle, not by pointer, so a caller may ask about a scene that is already gone. A
// scene that is listed but not loaded gives null too.
Scene* FindScene(int handle) {
    for (int i = 0; i < SceneManager::SceneCount(); ++i)
        if (Scene* s = SceneManager::GetSceneAt(i); s->Handle() == handle && s->IsLoaded()) return s;
    return nullptr;
}

// Whether a scene of that handle is still listed (loaded or not).
bool FindSceneListed(int handle) {
    for (int i = 0; i < SceneManager::SceneCount(); ++i)
        if (SceneManager::GetSceneAt(i)->Handle() == handle) return true;
    return false;
}

// Releases the assets held for scenes that are no longer loaded (however they went).
void ReleaseUnloaded() {
    auto& held = L().held;
    for (auto it = held.begin(); it != held.end();) {
        if (FindScene(it->first)) {
            ++it;
            continue;
        }
        // The handles are moved out first because erasing destroys the entry; erase also returns
        // the next position, which keeps the loop valid.
        std::vector<AssetHandle<Object>> handles = std::move(it->second);
        it = held.erase(it);
        for (const auto& h : handles) AssetCatalogue::Release(h);
    }
}

void Fail(SceneLoadState& load, std::string error) {
    Debug::LogErrorFormat("The scene at the address '{0}' failed to load: {1}", load.address, error);
    load.Complete(AsyncStatus::Failed, std::move(error));
}

// Unloads every loaded scene, the last first. A scene whose unload is refused stays loaded
// (logged) and the others still go; scenes that unloading makes are unloaded in turn.
void UnloadAllFor(const SceneLoadState& load) {
    // Handles of scenes that would not unload. Skipping them is what ends the loop: otherwise the
    // last such scene would be picked again forever.
    std::vector<int> refused;
    for (;;) {
        Scene* next = nullptr;
        for (int i = SceneManager::SceneCount() - 1; i >= 0 && !next; --i) {
            Scene* s = SceneManager::GetSceneAt(i);
            if (std::find(refused.begin(), refused.end(), s->Handle()) == refused.end()) next = s;
        }
        if (!next) break;
        const int handle = next->Handle();
        SceneManager::UnloadScene(next);
        // The scene is looked up by handle because `next` may be destroyed by now; its name is
        // read only when it is still listed.
        if (SceneManager::SceneCount() > 0 && FindSceneListed(handle)) {
            refused.push_back(handle);
            Debug::LogErrorFormat("The scene '{0}' could not be unloaded for the single-mode load of '{1}'; it stays loaded.",
                                  next->Name(), load.address);
        }
    }
    ReleaseUnloaded();
}

// Starts reading the document on the load worker (or fails the load on its first step).
void StartReading(const std::shared_ptr<SceneLoadState>& load) {
    const auto kind = AssetCatalogue::KindOf(load->address);
    if (!kind || *kind != AssetKind::Scene) {
        // No job is submitted here, so ReadDocument finds the error on the load's first step and
        // fails it there, after the caller has its operation.
        load->readError = kind ? "the address is not a scene" : "the address is not in the asset manifest";
        return;
    }
    std::filesystem::path file;
    if (!AssetCatalogue::ContentFile(load->address, file, load->readError)) return;
    // The job keeps the load alive until it has run (the worker drops the job's work then).
    load->job = LoadWorker::Submit([target = load, file, address = load->address] {
        const TextResult text = File::ReadAllText(file);
        if (!text) {
            target->readError = fmt::format("the file '{0}' cannot be read: {1}", file.string(), text.error);
            return;
        }
        target->parsed = DocumentReader::TryParse(text.text, DocumentKind::Scene, address, target->parseError);
    });
}

// Takes the read document; false while it is still being read.
bool ReadDocument(SceneLoadState& load) {
    if (load.job && !load.job->Collect()) return false;
    load.job.reset();
    if (!load.readError.empty()) {
        Fail(load, load.readError);
        return true;
    }
    if (!load.parsed) {
        Debug::LogError(load.parseError);
        Fail(load, "the scene document is invalid");
        return true;
    }
    // Moving from an optional leaves it engaged, hence the reset below. A filled `document` is
    // what tells Step that reading is over.
    load.document = std::move(load.parsed);
    load.parsed.reset();
    load.progress = 0.9f;
    return true;
}

void Activate(SceneLoadState& load) {
    if (load.mode == LoadSceneMode::Single) UnloadAllFor(load);
    // Taken after the unloading, so it can't point to a scene that was just removed.
    Scene* previous = SceneManager::SceneCount() > 0 ? SceneManager::GetActiveScene() : nullptr;
    Scene* scene = SceneManager::CreateScene(load.address);
    if (!scene) {
        Fail(load, "a scene of that name is loaded already");
        return;
    }
    const int handle = scene->Handle();
    // BuildObjects is given no scene, so the new one is made active before it runs. An additive
    // load puts the earlier active scene back before any root is activated.
    SceneManager::SetActiveScene(scene);
    DocumentContext context(load.address);
    // Filed under the scene's handle before anything is built, so ReleaseUnloaded can find these
    // assets however the scene goes.
    std::vector<AssetHandle<Object>>& held = L().held[handle];
    AssetCatalogue::ResolveAddressesInto(context, held);
    std::vector<BuiltRoot> roots = DocumentReader::BuildObjects(*load.document, DocumentKind::Scene, context, nullptr);
    load.document.reset();
    if (previous && load.mode == LoadSceneMode::Additive) SceneManager::SetActiveScene(previous);

    // Roots are activated only after all are built. Activating one may remove another, so each
    // reference is tested again at its turn.
    std::vector<Ref<GameObject>> toActivate;
    for (const BuiltRoot& root : roots)
        if (root.active) toActivate.emplace_back(root.object);
    for (auto& go : toActivate)
        if (go) go->SetActive(true);
    load.sceneHandle = handle;
    // Activation may have unloaded the scene, so it is looked up by handle and `scene` is not used
    // again.
    if (!FindScene(handle)) {
        Fail(load, "the scene was unloaded while it was activated");
        return;
    }
    load.Complete(AsyncStatus::Succeeded);
}

// One frame of a load; true once it is over.
bool Step(const std::shared_ptr<SceneLoadState>& load) {
    LoaderState& l = L();
    if (load->done) return true;
    if (!load->document) {
        if (!ReadDocument(*load)) return false;
        if (load->done) {
            // A failed load may be anywhere in the queue, and is removed so that it can't block
            // those behind it.
            std::erase(l.queue, load);
            return true;
        }
        return false;  // activation from the next frame on
    }
    // Loads that ended some other way (a step that threw) no longer hold the ones behind them.
    while (!l.queue.empty() && l.queue.front()->done) l.queue.pop_front();
    // A load that may not activate yet also holds back the later ones: with A held at the front, B
    // waits even when its document is ready.
    if (!load->allowActivation || l.queue.empty() || l.queue.front() != load) return false;
    // Removed before activation, so code that runs during it sees a queue without this load and
    // may start others.
    l.queue.pop_front();
    Activate(*load);
    return true;
}

}  // namespace

namespace detail {

void ShutdownSceneLoading() {
    LoaderState& l = L();
    ++l.generation;
    for (auto& load : l.queue) load->Complete(AsyncStatus::Failed, "the asset system was shut down");
    l.queue.clear();
    auto held = std::move(l.held);
    l.held.clear();
    for (auto& [handle, handles] : held)
        for (const auto& h : handles) AssetCatalogue::Release(h);
}

}  // namespace detail

bool SceneLoadOperation::AllowSceneActivation() const {
    const auto* load = dynamic_cast<const SceneLoadState*>(state.get());
    return load && load->allowActivation;
}

void SceneLoadOperation::SetAllowSceneActivation(bool allow) const {
    if (auto* load = dynamic_cast<SceneLoadState*>(state.get())) load->allowActivation = allow;
}

// Gives null until the load has succeeded, and again once the scene is unloaded, since it is
// looked up on each call.
Scene* SceneLoadOperation::GetScene() const {
    const auto* load = dynamic_cast<const SceneLoadState*>(state.get());
    if (!load || load->status != AsyncStatus::Succeeded) return nullptr;
    return FindScene(load->sceneHandle);
}

// Takes at least two pump steps: one collects the document, a later one activates it. Queueing
// happens here, so call order sets activation order.
SceneLoadOperation SceneLoader::LoadSceneAsync(std::string_view address, LoadSceneMode mode, bool activateOnLoad) {
    LoaderState& l = L();
    auto load = std::make_shared<SceneLoadState>();
    load->address = std::string(address);
    load->mode = mode;
    load->allowActivation = activateOnLoad;
    l.queue.push_back(load);
    StartReading(load);
    const std::uint64_t generation = l.generation;
    detail::AsyncPump::Add([load, generation] { return L().generation != generation || Step(load); }, load);
    return SceneLoadOperation(load);
}

AsyncOperation SceneLoader::UnloadSceneAsync(Scene* scene) {
    auto state = std::make_shared<detail::AsyncState>();
    bool listed = false;
    // The pointer is compared with the listed scenes before it is dereferenced, so a stale one
    // fails the operation instead of being read.
    for (int i = 0; i < SceneManager::SceneCount(); ++i) listed = listed || SceneManager::GetSceneAt(i) == scene;
    if (!scene || !listed || !scene->IsLoaded()) {
        Debug::LogError("UnloadSceneAsync needs a loaded scene (the scene of the kept objects cannot be unloaded).");
        state->Complete(AsyncStatus::Failed, "the scene is not loaded");
        return AsyncOperation(state);
    }
    const int handle = scene->Handle();
    const std::uint64_t generation = L().generation;
    detail::AsyncPump::Add([state, handle, generation] {
        if (L().generation != generation) return true;
        // The scene may have gone since the request, so the step finds it again by its handle.
        Scene* target = FindScene(handle);
        if (!target) {
            state->Complete(AsyncStatus::Failed, "the scene was unloaded already");
            return true;
        }
        SceneManager::UnloadScene(target);
        ReleaseUnloaded();
        state->Complete(AsyncStatus::Succeeded);
        return true;
    }, state);
    return AsyncOperation(state);
}

AsyncOperation SceneLoader::UnloadSceneAsync(std::string_view name) { return UnloadSceneAsync(SceneManager::GetSceneByName(name)); }

// Counts loads being read, waiting their turn or held back; one that has begun to activate is no
// longer included.
int SceneLoader::PendingLoads() { return static_cast<int>(L().queue.size()); }

}  // namespace engine
