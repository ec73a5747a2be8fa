/*
 * Turns game events into sounds: each call picks a sound record for a type or an event and hands
 * it to Sound::PlaySound, either on one of the dedicated sources from the settings or on a pooled
 * source at a place. World events may first have to pass an earshot test against the player's
 * listener and a cooldown, in that order. Awake has to run first, since it builds the mixer,
 * routes the dedicated sources and registers the hook through which pawns reach the single
 * instance. The boat ride loop is the exception: it holds a pooled source and fades it over
 * several frames.
 */
#include "presentation/audio/SoundManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "foundation/SingleInstance.h"
#include "presentation/audio/MusicSystem.h"
#include "presentation/audio/Sound.h"
#include "presentation/ui/GameScreen.h"
#include "presentation/ui/GameUI.h"
#include "world/pawns/Player.h"

namespace {

// Width of the upward pitch draw: a sound authored at pitch 1 plays somewhere between 1 and 1.2.
// The constants are floats on purpose, because an int in the same place selects the PlaySound
// overload that takes a clip id.
constexpr float UI_PITCH_DEVIATION = 0.2f;
constexpr float HURT_PITCH_DEVIATION = 0.1f;

const SoundData* Get(const engine::Ref<SoundData>& sound) { return sound.Get(); }

}  // namespace

// ---- Settings and mixer ----

void SoundManagerSettings::AdjustMusicVolume(float volume) {
    // Before BuildMixer has run there is no mixer, and the level is dropped rather than kept for
    // later.
    if (engine::AudioMixer* mixer = masterMix.get()) mixer->SetFloat(music, volume);
}

void SoundManagerSettings::AdjustSoundVolume(float volume) {
    if (engine::AudioMixer* mixer = masterMix.get()) {
        // Effects and interface sounds sit in separate groups but follow one level, so both
        // parameters have to be written together.
        mixer->SetFloat(sounds, volume);
        mixer->SetFloat(ui, volume);
    }
}

// Writes one of two fixed levels, 0 for on and -80 for off. Switching on therefore does not bring
// back a level set earlier through AdjustMusicVolume.
void SoundManagerSettings::ToggleMusicVolume(bool enable) { AdjustMusicVolume(enable ? 0.0f : -80.0f); }

void SoundManagerSettings::ToggleSoundVolume(bool enable) { AdjustSoundVolume(enable ? 0.0f : -80.0f); }

void SoundManagerSettings::BuildMixer() {
    // A second call keeps the existing mixer, so groups already handed out to sources stay valid
    // and levels already set are not lost.
    if (masterMix) return;
    masterMix = std::make_shared<engine::AudioMixer>("MasterMix");
    using Target = engine::AudioMixer::Target;
    const auto soundsGroup = masterMix->AddGroup(SOUNDS_GROUP);
    const auto uiGroup = masterMix->AddGroup(UI_GROUP);
    const auto musicGroup = masterMix->AddGroup(MUSIC_GROUP);
    // A parameter is tied to a group handle, so the groups have to be added first. The music group
    // carries two parameters, its volume and its low-pass cutoff; the other groups have volume
    // only.
    masterMix->ExposeParameter(sounds, soundsGroup, Target::Volume);
    masterMix->ExposeParameter(ui, uiGroup, Target::Volume);
    masterMix->ExposeParameter(music, musicGroup, Target::Volume);
    masterMix->ExposeParameter(musicLowPass, musicGroup, Target::LowPassCutoff);
}

std::shared_ptr<engine::AudioMixerGroup> SoundManagerSettings::Output(const std::string& group) const {
    // An empty name means that no routing is wanted. Before BuildMixer the answer is none as well,
    // so a source routed too early would be left without a group.
    if (group.empty() || !masterMix) return nullptr;
    return masterMix->FindGroup(group);
}

bool CooldownTimer::TryPass() {
    const float now = engine::Time::Time();
    // The comparison is strict, so two calls at the same time value cannot both pass, even when
    // the cooldown is zero.
    if (!(now > referenceTime)) return false;
    referenceTime = now + cooldownTime;
    return true;
}

// ---- Lifecycle ----

SoundManager* SoundManager::I() { return SingleInstance<SoundManager>::Get(); }

void SoundManager::Awake() {
    // An instance that fails to claim the place leaves here, before it can replace the hook or
    // switch listeners.
    if (!SingleInstance<SoundManager>::Claim(this)) return;
    engine::Object::DontDestroyOnLoad(gameObject());
    // Has to come before the routing below, because Output answers none while there is no mixer.
    settings.BuildMixer();
    // The dedicated sources: the buttons on the UI group, the others on the sounds group.
    if (engine::AudioSource* buttons = settings.buttonsOut.Get())
        buttons->outputAudioMixerGroup = settings.Output(SoundManagerSettings::UI_GROUP);
    for (auto* out : {&settings.gibsOut, &settings.counterOut, &settings.counter2Out, &settings.pawnOut})
        if (engine::AudioSource* source = out->Get()) source->outputAudioMixerGroup = settings.Output(SoundManagerSettings::SOUNDS_GROUP);
    // From here on pawns can make sounds. They know only the hook, which looks up the manager on
    // each call.
    PawnServices::I().sounds = &pawnHook;
    AudioListener(ListenerConfiguration::System);
}

void SoundManager::OnDestroy() {
    // The hook is cleared only if it is still this instance's own. A duplicate that never
    // registered must not silence the one in charge when it is destroyed.
    if (PawnServices::I().sounds == &pawnHook) PawnServices::I().sounds = nullptr;
}

// ---- Screens and UI ----

int SoundManager::SelectButtonSound(ButtonType type) const {
    const SoundData* buttons = Get(sounds.buttons);
    const int index = static_cast<int>(type);
    // The size is cast to int before 1 is subtracted: an empty list then gives -1 and the test
    // fails, where unsigned arithmetic would wrap to a huge bound.
    return buttons && index >= 0 && index <= static_cast<int>(buttons->clips.size()) - 1 ? index : 0;
}

void SoundManager::ButtonClick(ButtonType type) {
    Sound::PlaySound(settings.buttonsOut.Get(), Get(sounds.buttons), SelectButtonSound(type));
}

void SoundManager::PanelExpand(bool open) {
    Sound::PlaySound(Get(open ? sounds.panelExpand : sounds.panelCollapse), Here(), UI_PITCH_DEVIATION, false);
}

void SoundManager::BackpackOpen(bool open) {
    Sound::PlaySound(Get(open ? sounds.inventoryOpen : sounds.inventoryClose), Here(), UI_PITCH_DEVIATION, false);
}

// With both a pitch deviation and an id, a page number past the last clip falls back to clip 0
// instead of staying silent.
void SoundManager::BackpackPage(int id) { Sound::PlaySound(Get(sounds.inventoryPage), Here(), UI_PITCH_DEVIATION, id, false); }

void SoundManager::PopUp() { Sound::PlaySound(Get(sounds.adPop), Here(), false); }

void SoundManager::PopUpHide() { Sound::PlaySound(Get(sounds.hide), Here(), false); }

void SoundManager::RefineryPopUp(RefineryType type, bool notMax, bool open) {
    const SoundData* sound = nullptr;
    // Tested first, so open settles the sound whatever the type and notMax are. Only the four
    // crafting refineries look at notMax; the remaining types share popDefault.
    if (open) sound = Get(sounds.hide);
    else if (type == RefineryType::Axe || type == RefineryType::Pickaxe || type == RefineryType::Sword || type == RefineryType::Tailor)
        sound = Get(notMax ? sounds.refineryPop : sounds.adPop);
    else sound = Get(sounds.popDefault);
    Sound::PlaySound(sound, Here(), false);
}

void SoundManager::ThrowResource(bool throwMax) { Sound::PlaySound(Get(throwMax ? sounds.throwGibsMax : sounds.throwGibs), Here(), false); }

// Plays on a dedicated source, so rapid counting does not use up pooled sources. TraderAction
// shares this source.
void SoundManager::ResourceStream() { Sound::PlaySound(settings.counter2Out.Get(), Get(sounds.resourceCount), UI_PITCH_DEVIATION); }

void SoundManager::ConstructionTick() { Sound::PlaySound(settings.counterOut.Get(), Get(sounds.construction), UI_PITCH_DEVIATION); }

void SoundManager::QuickTech() { Sound::PlaySound(Get(sounds.quickTech), Here(), false); }

void SoundManager::ConstructionSpecial(ConstructionSoundType soundType) {
    // The member function SoundDataSet hides the class of the same name inside SoundManager, so
    // the type needs the leading colons. The same holds for PawnSound and ResourceSound below.
    const ::SoundDataSet* set = SoundDataSet(soundType);
    Sound::PlaySound(set ? set->specialSound.Get() : nullptr, Here(), false);
}

void SoundManager::ConstructionSpecialAlt(ConstructionSoundType soundType) {
    const ::SoundDataSet* set = SoundDataSet(soundType);
    Sound::PlaySound(set ? set->specialSoundAlt.Get() : nullptr, Here(), false);
}

void SoundManager::ConstructionBuild(ConstructionSoundType soundType) {
    const ::SoundDataSet* set = SoundDataSet(soundType);
    Sound::PlaySound(set ? set->buildSound.Get() : nullptr, Here(), false);
}

void SoundManager::ConstructionCompleted(ConstructionSoundType soundType, engine::GameObject* coords) {
    const ::SoundDataSet* set = SoundDataSet(soundType);
    // A kind without an unlock sound leaves before the screen is looked up.
    if (!set || !set->unlockSound) return;
    const GameUI* ui = GameUI::I();
    const GameScreen* screen = ui ? ui->CurrentGameScreen() : nullptr;
    // Constructions completed on the main menu, or while no screen is current, make no sound.
    if (!screen || screen->type == GameScreenType::MainMenu) return;
    Sound::PlaySound(set->unlockSound.Get(), coords, false);
}

void SoundManager::ConstructionAction(ConstructionSoundType soundType, engine::GameObject* coords) {
    // Earshot needs the player's listener, so constructions stay quiet until one has been assigned
    // through PlayerAudioListener.
    if (!WithinEarshot(coords, EARSHOT_FAR)) return;
    const ::SoundDataSet* set = SoundDataSet(soundType);
    Sound::PlaySound(set ? set->actionSound.Get() : nullptr, coords, false);
}

void SoundManager::TraderAction() {
    // Reads the trader set directly and plays without a place, so unlike ConstructionAction it is
    // not limited by distance.
    const ::SoundDataSet* set = constructionSounds.trader.Get();
    Sound::PlaySound(settings.counter2Out.Get(), set ? set->actionSound.Get() : nullptr, UI_PITCH_DEVIATION);
}

void SoundManager::CageDoor() { Sound::PlaySound(Get(sounds.cageDoor), Here(), false); }

// The crafting refineries use the special sound of their own construction set, and the trader is
// silent here. The other types fall back to the single stack sound, where the null object selects
// the dedicated gibs source.
void SoundManager::ThrowProduct(RefineryType type) {
    switch (type) {
        case RefineryType::Axe: ConstructionSpecial(ConstructionSoundType::AxeRefinery); return;
        case RefineryType::Pickaxe: ConstructionSpecial(ConstructionSoundType::PickRefinery); return;
        case RefineryType::Sword: ConstructionSpecial(ConstructionSoundType::WeaponRefinery); return;
        case RefineryType::Tailor: ConstructionSpecial(ConstructionSoundType::Armorer); return;
        case RefineryType::Trader: return;
        default: GibStackSingle(nullptr); return;
    }
}

void SoundManager::InstaBuild(int) {}

void SoundManager::PickupSpecial(int) { Sound::PlaySound(Get(resourceSounds.excaliburPickUp), Here(), false); }

SoundData* SoundManager::SpecialPickUpSound(SpecialPickUpSoundType) const { return resourceSounds.excaliburPickUp.Get(); }

// ---- The world ----

void SoundManager::BreakResource(ResourceType type, bool isLastHit) {
    const ::ResourceSound* set = ResourceSound(type);
    // The final hit plays at its authored pitch. Earlier hits are repeated often and get a pitch
    // draw, whose width comes from the sound document instead of a constant here.
    if (isLastHit) Sound::PlaySound(set ? set->lastBreakSound.Get() : nullptr, Here(), false);
    else Sound::PlaySound(set ? set->breakSound.Get() : nullptr, Here(), sounds.pitchRange, false);
}

void SoundManager::GibDrop(ResourceType type, int amount) {
    // Up to three pieces count as single pickups and four or more as a stack. Each branch has its
    // own cooldown, so a stack can sound right after a single piece.
    if (amount < 4) GibCollected(type);
    else GibStackCollected(type);
}

void SoundManager::GibCollected(ResourceType type) {
    // One timer serves all resource types: a coin picked up within the cooldown of a piece of wood
    // stays silent. The pass is used up before the sound is looked up.
    if (!cooldowns.gibCollected.TryPass()) return;
    const ::ResourceSound* set = ResourceSound(type);
    // A resource without a gib sound of its own, or without a set, uses the general collecting
    // sound.
    const SoundData* sound = set && set->gibSound ? set->gibSound.Get() : Get(sounds.collectGib);
    Sound::PlaySound(settings.gibsOut.Get(), sound, UI_PITCH_DEVIATION);
}

void SoundManager::GibStackCollected(ResourceType type) {
    if (!cooldowns.gibStackCollected.TryPass()) return;
    const ::ResourceSound* set = ResourceSound(type);
    const SoundData* sound = set && set->gibStackSound ? set->gibStackSound.Get() : Get(sounds.collectGibStack);
    Sound::PlaySound(settings.gibsOut.Get(), sound, UI_PITCH_DEVIATION);
}

void SoundManager::GibStack() { Sound::PlaySound(settings.gibsOut.Get(), Get(sounds.stackGib), UI_PITCH_DEVIATION); }

void SoundManager::GibStackSingle(engine::GameObject* coords) {
    // Without an object there is no place to play at, so the sound goes to the dedicated source.
    // With one, it takes a pooled source at that object and is dropped when the pool is busy.
    if (!coords) Sound::PlaySound(settings.gibsOut.Get(), Get(sounds.stackGibSingle), UI_PITCH_DEVIATION);
    else Sound::PlaySound(Get(sounds.stackGibSingle), coords, UI_PITCH_DEVIATION, false);
}

void SoundManager::ShipDepart(engine::GameObject* coords, int id) {
    // The id is an int and no pitch is given, which selects the overload where an id past the last
    // clip plays nothing.
    if (WithinEarshot(coords, EARSHOT_FAR)) Sound::PlaySound(Get(sounds.shipDepart), coords, id, false);
}

void SoundManager::ShipTurn(engine::GameObject* coords) {
    if (WithinEarshot(coords, EARSHOT_FAR)) Sound::PlaySound(Get(sounds.shipTurn), coords, false);
}

void SoundManager::RaftGo() { Sound::PlaySound(settings.pawnOut.Get(), Get(sounds.raftGo)); }

void SoundManager::RaftStop() { Sound::PlaySound(settings.pawnOut.Get(), Get(sounds.raftStop)); }

void SoundManager::SharksAppear(int id) {
    Sound::PlaySound(Get(characterSounds.sharksAppear), Here(), id, false);
    // Only clip 0 also fades the shark attack music in; other ids play their sound alone.
    if (id == 0)
        if (MusicSystem* music = MusicSystem::I()) music->SharkAttackMusicFade(true);
}

void SoundManager::WaterSplash() { Sound::PlaySound(Get(sounds.waterSplash), Here(), false); }

void SoundManager::KrakenEmerge(engine::GameObject* coords) { Sound::PlaySound(Get(characterSounds.krakenAppear), coords, false); }

// Slams and ground impacts share krakenAttackTime, so whichever comes first silences the other for
// the length of the cooldown.
void SoundManager::KrakenSlamAttack(engine::GameObject* coords, bool slam) {
    // The distance is tested first because TryPass starts the cooldown when it succeeds. In the
    // other order an attack too far away to hear would silence a near one after it. krakenDistance
    // is compared with a squared distance, so a value of 900 reaches 30 units.
    if (!WithinEarshot(coords, cooldowns.krakenDistance) || !cooldowns.krakenAttackTime.TryPass()) return;
    Sound::PlaySound(Get(slam ? characterSounds.krakenAttack : characterSounds.krakenAttack2), coords, false);
}

void SoundManager::GroundImpact(engine::GameObject* coords) {
    if (!WithinEarshot(coords, cooldowns.krakenDistance) || !cooldowns.krakenAttackTime.TryPass()) return;
    Sound::PlaySound(Get(characterSounds.krakenHitGround), coords, false);
}

void SoundManager::KrakenScream(engine::GameObject* coords) {
    if (!WithinEarshot(coords, cooldowns.krakenDistance) || !cooldowns.krakenScreamTime.TryPass()) return;
    Sound::PlaySound(Get(characterSounds.krakenScream), coords, false);
}

void SoundManager::KrakenTakeDamage(engine::GameObject* coords) {
    const ::PawnSound* set = characterSounds.bossSpider.Get();
    Sound::PlaySound(set ? set->hurt.Get() : nullptr, coords, false);
    // The hurt sound plays on every hit, while the scream goes through its own earshot and
    // cooldown tests and so follows only some of them.
    KrakenScream(coords);
}

void SoundManager::Footstep(PawnSoundSet pawnSound, engine::GameObject* cords) {
    const ::PawnSound* set = PawnSound(pawnSound);
    // The set is checked before the distance, so pawns without footsteps skip the position lookup.
    if (!set || !set->footsteps || !WithinEarshot(cords, EARSHOT_FAR)) return;
    Sound::PlaySound(set->footsteps.Get(), cords, false);
}

void SoundManager::Swim(PawnSoundSet pawnSound, engine::GameObject* cords) {
    const ::PawnSound* set = PawnSound(pawnSound);
    Sound::PlaySound(set ? set->swim.Get() : nullptr, cords, false);
}

void SoundManager::SwingTool(engine::GameObject* coords, PawnType type) {
    // Large pawns make no sound through this path. The object serves only for the distance test:
    // the sound itself plays on the dedicated pawn source and not at the pawn.
    if (type == PawnType::EnemyLarge || type == PawnType::FriendLarge || !WithinEarshot(coords, EARSHOT_NEAR)) return;
    Sound::PlaySound(settings.pawnOut.Get(), Get(sounds.swingTool), UI_PITCH_DEVIATION);
}

void SoundManager::BossSwingTool(engine::GameObject* coords) {
    if (WithinEarshot(coords, EARSHOT_BOSS_SWING)) Sound::PlaySound(Get(sounds.bossSwingTool), coords, UI_PITCH_DEVIATION, false);
}

void SoundManager::EnemyTakeDamage(bool, PawnSoundSet pawnSound, engine::GameObject* coords) {
    // All enemies share this cooldown, so a group hit at once gives one hurt sound. Distance comes
    // first so that a far enemy cannot use up the pass.
    if (!WithinEarshot(coords, EARSHOT_NEAR) || !cooldowns.enemyTakeDamage.TryPass()) return;
    const ::PawnSound* set = PawnSound(pawnSound);
    Sound::PlaySound(set ? set->hurt.Get() : nullptr, coords, HURT_PITCH_DEVIATION, false);
}

void SoundManager::PlayerDamage(PawnSoundSet pawnSound) {
    const ::PawnSound* set = PawnSound(pawnSound);
    // The player's own hurt sound has neither an earshot test nor a cooldown, so it is requested
    // on every hit.
    Sound::PlaySound(set ? set->hurt.Get() : nullptr, Here(), HURT_PITCH_DEVIATION, false);
}

// ---- Control ----

void SoundManager::AudioListener(ListenerConfiguration state) {
    // Slot 0 of the listener list is the system's and slot 1 the player's. Any other state leaves
    // the listeners and the remembered state as they are.
    if (state != ListenerConfiguration::System && state != ListenerConfiguration::Player) return;
    const bool system = state == ListenerConfiguration::System;
    auto& listeners = settings.audioListeners;
    // The one that goes off first, so that two are never on at once.
    if (listeners.size() > 1 && listeners[1] && system) listeners[1]->SetEnabled(false);
    if (!listeners.empty() && listeners[0]) listeners[0]->SetEnabled(system);
    if (listeners.size() > 1 && listeners[1] && !system) listeners[1]->SetEnabled(true);
    listener = state;
}

void SoundManager::PlayerAudioListener(Player* player) {
    auto& listeners = settings.audioListeners;
    // Grows the list so that slot 1 exists; the system's listener in slot 0 is kept.
    if (listeners.size() < 2) listeners.resize(2);
    listeners[1] = engine::Ref<engine::AudioListener>(player ? player->GetAudioListener() : nullptr);
    // Has to follow the assignment, since the switch enables whatever slot 1 holds at that moment.
    AudioListener(ListenerConfiguration::Player);
}

// Measures from the player's listener in slot 1, even while the system's listener is the active
// one. The limit is a squared distance, which avoids a square root, and is exclusive: with 100, an
// offset of (6, 0, 8) gives 36 + 64 = 100 and is out, while (6, 0, 7) gives 85 and is in.
bool SoundManager::WithinEarshot(const engine::GameObject* target, float sqrDistance) const {
    const auto& listeners = settings.audioListeners;
    const engine::AudioListener* player = listeners.size() > 1 ? listeners[1].Get() : nullptr;
    // Without a player listener nothing counts as near, which mutes every sound that depends on
    // this test.
    if (!player) return false;
    const engine::Vector3 delta = Sound::GetSoundLocation(target) - player->transform()->Position();
    return delta.SqrMagnitude() < sqrDistance;
}

::SoundDataSet* SoundManager::SoundDataSet(ConstructionSoundType type) const {
    const ConstructionSoundSets& s = constructionSounds;
    switch (type) {
        case ConstructionSoundType::Tile: return s.hexagonTile.Get();
        case ConstructionSoundType::Rocket: return s.rocket.Get();
        case ConstructionSoundType::WoodRefinery: return s.woodCutter.Get();
        case ConstructionSoundType::RockRefinery: return s.stoneCutter.Get();
        case ConstructionSoundType::AxeRefinery: return s.axeCrafter.Get();
        case ConstructionSoundType::PickRefinery: return s.pickaxeCrafter.Get();
        case ConstructionSoundType::WeaponRefinery: return s.weaponCrafter.Get();
        case ConstructionSoundType::Trader: return s.trader.Get();
        case ConstructionSoundType::Excalibur: return s.excalibur.Get();
        case ConstructionSoundType::Portal: return s.portal.Get();
        case ConstructionSoundType::Bridge:
        case ConstructionSoundType::RopeBridge:
        // Plain bridges, rope bridges and harbours all sound like the bridge set, while the stone
        // bridge has its own.
        case ConstructionSoundType::Harbour: return s.bridge.Get();
        case ConstructionSoundType::StoneBridge: return s.stoneBridge.Get();
        case ConstructionSoundType::WoolRefinery: return s.woolRefinery.Get();
        case ConstructionSoundType::Armorer: return s.armourCrafter.Get();
        case ConstructionSoundType::Cage: return s.cage.Get();
        case ConstructionSoundType::Ship: return s.ship.Get();
    }
    // Reached for a value that no case names. Callers have to expect null here as well as for a
    // set that is not assigned.
    return nullptr;
}

::PawnSound* SoundManager::PawnSound(PawnSoundSet type) const {
    const CharacterSounds& c = characterSounds;
    switch (type) {
        case PawnSoundSet::Player: return c.player.Get();
        case PawnSoundSet::Troll: return c.troll.Get();
        case PawnSoundSet::Fungi: return c.fungiMan.Get();
        case PawnSoundSet::TreeMan: return c.treeMan.Get();
        case PawnSoundSet::Skeleton: return c.skeleton.Get();
        case PawnSoundSet::Bear: return c.bear.Get();
        case PawnSoundSet::TrollBig: return c.giant1.Get();
        case PawnSoundSet::Crocodile: return c.crock.Get();
        case PawnSoundSet::BigSpider: return c.bossSpider.Get();
        case PawnSoundSet::Spider: return c.spider.Get();
        // Kinds without a case sound like the red bandit, so null comes back only when the chosen
        // set is not assigned.
        default: return c.redBandit.Get();
    }
}

::ResourceSound* SoundManager::ResourceSound(ResourceType type) const {
    const ResourceSoundSets& r = resourceSounds;
    switch (type) {
        case ResourceType::Wood: return r.wood.Get();
        case ResourceType::Plank:
        case ResourceType::Steel:
        // Planks and steel borrow the uranium set. The group below borrows the sulphur set in the
        // same way, and every type not named uses rock.
        case ResourceType::Uranium: return r.uranium.Get();
        case ResourceType::Sulphur:
        case ResourceType::Lava:
        case ResourceType::SourceCore:
        case ResourceType::Diamond:
        case ResourceType::Ruby:
        case ResourceType::Meat: return r.sulphur.Get();
        case ResourceType::Coin: return r.coin.Get();
        case ResourceType::Azurite: return r.azurite.Get();
        case ResourceType::Amethyst: return r.amethyst.Get();
        case ResourceType::Mushroom: return r.mushroom.Get();
        case ResourceType::Cactus: return r.cactus.Get();
        case ResourceType::Wheat: return r.wheat.Get();
        default: return r.rock.Get();
    }
}

void SoundManager::SoundAttach(engine::GameObject* coords, std::shared_ptr<const engine::AudioClip> clip,
                               MovingAudioSource*& movableSource) {
    MovingAudioSource* moving = Sound::GetSource();
    // Written before the null check, so the caller's pointer is cleared when no pooled source is
    // free and never keeps an older one.
    movableSource = moving;
    if (!moving) return;
    moving->AttachTo(coords);
    if (engine::AudioSource* source = moving->Source()) {
        source->loop = true;
        // The loop is prepared at volume 0, so that a later fade can raise it from silence without
        // a jump.
        source->volume = 0;
        source->clip = std::move(clip);
    }
    attachedSource = engine::Ref<MovingAudioSource>(moving);
}

void SoundManager::BoatRideFade(MovingAudioSource* source, float target) {
    // Two fades would write the same volume in turn, so the running one is stopped. The new fade
    // starts from the volume reached so far: one turned back at 0.4 goes on from 0.4.
    if (boatRideRoutine.IsRunning()) StopCoroutine(boatRideRoutine);
    // The source goes in as a Ref because the fade lasts several frames and the object may be gone
    // before it ends.
    boatRideRoutine = StartCoroutine(BoatRide(this, engine::Ref<MovingAudioSource>(source), target));
}

engine::Routine SoundManager::BoatRide(SoundManager* self, engine::Ref<MovingAudioSource> source, float target) {
    MovingAudioSource* moving = source.Get();
    engine::AudioSource* audio = moving ? moving->Source() : nullptr;
    const float start = audio ? audio->volume : 0.0f;
    float t = 0;
    while (t < 1) {
        // Unscaled time keeps the fade going at the same speed when the game is slowed or paused.
        // t grows by 1 over BOAT_RIDE_FADE seconds; halfway through a fade from 0.2 to 1 the
        // volume is 0.6.
        t += engine::Time::UnscaledDeltaTime() / BOAT_RIDE_FADE;
        // Looked up again on each pass, because a raw pointer taken before a wait may be stale
        // after it. If the source is gone, the loop just runs out.
        if (MovingAudioSource* live = source.Get())
            if (engine::AudioSource* a = live->Source()) a->volume = engine::Mathf::Lerp(start, target, t);
        co_await engine::NextFrame{};
    }
    // Only a fade to exactly 0 ends the ride by stopping the source and leaving its host. A fade
    // to 0.3, say, leaves the loop playing at that volume. The exact comparison works on the
    // target as passed in, not on a computed volume.
    if (target == 0)
        if (MovingAudioSource* live = source.Get()) {
            if (engine::AudioSource* a = live->Source()) a->Stop();
            live->AbandonHost();
        }
    // The loop waits for at least one frame, so this clears the handle after BoatRideFade has
    // stored it.
    self->boatRideRoutine = {};
}

// ---- The pawns' hook ----

void SoundManager::PawnHook::PlayerDamage(PawnSoundSet soundSet) {
    // The hook holds no state and drops the call when there is no manager, so pawns need not check
    // for one. The methods below do the same.
    if (SoundManager* m = I()) m->PlayerDamage(soundSet);
}
void SoundManager::PawnHook::EnemyTakeDamage(bool alive, PawnSoundSet soundSet, engine::GameObject* source) {
    if (SoundManager* m = I()) m->EnemyTakeDamage(alive, soundSet, source);
}
void SoundManager::PawnHook::SwingTool(engine::GameObject* source, PawnType pawnType) {
    if (SoundManager* m = I()) m->SwingTool(source, pawnType);
}
void SoundManager::PawnHook::BossSwingTool(engine::GameObject* source) {
    if (SoundManager* m = I()) m->BossSwingTool(source);
}
void SoundManager::PawnHook::Footstep(PawnSoundSet soundSet, engine::GameObject* source) {
    if (SoundManager* m = I()) m->Footstep(soundSet, source);
}
void SoundManager::PawnHook::Swim(PawnSoundSet soundSet, engine::GameObject* source) {
    if (SoundManager* m = I()) m->Swim(soundSet, source);
}
void SoundManager::PawnHook::GibDrop(int resourceType, int count) {
    // The pawns' side passes a plain int. A number without a case of its own ends up at the rock
    // set in ResourceSound.
    if (SoundManager* m = I()) m->GibDrop(static_cast<ResourceType>(resourceType), count);
}
void SoundManager::PawnHook::PlayerAudioListener(Pawn* player) {
    // The hook speaks of pawns in general, but only a Player is accepted for the listener; the
    // cast turns any other pawn into null.
    if (SoundManager* m = I()) m->PlayerAudioListener(dynamic_cast<Player*>(player));
}

#include "engine/assets/TypeRegistry.h"

// The strings are the keys looked up in documents, so renaming one cuts off the data stored under
// it, while a member can be renamed freely if its string stays.
constexpr auto ConstructionSoundSets::Fields() {
    using engine::Field;
    using C = ConstructionSoundSets;
    return engine::FieldList(
        Field("rocket", &C::rocket), Field("hexagonTile", &C::hexagonTile), Field("bridge", &C::bridge),
        Field("stoneBridge", &C::stoneBridge), Field("ropeBridge", &C::ropeBridge), Field("harbour", &C::harbour),
        Field("ship", &C::ship), Field("woodCutter", &C::woodCutter), Field("stoneCutter", &C::stoneCutter),
        Field("axeCrafter", &C::axeCrafter), Field("pickaxeCrafter", &C::pickaxeCrafter),
        Field("weaponCrafter", &C::weaponCrafter), Field("woolRefinery", &C::woolRefinery),
        Field("armourCrafter", &C::armourCrafter), Field("trader", &C::trader), Field("excalibur", &C::excalibur),
        Field("portal", &C::portal), Field("cage", &C::cage));
}

constexpr auto ResourceSoundSets::Fields() {
    using engine::Field;
    using R = ResourceSoundSets;
    return engine::FieldList(Field("wood", &R::wood), Field("rock", &R::rock), Field("uranium", &R::uranium),
                             Field("azurite", &R::azurite), Field("sulphur", &R::sulphur),
                             Field("amethyst", &R::amethyst), Field("cactus", &R::cactus),
                             Field("mushroom", &R::mushroom), Field("wheat", &R::wheat), Field("coin", &R::coin),
                             Field("ruby", &R::ruby), Field("excaliburPickUp", &R::excaliburPickUp));
}

constexpr auto GameSounds::Fields() {
    using engine::Field;
    using G = GameSounds;
    return engine::FieldList(
        Field("buttons", &G::buttons), Field("resourceCount", &G::resourceCount),
        Field("construction", &G::construction), Field("throwGibs", &G::throwGibs),
        Field("throwGibsMax", &G::throwGibsMax), Field("adPop", &G::adPop), Field("popDefault", &G::popDefault),
        Field("hide", &G::hide), Field("refineryPop", &G::refineryPop), Field("panelExpand", &G::panelExpand),
        Field("panelCollapse", &G::panelCollapse), Field("inventoryOpen", &G::inventoryOpen),
        Field("inventoryClose", &G::inventoryClose), Field("inventoryPage", &G::inventoryPage),
        Field("collectGib", &G::collectGib), Field("collectGibStack", &G::collectGibStack),
        Field("stackGib", &G::stackGib), Field("stackGibSingle", &G::stackGibSingle),
        Field("pitchRange", &G::pitchRange), Field("swingTool", &G::swingTool),
        Field("bossSwingTool", &G::bossSwingTool), Field("spiderBite", &G::spiderBite),
        Field("quickTech", &G::quickTech), Field("shipDepart", &G::shipDepart), Field("shipTurn", &G::shipTurn),
        Field("boatRide", &G::boatRide), Field("waterSplash", &G::waterSplash), Field("raftGo", &G::raftGo),
        Field("raftStop", &G::raftStop), Field("cageDoor", &G::cageDoor));
}

constexpr auto CharacterSounds::Fields() {
    using engine::Field;
    using C = CharacterSounds;
    return engine::FieldList(
        Field("player", &C::player), Field("troll", &C::troll), Field("redBandit", &C::redBandit),
        Field("fungiMan", &C::fungiMan), Field("treeMan", &C::treeMan), Field("skeleton", &C::skeleton),
        Field("spider", &C::spider), Field("bear", &C::bear), Field("crock", &C::crock), Field("giant1", &C::giant1),
        Field("bossSpider", &C::bossSpider), Field("sharksAppear", &C::sharksAppear),
        Field("krakenAppear", &C::krakenAppear), Field("krakenAttack", &C::krakenAttack),
        Field("krakenAttack2", &C::krakenAttack2), Field("krakenScream", &C::krakenScream),
        Field("krakenHitGround", &C::krakenHitGround));
}

// Only the length is authored. referenceTime is running state and stays out of documents.
constexpr auto CooldownTimer::Fields() { return engine::FieldList(engine::Field("cooldownTime", &CooldownTimer::cooldownTime)); }

constexpr auto CooldownTimerGroup::Fields() {
    using engine::Field;
    using C = CooldownTimerGroup;
    return engine::FieldList(Field("gibCollected", &C::gibCollected), Field("gibStackCollected", &C::gibStackCollected),
                             Field("enemyTakeDamage", &C::enemyTakeDamage),
                             Field("krakenAttackTime", &C::krakenAttackTime),
                             Field("krakenScreamTime", &C::krakenScreamTime),
                             Field("krakenDistance", &C::krakenDistance));
}

// The mixer is not listed because BuildMixer creates it in code; the names of its exposed
// parameters are listed and can be set by the document.
constexpr auto SoundManagerSettings::Fields() {
    using engine::Field;
    using S = SoundManagerSettings;
    return engine::FieldList(Field("debugSoundSystem", &S::debugSoundSystem), Field("audioListeners", &S::audioListeners),
                             Field("buttonsOut", &S::buttonsOut), Field("gibsOut", &S::gibsOut),
                             Field("counterOut", &S::counterOut), Field("counter2Out", &S::counter2Out),
                             Field("pawnOut", &S::pawnOut), Field("sounds", &S::sounds), Field("ui", &S::ui),
                             Field("music", &S::music), Field("musicLowPass", &S::musicLowPass),
                             Field("volumeCurve", &S::volumeCurve));
}

constexpr auto SoundManager::Fields() {
    using engine::Field;
    using M = SoundManager;
    return engine::FieldList(Field("settings", &M::settings), Field("cooldowns", &M::cooldowns),
                             Field("constructionSounds", &M::constructionSounds),
                             Field("resourceSounds", &M::resourceSounds), Field("sounds", &M::sounds),
                             Field("characterSounds", &M::characterSounds));
}
// Has to stay below the Fields bodies: their return types are deduced, so they cannot be used
// before they are defined.
QV_TYPE_FIELDS(SoundManager)
