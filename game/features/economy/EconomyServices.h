#pragma once
// The services outside the economy that resources, pickups, refineries and constructions call:
// the sound manager's events, the world info popups, the camera rig's world rotation, the
// gameplay screen's ad break, the game's started flag, the publisher's item tracking and the
// level's player. Each call goes to the hook set with SetHooks when there is one (the tests record
// through them), else to the game's own service.
// Main thread only.

#include "engine/core/Coroutine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "features/economy/ConstructionSoundType.h"
#include "features/economy/RefineryType.h"
#include "features/economy/ResourceType.h"

#include <functional>
#include <string>
#include <string>

namespace engine {
class GameObject;
}

// The sound events the economy raises, by the sound manager's names. `coords` is the object the
// sound plays at (null: at the manager).
struct EconomySound {
    enum class Kind {
        BreakResource,        // resource, flag = last hit
        GibDrop,              // resource, amount
        GibStack,
        GibStackSingle,       // coords
        PopUp,
        PopUpHide,
        RefineryPopUp,        // refineryType, flag = not max, flag2 = open
        ThrowResource,        // flag = max
        ThrowProduct,         // refineryType
        TraderAction,
        ResourceStream,
        ConstructionTick,
        QuickTech,
        ConstructionSpecial,     // constructionType
        ConstructionSpecialAlt,  // constructionType
        ConstructionBuild,       // constructionType
        ConstructionCompleted,   // constructionType, coords
        ConstructionAction,      // constructionType, coords
        CageDoor,
    };
    Kind kind = Kind::GibStack;
    ResourceType resource = ResourceType::None;
    int amount = 0;
    bool flag = false;
    bool flag2 = false;
    RefineryType refineryType = RefineryType::None;
    ConstructionSoundType constructionType = ConstructionSoundType::Tile;
    engine::GameObject* coords = nullptr;
};

// One world info popup taken from its pool: its text and title, where it shows, and what to call
// when it has finished (it gives the popup back to its pool).
struct EconomyPopup {
    engine::GameObject* popup = nullptr;
    std::string text;
    std::string title;
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 scale{1, 1, 1};
    std::function<void()> onFinished;
};

class EconomyServices {
public:
    struct Hooks {
        std::function<void(const EconomySound&)> sound;
        std::function<void(EconomyPopup)> showPopup;
        std::function<engine::Quaternion()> worldCameraRotation;
        std::function<bool()> adBreakRunning;
        std::function<void(const std::string& placement)> showAdBreak;
        std::function<bool()> gameStarted;
        std::function<void(const std::string& key)> trackItem;
    };

    // Default: the sound manager's event of that name.
    static void Sound(const EconomySound& sound);
    // Default: the popup's InfoPopup shows it; a popup without one shows its text at its place
    // for a second of game time.
    static void ShowPopup(EconomyPopup popup);
    // Default: the camera rig's world rotation, else the world camera's, else identity.
    static engine::Quaternion WorldCameraRotation();
    // Default: whether the gameplay screen's ad break runs.
    static bool AdBreakRunning();
    // Default: the gameplay screen's ad break (without one, the interstitial at once).
    static void ShowAdBreak(const std::string& placement);
    // Default: GameManager's flag when there is a game manager, else true.
    static bool GameStarted();
    // Default: a log line (the SDK stand-in has no item tracking).
    static void TrackItem(const std::string& key);

    static void SetHooks(Hooks hooks);
    static void ClearHooks() { SetHooks({}); }
};

// Takes a world info popup from the template's pool (initial 3, step 3) and shows it at
// `position` with the camera rig's world rotation and the template's local scale; it goes back
// to its pool when it has finished. Nothing for a null template.
void ShowPooledPopup(engine::GameObject* prefab, std::string text, std::string title, engine::Vector3 position);

// The icon tag of an item in texts: <sprite="{spriteAsset}Overlay" index=0>.
std::string SpriteTag(const std::string& spriteAsset);
// An amount as labels show it: rounded down for amounts held, given or queued; up for prices.
std::string AmountDown(long long amount);
std::string AmountUp(long long amount);
// "+{amount}<sprite=...>": the gain popup of a resource.
std::string GainText(long long amount, const std::string& spriteAsset);

namespace engine {
class Behaviour;
}
// Starts a delayed action of game time on the screen manager (GameUI), or on `fallback` when
// there is none; returns its handle.
engine::Coroutine StartDelayedOnUI(engine::Behaviour* fallback, std::function<void()> action, float delay);

class Level;
class Player;
// The level's player, else the first active pawn of the level that is a player; null when none.
Player* LevelPlayer(const Level* level);
