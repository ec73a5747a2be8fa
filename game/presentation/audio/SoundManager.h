#pragma once
// Every sound effect of the game goes through this one persistent manager: callers name the game
// event, the manager picks the authored sound, decides whether it is audible (distance to the
// player's listener, a cooldown) and plays it on one of five dedicated sources or on a pooled
// positional source. It also owns the game's audio mixer (groups "Sounds", "UI" and "Music"
// under the master, with the exposed volumes and the music low-pass), selects the listener and
// fills the pawns' sound hook. Lives across scene loads; a copy in a reloaded scene removes
// itself.

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/AnimationCurve.h"
#include "features/economy/RefineryType.h"
#include "features/economy/ResourceType.h"
#include "presentation/audio/MovingAudioSource.h"
#include "presentation/audio/PawnSoundSet.h"
#include "presentation/audio/SoundData.h"
#include "world/pawns/PawnServices.h"
#include "world/pawns/PawnSound.h"
#include "world/pawns/PawnType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Player;

// The sound sets of the construction kinds.
struct ConstructionSoundSets {
    engine::Ref<SoundDataSet> rocket, hexagonTile, bridge, stoneBridge, ropeBridge, harbour, ship, woodCutter, stoneCutter,
        axeCrafter, pickaxeCrafter, weaponCrafter, woolRefinery, armourCrafter, trader, excalibur, portal, cage;

    static constexpr auto Fields();  // listed in SoundManager.cpp
    using FieldsInSource = void;
};

struct ResourceSoundSets {
    engine::Ref<ResourceSound> wood, rock, uranium, azurite, sulphur, amethyst, cactus, mushroom, wheat, coin, ruby;
    engine::Ref<SoundData> excaliburPickUp;

    static constexpr auto Fields();  // listed in SoundManager.cpp
    using FieldsInSource = void;
};

struct GameSounds {
    using S = engine::Ref<SoundData>;
    S buttons, resourceCount, construction, throwGibs, throwGibsMax, adPop, popDefault, hide, refineryPop, panelExpand,
        panelCollapse, inventoryOpen, inventoryClose, inventoryPage, collectGib, collectGibStack, stackGib, stackGibSingle;
    float pitchRange = 0.2f;  // pitch deviation of ordinary resource hits
    S swingTool, bossSwingTool, spiderBite, quickTech, shipDepart, shipTurn, boatRide, waterSplash, raftGo, raftStop,
        cageDoor;

    static constexpr auto Fields();  // listed in SoundManager.cpp
    using FieldsInSource = void;
};

struct CharacterSounds {
    engine::Ref<PawnSound> player, troll, redBandit, fungiMan, treeMan, skeleton, spider, bear, crock, giant1, bossSpider;
    engine::Ref<SoundData> sharksAppear, krakenAppear, krakenAttack, krakenAttack2, krakenScream, krakenHitGround;

    static constexpr auto Fields();  // listed in SoundManager.cpp
    using FieldsInSource = void;
};

// A sound that may play again only once its cooldown (game seconds) has passed.
struct CooldownTimer {
    float cooldownTime = 0.2f;
    float referenceTime = 0;  // game time before which the sound stays blocked

    CooldownTimer() = default;
    explicit CooldownTimer(float cooldown) : cooldownTime(cooldown) {}

    // True (and the cooldown restarts) when game time is strictly past the reference time.
    bool TryPass();

    static constexpr auto Fields();  // listed in SoundManager.cpp
    using FieldsInSource = void;
};

struct CooldownTimerGroup {
    CooldownTimer gibCollected, gibStackCollected, enemyTakeDamage, krakenAttackTime, krakenScreamTime;
    float krakenDistance = 900;  // squared distance

    static constexpr auto Fields();  // listed in SoundManager.cpp
    using FieldsInSource = void;
};

class SoundManagerSettings {
public:
    // The mixer's group names; sources name them in their AudioSourceData.output.
    static constexpr const char* SOUNDS_GROUP = "Sounds";
    static constexpr const char* UI_GROUP = "UI";
    static constexpr const char* MUSIC_GROUP = "Music";

    bool debugSoundSystem = false;  // log missing sounds
    std::shared_ptr<engine::AudioMixer> masterMix;  // built by the sound manager when none is set
    // 0: the scene's own listener; 1: the player's, installed at run time.
    std::vector<engine::Ref<engine::AudioListener>> audioListeners;
    engine::Ref<engine::AudioSource> buttonsOut, gibsOut, counterOut, counter2Out, pawnOut;
    // The names of the mixer's exposed volumes (decibels) and of the music low-pass cut-off (Hz).
    std::string sounds = "SoundsVolume";
    std::string ui = "UIVolume";
    std::string music = "MusicVolume";
    std::string musicLowPass = "MusicLowPass";
    engine::AnimationCurve volumeCurve;  // slider 0..1 to decibels

    // Decibels on the music parameter; on the sound and UI parameters.
    void AdjustMusicVolume(float volume);
    void AdjustSoundVolume(float volume);
    // 0 dB when enabled, -80 when not.
    void ToggleMusicVolume(bool enable);
    void ToggleSoundVolume(bool enable);

    // Builds the mixer (when none is set) with its groups and exposed parameters.
    void BuildMixer();
    // The mixer group of that name (none for an empty or unknown name).
    std::shared_ptr<engine::AudioMixerGroup> Output(const std::string& group) const;

    static constexpr auto Fields();  // listed in SoundManager.cpp
    using FieldsInSource = void;
};

class SoundManager : public engine::Behaviour {
public:
    enum class ButtonType : std::int32_t { Default = 0, TapToStart = 1, Select = 2, Back = 3, Settings = 4 };
    enum class ListenerConfiguration : std::int32_t { System = 0, Player = 1 };
    // The music's mix states.
    enum class AudioStates : std::int32_t { MainMenu = 0, Gameplay = 1, GameOver = 2, LevelComplete = 3, Pause = 4, Invetnory = 5 };
    enum class ConstructionSoundType : std::int32_t {
        Tile = 0, Rocket = 1, WoodRefinery = 2, RockRefinery = 3, AxeRefinery = 4, PickRefinery = 5, WeaponRefinery = 6,
        Trader = 7, Excalibur = 8, Portal = 9, Bridge = 10, StoneBridge = 11, WoolRefinery = 12, Armorer = 13, Cage = 14,
        RopeBridge = 15, Harbour = 16, Ship = 17,
    };
    enum class ResourceSoundType : std::int32_t { Organic = 0, Mineral = 1 };
    enum class SpecialPickUpSoundType : std::int32_t { excalibur = 0 };
    enum class ToolSoundType : std::int32_t { Default = 0, BossWeapon = 1 };

    // Squared earshot radii.
    static constexpr float EARSHOT_FAR = 100;
    static constexpr float EARSHOT_BOSS_SWING = 49;
    static constexpr float EARSHOT_NEAR = 36;
    static constexpr float BOAT_RIDE_FADE = 0.4f;  // real seconds

    SoundManagerSettings settings;
    CooldownTimerGroup cooldowns;
    ConstructionSoundSets constructionSounds;
    ResourceSoundSets resourceSounds;
    GameSounds sounds;
    CharacterSounds characterSounds;

    static SoundManager* I();

    // Screens and UI.
    void ButtonClick(ButtonType type);
    int SelectButtonSound(ButtonType type) const;
    void PanelExpand(bool open);
    void BackpackOpen(bool open);
    void BackpackPage(int id);
    void PopUp();
    void PopUpHide();
    // `open`: the panel was open and now closes.
    void RefineryPopUp(RefineryType type, bool notMax, bool open);
    void ThrowResource(bool throwMax);
    void ResourceStream();
    void ConstructionTick();
    void QuickTech();
    void ConstructionSpecial(ConstructionSoundType soundType);
    void ConstructionSpecialAlt(ConstructionSoundType soundType);
    void ConstructionBuild(ConstructionSoundType soundType);
    // Only when the set has an unlock sound and a screen other than the main menu is open.
    void ConstructionCompleted(ConstructionSoundType soundType, engine::GameObject* coords);
    void ConstructionAction(ConstructionSoundType soundType, engine::GameObject* coords);
    void TraderAction();
    void CageDoor();
    void ThrowProduct(RefineryType type);
    void InstaBuild(int soundType);
    void PickupSpecial(int id);
    SoundData* SpecialPickUpSound(SpecialPickUpSoundType type) const;

    // The world.
    void BreakResource(ResourceType type, bool isLastHit);
    void GibDrop(ResourceType type, int amount);
    void GibCollected(ResourceType type);
    void GibStackCollected(ResourceType type);
    void GibStack();
    void GibStackSingle(engine::GameObject* coords);
    void ShipDepart(engine::GameObject* coords, int id);
    void ShipTurn(engine::GameObject* coords);
    void RaftGo();
    void RaftStop();
    // Clip `id`; the first appearance (0) also fades the music out for the shark.
    void SharksAppear(int id);
    void WaterSplash();
    void KrakenEmerge(engine::GameObject* coords);
    void KrakenSlamAttack(engine::GameObject* coords, bool slam);
    void GroundImpact(engine::GameObject* coords);
    void KrakenScream(engine::GameObject* coords);
    void KrakenTakeDamage(engine::GameObject* coords);
    void Footstep(PawnSoundSet pawnSound, engine::GameObject* cords);
    void Swim(PawnSoundSet pawnSound, engine::GameObject* cords);
    void SwingTool(engine::GameObject* coords, PawnType type);
    void BossSwingTool(engine::GameObject* coords);
    void EnemyTakeDamage(bool isAlive, PawnSoundSet pawnSound, engine::GameObject* coords);
    void PlayerDamage(PawnSoundSet pawnSound);

    // Control.
    void AudioListener(ListenerConfiguration state);
    ListenerConfiguration Listener() const { return listener; }
    // Installs the player's listener as listener 1 and selects it.
    void PlayerAudioListener(Player* player);
    // The squared distance between the target and the player's listener is below sqrDistance;
    // false while the player's listener is not installed.
    bool WithinEarshot(const engine::GameObject* target, float sqrDistance) const;
    ::SoundDataSet* SoundDataSet(ConstructionSoundType type) const;
    ::PawnSound* PawnSound(PawnSoundSet type) const;
    ::ResourceSound* ResourceSound(ResourceType type) const;
    // A free pooled source attached to coords, looping the clip at volume 0 (not started).
    void SoundAttach(engine::GameObject* coords, std::shared_ptr<const engine::AudioClip> clip,
                     MovingAudioSource*& movableSource);
    void BoatRideFade(MovingAudioSource* source, float target);

    static constexpr auto Fields();  // listed in SoundManager.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The pawns' view of the manager.
    class PawnHook : public IPawnSounds {
    public:
        void PlayerDamage(PawnSoundSet soundSet) override;
        void EnemyTakeDamage(bool alive, PawnSoundSet soundSet, engine::GameObject* source) override;
        void SwingTool(engine::GameObject* source, PawnType pawnType) override;
        void BossSwingTool(engine::GameObject* source) override;
        void Footstep(PawnSoundSet soundSet, engine::GameObject* source) override;
        void Swim(PawnSoundSet soundSet, engine::GameObject* source) override;
        void GibDrop(int resourceType, int count) override;
        void PlayerAudioListener(Pawn* player) override;
    };

    static engine::Routine BoatRide(SoundManager* self, engine::Ref<MovingAudioSource> source, float target);
    engine::GameObject* Here() { return gameObject(); }

    ListenerConfiguration listener = ListenerConfiguration::System;
    engine::Coroutine boatRideRoutine;
    engine::Ref<MovingAudioSource> attachedSource;
    PawnHook pawnHook;
};
