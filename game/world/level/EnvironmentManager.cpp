/*
 * Picks and applies an environment, and loads and unloads prop skins by an address made of the
 * environment key followed by the prop key. Initialize stores its choice in
 * levelCurrentEnvironmentData, from which both skin methods build their addresses; until it has
 * run they use the default key. LoadLevelPropSkins collects keys in activePropSkinKeys, and
 * UnloadLevelPropSkins spares the keys found there. EnvironmentData::Apply is defined here too and
 * reaches the skylight through the live manager.
 */
#include "world/level/EnvironmentManager.h"

#include "engine/assets/TypeRegistry.h"

#include "core/assets/AssetManager.h"
#include "core/remote/RemoteDocument.h"
#include "core/save/Save.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "foundation/CollectionExt.h"
#include "foundation/ShaderHash.h"
#include "world/level/Level.h"
#include "world/level/PropSkinData.h"
#include "world/level/WorldServices.h"

#include <algorithm>
#include <cstdint>

constexpr auto EnvironmentManager::Fields() {
    using engine::Field;
    return engine::FieldList(Field("skylight", &EnvironmentManager::skylight),
                             Field("logMissingPropSkins", &EnvironmentManager::logMissingPropSkins));
}

namespace {

engine::Ref<EnvironmentManager>& Instance() {
    static engine::Ref<EnvironmentManager> instance;
    return instance;
}

const AssetData* Assets() {
    const AssetManager* manager = AssetManager::I();
    return manager ? manager->Assets() : nullptr;
}

std::string DefaultEnvironmentKey() {
    const AssetData* assets = Assets();
    // Without asset data, a default-constructed AssetData supplies the key.
    return assets ? assets->DefaultEnvironmentKey() : AssetData{}.defaultEnvironmentKey;
}

}  // namespace

EnvironmentManager* EnvironmentManager::I() { return Instance().Get(); }

void EnvironmentManager::Awake() {
    // The first manager to wake keeps the place; a later one destroys its own object and returns
    // before it can register.
    if (Instance()) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Instance() = engine::Ref<EnvironmentManager>(this);
}

void EnvironmentManager::OnDestroy() {
    // A rejected duplicate gets here as well, and the comparison keeps it from clearing the
    // reference to the live manager.
    if (Instance().Get() == this) Instance() = nullptr;
}

std::string EnvironmentManager::CurrentEnvironmentKey() const {
    const EnvironmentData* current = levelCurrentEnvironmentData.Get();
    return current ? current->Key() : DefaultEnvironmentKey();
}

std::optional<std::size_t> EnvironmentManager::SequenceEntryFor(const std::vector<EnvironmentSequenceData>& sequence,
                                                                int level) {
    if (sequence.empty()) return std::nullopt;
    // The running sum of the lengths, entry after entry and round again, first reaches level + 1
    // at the entry sought. Whole rounds that cannot reach it are skipped.
    const std::int64_t target = static_cast<std::int64_t>(level) + 1;
    // One pass gives the total of a round and the highest running sum within it. The two differ
    // when a later entry has a negative length.
    std::int64_t round = 0;
    std::int64_t highest = std::numeric_limits<std::int64_t>::min();
    for (const auto& entry : sequence) {
        round += entry.l;
        highest = std::max(highest, round);
    }
    std::int64_t sum = 0;
    if (highest < target) {
        // A round that adds nothing can never lift the sum to the target, and the search below
        // would not end.
        if (round <= 0) return std::nullopt;
        // Division rounded up: the fewest whole rounds after which one more pass can reach the
        // target. For lengths 3 and 2 and level 11, the target is 12 and both round and highest
        // are 5, so rounds is (12 - 5 + 4) / 5 = 2 and the sum starts at 10. The first entry lifts
        // it to 13, so index 0 is returned.
        const std::int64_t rounds = (target - highest + round - 1) / round;
        sum = rounds * round;
    }
    for (std::size_t i = 0;; i = (i + 1) % sequence.size()) {
        sum += sequence[i].l;
        if (sum >= target) return i;
    }
}

void EnvironmentManager::Initialize() {
    const std::string& text = RemoteDocument::Text(AssetManager::DocumentOverrides().environmentSequenceJSON,
                                                   AssetManager::RemoteConfig().environmentSequence);
    auto parsed = RemoteDocument::Parse<EnvironmentSequence>(text, "environmentSequence");
    // Cleared first, so a document without the array leaves no sequence rather than the previous
    // one.
    environmentSequence.reset();
    if (parsed.hasArray) environmentSequence = std::move(parsed.root.environmentSequence);

    // A debug environment takes precedence over the sequence. The sequence is still searched, so
    // its error is logged even then.
    EnvironmentData* chosen = WorldServices::DebugEnvironment();
    const AssetData* assets = Assets();
    if (environmentSequence && !environmentSequence->empty()) {
        const auto entry = SequenceEntryFor(*environmentSequence, Save::GameData().currentLevel);
        if (!entry)
            engine::Debug::LogError("The environment sequence has no positive length; the default environment is used");
        if (!chosen && assets)
            chosen = assets->GetEnvironment(entry ? (*environmentSequence)[*entry].k : assets->DefaultEnvironmentKey());
    } else if (!chosen && assets) {
        chosen = assets->GetEnvironment(assets->DefaultEnvironmentKey());
    }
    levelCurrentEnvironmentData = engine::Ref<EnvironmentData>(chosen);
    // When nothing was found, the render settings stay as they were.
    if (chosen) chosen->Apply();
}

engine::Routine EnvironmentManager::LoadLevelPropSkins(engine::Ref<Level> level, bool updateProgressBar) {
    if (!level) co_return;
    auto& props = level->props;
    bool removed = false;
    // Runs backwards so that erasing an element does not shift those still to be visited.
    for (int i = static_cast<int>(props.size()) - 1; i >= 0; --i) {
        if (const Prop* prop = props[static_cast<std::size_t>(i)].Get()) {
            CollectionExt::AddIfNotContains(activePropSkinKeys, prop->Key());
        } else {
            props.erase(props.begin() + i);
            removed = true;
        }
    }
    if (removed) {
        const LevelData* data = level->Data();
        engine::Debug::LogError("Null prop reference encountered, make sure to Force Setup level " +
                                (data ? data->name : level->gameObject()->name));
    }

    // The keys share 0.7 of the progress bar equally: 14 keys add 0.05 each. The empty case avoids
    // a division by zero.
    const float step = activePropSkinKeys.empty() ? 0 : 0.7f / static_cast<float>(activePropSkinKeys.size());
    const std::string environmentKey = CurrentEnvironmentKey();
    const std::string defaultKey = DefaultEnvironmentKey();
    // The loop suspends at co_await, and other code may change the member list meanwhile;
    // iterating a copy keeps the iterators valid.
    const std::vector<std::string> keys = activePropSkinKeys;
    for (const std::string& key : keys) {
        auto location = AssetManager::AssetAddressToLocation(environmentKey + key, false);
        // A key found under neither environment loads nothing, but still adds its step below so
        // that the bar gets its full share.
        if (!location) location = AssetManager::AssetAddressToLocation(defaultKey + key, false);
        if (location) {
            engine::Routine load = AssetManager::LoadAssetAsync<engine::Object>(location, [](engine::Object*) {});
            co_await std::move(load);
        }
        if (updateProgressBar) WorldServices::AddLoadingProgress(step);
    }
}

void EnvironmentManager::UnloadLevelPropSkins(Level* level) {
    if (!level) return;
    std::vector<std::string> keys;
    for (const auto& ref : level->Props())
        if (const Prop* prop = ref.Get()) CollectionExt::AddIfNotContains(keys, prop->Key());
    const std::string environmentKey = CurrentEnvironmentKey();
    for (const std::string& key : keys)
        if (std::find(activePropSkinKeys.begin(), activePropSkinKeys.end(), key) == activePropSkinKeys.end())
            AssetManager::UnloadAsset(environmentKey + key, false);
}

// Writes each distance both to the shader globals and to the render settings, so a change made
// through here keeps the two in step.
void EnvironmentManager::ApplyFog(float startDistance, float endDistance) {
    engine::Shader::SetGlobalFloat(ShaderHash::FOG_START_DISTANCE, startDistance);
    engine::Shader::SetGlobalFloat(ShaderHash::FOG_END_DISTANCE, endDistance);
    engine::RenderSettings::fogStartDistance = startDistance;
    engine::RenderSettings::fogEndDistance = endDistance;
}

void EnvironmentData::Apply() const {
    engine::RenderSettings::fog = fog.enabled;
    engine::RenderSettings::fogMode = fog.mode;
    engine::RenderSettings::fogColor = fog.color;
    EnvironmentManager::ApplyFog(fog.startDistance, fog.endDistance);
    // Sky, equator and ground get one colour, which makes the ambient light the same from every
    // direction.
    engine::RenderSettings::ambientSkyColor = lighting.ambientColor;
    engine::RenderSettings::ambientEquatorColor = lighting.ambientColor;
    engine::RenderSettings::ambientGroundColor = lighting.ambientColor;
    // With the background in the fog colour, geometry that is fully fogged blends into it.
    if (engine::Camera* camera = WorldServices::WorldCamera()) camera->backgroundColor = fog.color;
    const EnvironmentManager* manager = EnvironmentManager::I();
    // Without a manager or a skylight, the fog and ambient settings above still apply.
    if (engine::Light* light = manager ? manager->Skylight() : nullptr) {
        light->color = lighting.color;
        light->intensity = lighting.intensity;
        light->shadowStrength = lighting.shadowStrength;
        light->transform()->SetRotation(engine::Quaternion::Euler(lighting.rotation));
    }
}

QV_TYPE_FIELDS(EnvironmentManager)
