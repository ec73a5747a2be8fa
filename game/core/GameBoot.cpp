/*
 * Starts the game's services in a fixed order, turns recorded input into engine events and
 * describes the running game as JSON. LoadReplay reads a whole recording into local lists and
 * hands them to the replay source only when each line was understood. While frames run, Poll
 * passes the queued events on and looks up taps by name among the buttons on the screen at that
 * moment. Summary lists buttons through the same search, so a name or label it prints is one a
 * recording can tap. The constructor must set the content roots and the data folder before the
 * steps that read from them.
 */
#include "core/GameBoot.h"

#include "GameTypes.h"
#include "core/BootServices.h"
#include "core/debug/DebugPanelWindow.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/ReplayPlan.h"
#include "core/remote/RemoteSettingsLoader.h"
#include "core/remote/Remotes.h"
#include "core/remote/TesmonApp.h"
#include "core/save/Save.h"
#include "core/save/SaveFile.h"
#include "features/creatures/SetPieceSummary.h"
#include "features/economy/Resource.h"
#include "world/level/Level.h"
#include "presentation/camera/CameraManager.h"
#include "world/pawns/ApproachBehaviour.h"
#include "world/pawns/AttackBehaviour.h"
#include "world/pawns/NPC.h"
#include "world/pawns/PawnActions.h"
#include "world/pawns/PawnHealth.h"
#include "world/pawns/Player.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/DataFolder.h"
#include "engine/io/File.h"
#include "engine/platform/SdkWindows.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/Text.h"
#include "presentation/ui/GameScreen.h"
#include "presentation/ui/GameUI.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#ifndef QV_CONTENT_DIR
// Used when the build defines no folder. The path is relative, so it depends on the directory the
// program is started from.
#define QV_CONTENT_DIR "content"
#endif

namespace {

// Headless runs never start a program: a store link is only logged.
bool LogOnly(const std::vector<std::string>& argv) {
    // The last argument is logged as the link; an empty command line logs an empty string.
    engine::Debug::LogFormat("Opening {0}", argv.empty() ? std::string() : argv.back());
    return true;
}

// Rounded to millimetres, so that a summary reads the same wherever the last bits fall.
double Rounded(float value) { return std::round(static_cast<double>(value) * 1000.0) / 1000.0 + 0.0; }

// The player's place and health; null while there is no player.
nlohmann::ordered_json PlayerSummary(Level* level) {
    // Without a level there is no player to ask for, so both cases end in the null below.
    Player* player = level ? level->Player<Player>() : nullptr;
    if (!player) return nullptr;
    nlohmann::ordered_json out;
    const engine::Vector3 at = player->transform()->Position();
    out["position"] = {Rounded(at.x), Rounded(at.y), Rounded(at.z)};
    out["alive"] = player->Alive();
    out["health"] = player->Health() ? Rounded(player->Health()->HealthCurrent()) : 0.0;
    return out;
}

// Every NPC alive in the level: its record's name, gang, where it is, its health, what it is
// doing (its behaviour and action) and the pawn it goes for, so that a plan can be steered at a
// fight and a fight's course read.
nlohmann::ordered_json NpcsSummary(Level* level) {
    // Stays an empty array when there is no level, so a reader can loop over it without a null
    // check.
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    if (!level) return out;
    // The living NPCs are collected before any is described, because a target is written as a
    // place in this list and may come later in it than the NPC that goes for it.
    std::vector<const NPC*> npcs;
    for (const engine::Ref<Pawn>& pawn : level->ActivePawns())
        if (const auto* npc = dynamic_cast<const NPC*>(pawn.Get()); npc && npc->Alive()) npcs.push_back(npc);
    for (const NPC* npc : npcs) {
        nlohmann::ordered_json one;
        const engine::Vector3 at = npc->transform()->Position();
        one["name"] = npc->GetNPCData() ? npc->GetNPCData()->PawnName() : "";
        one["gang"] = static_cast<int>(npc->Gang());
        one["at"] = {Rounded(at.x), Rounded(at.y), Rounded(at.z)};
        one["health"] = npc->Health() ? Rounded(npc->Health()->HealthCurrent()) : 0.0;
        one["behaviour"] = npc->currentBehaviourName;
        one["action"] = npc->Actions() ? static_cast<int>(npc->Actions()->CurrentAction()) : 0;
        // The pawn it goes for: "Player", or that NPC's place in this list (-1: one no longer alive).
        const Pawn* target = nullptr;
        // Only these two behaviours are asked for a target. An NPC doing anything else keeps the
        // null pointer and gets a JSON null.
        if (const auto* attack = dynamic_cast<const AttackBehaviour*>(npc->CurrentBehaviour())) target = attack->TargetPawn();
        if (const auto* approach = dynamic_cast<const ApproachBehaviour*>(npc->CurrentBehaviour())) target = approach->TargetPawn();
        if (!target) {
            one["target"] = nullptr;
        } else if (target->IsPlayer()) {
            one["target"] = "Player";
        } else {
            // The search compares addresses in the list built above, so the number matches the
            // order of the output array. If the third NPC goes for the first one, its target is 0.
            const auto found = std::find(npcs.begin(), npcs.end(), target);
            one["target"] = found == npcs.end() ? -1 : static_cast<int>(found - npcs.begin());
        }
        out.push_back(std::move(one));
    }
    return out;
}

// One button that can be pressed, with its centre in whole screen pixels, ready to be used as the
// place of a touch.
struct ButtonOnScreen {
    std::string name;
    std::string label;  // its first text's, empty without one
    engine::Vector2 centre;
};

// Where a recording can tap: every button that can be pressed now and is on the screen, by its
// object's name and label, at its centre in pixels from the bottom left (world panels seen by
// their camera).
std::vector<ButtonOnScreen> ButtonsOnScreen() {
    std::vector<ButtonOnScreen> buttons;
    const engine::Vector2 screen = engine::ScreenSpace::ScreenSize();
    for (const engine::Canvas* canvas : engine::Canvas::RootCanvasesInDrawOrder()) {
        // An overlay canvas has its corners in screen pixels already. Any other canvas must be
        // projected through its camera, and without a camera its buttons have no place on the
        // screen, so the canvas is skipped.
        const bool overlay = canvas->renderMode == engine::RenderMode::ScreenSpaceOverlay;
        const std::optional<engine::CameraView> camera = overlay ? std::nullopt : canvas->EventCamera();
        if (!overlay && !camera) continue;
        for (const engine::CanvasElement& element : canvas->Elements()) {
            const engine::Graphic* graphic = element.graphic.Get();
            // The element must take pointer hits and be interactable itself, apart from the
            // button's own state, which is tested below.
            if (!graphic || !element.blocksRaycasts || !element.interactable || !graphic->IsActiveAndEnabled()) continue;
            // The button is looked for on the graphic's own object, so a picture or text that is
            // merely a child of a button does not add a second entry for it.
            const auto* button = graphic->gameObject()->GetComponent<engine::Button>();
            if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) continue;
            // Corners 0 and 2 lie opposite each other, so their midpoint is the centre: (100, 200)
            // and (300, 260) give (200, 230).
            engine::Vector3 centre = (element.corners[0] + element.corners[2]) * 0.5f;
            if (camera) centre = camera->WorldToScreenPoint(centre, screen);
            // A point behind the camera can still project to coordinates inside the screen, so its
            // depth is tested as well. Overlay canvases have no such depth, hence the test for a
            // camera first. Points exactly on the screen's edge count as visible.
            if ((camera && centre.z <= 0) || centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y)
                continue;
            // The text usually sits on a child object, so the children are searched too; a button
            // without any text gets an empty label.
            const engine::Text* text = graphic->gameObject()->GetComponentInChildren<engine::Text>();
            buttons.push_back({graphic->gameObject()->name, text ? text->text() : std::string(),
                               {std::round(centre.x), std::round(centre.y)}});
        }
    }
    return buttons;
}

// Writes the buttons in the order ButtonsOnScreen finds them, which follows the canvases' draw
// order.
nlohmann::ordered_json ButtonsSummary() {
    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    for (const ButtonOnScreen& button : ButtonsOnScreen()) {
        nlohmann::ordered_json entry = {{"name", button.name}};
        // The key is left out for a button without text, so a reader must not expect it in each
        // entry.
        if (!button.label.empty()) entry["label"] = button.label;
        entry["x"] = button.centre.x;
        entry["y"] = button.centre.y;
        buttons.push_back(std::move(entry));
    }
    return buttons;
}

// The finger a tap of a button by name uses, apart from a recording's own.
constexpr std::int64_t NAMED_TAP_FINGER = 9;

}  // namespace

// Runs the scripted events first and then each named tap that is due. A tap is two events: the
// finger goes down in this frame and its lift is queued for the next one, so the button sees a
// press and a release in separate frames. Once a failure is recorded the loop is never entered
// again, while scripted events still go out.
void GameBoot::ReplayInput::Poll(std::vector<engine::InputEvent>& events) {
    scripted.Poll(events);
    const int now = engine::Time::FrameCount();
    // The list is sorted by frame, so looking at its front is enough. A tap whose frame has
    // already passed, for example from a recording loaded late, is still carried out at the next
    // poll.
    while (!taps.empty() && taps.front().frame <= now && failure.empty()) {
        // Copied, because the erase below would leave a reference pointing at the tap that moves
        // up into its place.
        const NamedTap tap = taps.front();
        taps.erase(taps.begin());
        // By its object name, else by its label; of several, the one nearest the middle of the
        // screen (where the player is).
        const std::vector<ButtonOnScreen> buttons = ButtonsOnScreen();
        // Distances are measured from here in pixels and compared squared, which gives the same
        // order without a square root.
        const engine::Vector2 middle = engine::ScreenSpace::ScreenSize() * 0.5f;
        const ButtonOnScreen* found = nullptr;
        // The whole list is searched by object name before any label is looked at. A button named
        // "Shop" therefore wins over one labelled "Shop", however near the middle the labelled one
        // is.
        for (const bool byLabel : {false, true}) {
            // Only a strictly smaller distance replaces the match, so of two equally near buttons
            // the one found first stays.
            for (const ButtonOnScreen& button : buttons)
                if ((byLabel ? button.label : button.name) == tap.name &&
                    (!found || (button.centre - middle).SqrMagnitude() < (found->centre - middle).SqrMagnitude()))
                    found = &button;
            if (found) break;
        }
        if (!found) {
            // The message lists what could have been tapped instead, each name followed by its
            // label in quotes, so a recording can be corrected without running it again.
            std::string shown;
            for (const ButtonOnScreen& button : buttons)
                shown += (shown.empty() ? "" : ", ") + button.name + (button.label.empty() ? "" : " \"" + button.label + "\"");
            const std::string missing = "line " + std::to_string(tap.line) + ": no button \"" + tap.name +
                                        "\" to tap at frame " + std::to_string(now) + " (on the screen: " +
                                        (shown.empty() ? "none" : shown) + ")";
            // The tap has already left the list, so going on simply moves to the next one that is
            // due.
            if (skipMissing) {
                engine::Debug::LogWarning(missing + ", left out");
                continue;
            }
            // Setting the failure ends this loop for good and is what ReplayFailure reports after
            // the run has stopped.
            failure = missing;
            engine::Debug::LogError(failure);
            engine::Application::Quit();
            break;
        }
        events.push_back(engine::InputEvent::TouchDown(NAMED_TAP_FINGER, found->centre));
        // This frame's scripted events were taken at the top, so the lift goes out with the next
        // frame's poll. It uses the place of the press, even if the button has moved or gone by
        // then.
        scripted.PushAt(now + 1, engine::InputEvent::TouchUp(NAMED_TAP_FINGER, found->centre));
    }
}

// The order of the steps matters: the remote settings are read from the content root set first,
// the platform settings file from the data folder, and the start-up hooks run once the platform
// and the input exist.
GameBoot::GameBoot(const Options& options) {
    // The main content folder comes first and the generated one second, which is also the order in
    // which they are handed over as roots.
    std::vector<std::filesystem::path> roots{options.contentFolder.empty() ? QV_CONTENT_DIR : options.contentFolder};
    if (!options.generatedContentFolder.empty()) roots.emplace_back(options.generatedContentFolder);
    engine::AssetCatalogue::SetContentRoots(std::move(roots));
    if (!options.dataFolder.empty()) engine::DataFolder::SetPath(options.dataFolder);
    RegisterGameTypes();
    InstallBootServices();

    engine::PlatformSettings settings;
    // The option text goes in before the file, so where both give the same setting the file's
    // value stands.
    if (!options.platformSettingsText.empty()) settings.ApplyText(options.platformSettingsText, "the boot options");
    settings.ApplyFile(engine::DataFolder::Path() + "/PlatformSettings.json");
    platform = std::make_unique<engine::Platform>(settings, engine::DataFolder::Path(),
                                                  options.headless ? engine::WebOpener::Launcher(LogOnly)
                                                                   : engine::WebOpener::Launcher(engine::WebOpener::SpawnDetached));

    audio = std::make_unique<engine::AudioSystem>(engine::AudioOutputDevice::Create(options.headless ? "null" : "sdl"));

    // The SDK's game settings: the shipped document and the data folder's, through the SDK's store.
    Remotes::SetConfig(RemoteSettingsLoader::Load(engine::AssetCatalogue::ContentRoot()));

    // The address of a member is handed out here, which is why a GameBoot cannot be copied and why
    // the destructor takes the address back.
    engine::Input::SetSource(options.inputSource ? options.inputSource : &replay);
    engine::EventSystem::Install();
    engine::Input::Install();

    // Both windows belong to a visible run only. Headless, the two subscriptions stay empty.
    if (!options.headless) {
        sdkWindows = engine::SdkWindows::Install(platform->Sdk());
        debugWindow = DebugPanelWindow::Install();
    }

    TesmonApp::Register();
    platform->App().RunStartupHooks();
    // The scene loads asynchronously, so a caller has to let frames run before it can expect a
    // level or a manager.
    engine::SceneLoader::LoadSceneAsync("LoadingScene", engine::LoadSceneMode::Single, true);
}

GameBoot::~GameBoot() {
    // Input must not keep pointing at the replay member once it is destroyed. A source given
    // through the options, or set later by someone else, is left alone.
    if (engine::Input::Source() == &replay) engine::Input::SetSource(nullptr);
}

bool GameBoot::LoadReplay(std::string_view text, std::string* error, float frameLength) {
    std::string expanded;
    if (replayplan::IsPlan(text)) {
        if (!replayplan::Expand(text, expanded, error, frameLength)) return false;
        // The view now points into `expanded`, which is declared outside the block so that it
        // outlives the parsing.
        text = expanded;
    }
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    int frame = 0;
    std::map<std::int64_t, engine::Vector2> fingers;
    std::set<int> keys;
    std::optional<bool> mouseDown;
    std::vector<std::pair<int, engine::InputEvent>> events;
    std::vector<ReplayInput::NamedTap> taps;
    while (std::getline(lines, line)) {
        // Blank lines count here but not for the frame, so errors name the line as a text editor
        // shows it.
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // Exceptions are switched off: malformed text yields a discarded value, which is not an
        // object and so fails the next test together with valid JSON of another kind.
        const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        if (!entry.is_object()) {
            if (error) *error = "line " + std::to_string(number) + ": not a JSON object";
            return false;
        }
        // A line stands for the frame after the previous line's unless it names its own, and
        // counting goes on from there: a plain line, one with "frame": 10 and another plain one
        // fall on frames 1, 10 and 11.
        ++frame;
        if (entry.contains("frame") && entry["frame"].is_number_integer()) frame = entry["frame"].get<int>();
        // The line is still read as a picture of what is held, so a tap line without "touches" or
        // "keys" lifts whatever was down before it.
        if (entry.contains("tapButton")) {
            if (!entry["tapButton"].is_string() || entry["tapButton"].get<std::string>().empty()) {
                if (error) *error = "line " + std::to_string(number) + ": a tapButton needs a button's name or label";
                return false;
            }
            // An expanded plan passes on the line the author wrote; a plain recording has none and
            // falls back to its own line number.
            const nlohmann::json& from = entry.value("line", nlohmann::json());
            taps.push_back({frame, entry["tapButton"].get<std::string>(), from.is_number_integer() ? from.get<int>() : number});
        }
        std::map<std::int64_t, engine::Vector2> now;
        if (entry.contains("touches") && entry["touches"].is_array())
            for (const auto& touch : entry["touches"]) {
                // A missing coordinate is read as null, which is no number, so absent and wrongly
                // typed values are refused alike.
                if (!touch.is_object() || !touch.value("x", nlohmann::json()).is_number() ||
                    !touch.value("y", nlohmann::json()).is_number()) {
                    if (error) *error = "line " + std::to_string(number) + ": a touch needs x and y";
                    return false;
                }
                // A touch without an id is finger 0. If two touches of one line share an id, the
                // later one replaces the earlier.
                now[touch.value("id", 0)] = engine::Vector2{touch["x"].get<float>(), touch["y"].get<float>()};
            }
        // Lifts are queued before new touches. The line says nothing about a finger that is gone,
        // so the lift uses its last known place.
        for (const auto& [id, at] : fingers)
            if (!now.count(id)) events.push_back({frame, engine::InputEvent::TouchUp(id, at)});
        // A finger that stays down gets a move event for each line, even when its place has not
        // changed.
        for (const auto& [id, at] : now)
            events.push_back({frame, fingers.count(id) ? engine::InputEvent::TouchMove(id, at)
                                                       : engine::InputEvent::TouchDown(id, at)});
        fingers = std::move(now);
        // A set, so a key listed twice in one line still gives a single key down.
        std::set<int> held;
        if (entry.contains("keys") && entry["keys"].is_array())
            for (const auto& key : entry["keys"]) {
                engine::KeyCode code = engine::KeyCode::None;
                if (!key.is_string() || !engine::ParseKeyCode(key.get<std::string>(), code)) {
                    if (error) *error = "line " + std::to_string(number) + ": unknown key";
                    return false;
                }
                held.insert(static_cast<int>(code));
            }
        // Keys follow the same differences as fingers, releases first. A key held over several
        // lines gives no event in between.
        for (int key : keys)
            if (!held.count(key)) events.push_back({frame, engine::InputEvent::KeyUp(static_cast<engine::KeyCode>(key))});
        for (int key : held)
            if (!keys.count(key)) events.push_back({frame, engine::InputEvent::KeyDown(static_cast<engine::KeyCode>(key))});
        keys = std::move(held);
        // Unlike fingers and keys, a line without "mouse" changes nothing: the pointer stays where
        // it was and a pressed button stays pressed.
        if (entry.contains("mouse") && entry["mouse"].is_object()) {
            const auto& mouse = entry["mouse"];
            const engine::Vector2 at{mouse.value("x", 0.0f), mouse.value("y", 0.0f)};
            const bool down = mouse.value("down", false);
            // The move is queued before the button event, so the press or release happens with the
            // pointer already in its new place.
            events.push_back({frame, engine::InputEvent::MouseMove(at)});
            // Before any mouse line the button counts as up, so a first line with "down": false
            // queues no release.
            if (down != mouseDown.value_or(false))
                events.push_back({frame, down ? engine::InputEvent::MouseDown(at) : engine::InputEvent::MouseUp(at)});
            mouseDown = down;
        }
    }
    // From here on nothing can be refused, so the collected input is added to what earlier
    // recordings have queued.
    for (auto& [at, event] : events) replay.scripted.PushAt(at, event);
    for (ReplayInput::NamedTap& tap : taps) replay.taps.push_back(std::move(tap));
    // The whole list is sorted, since taps of an earlier recording may lie later than the new
    // ones. Being stable, the sort keeps taps of the same frame in the order they were loaded.
    std::stable_sort(replay.taps.begin(), replay.taps.end(),
                     [](const ReplayInput::NamedTap& a, const ReplayInput::NamedTap& b) { return a.frame < b.frame; });
    // The last line's frame counts even when that line holds no input, and a shorter recording
    // loaded later does not lower the number.
    replayFrames = std::max(replayFrames, frame);
    return true;
}

std::string GameBoot::SaveChecksum() {
    SaveFile::Flush();  // the files as the records stand, also in the middle of a frame
    // The FNV-1a starting value. It is also the result when none of the files can be read, printed
    // as cbf29ce484222325.
    std::uint64_t hash = 14695981039346656037ull;
    const std::string folder = engine::DataFolder::Path();
    // The hash runs on from one file into the next, so changing this order changes the checksum of
    // the same saves.
    for (const std::string_view file : {Save::SettingsSaveData::FILE_NAME, Save::GameSaveData::FILE_NAME,
                                        Save::ItemSaveData::FILE_NAME}) {
        const engine::TextResult text = engine::File::ReadAllText(folder + std::string(file));
        if (!text) continue;
        // Read as unsigned, so a byte of 0x80 or more changes only the lowest eight bits; a
        // negative char would flip the upper ones too.
        for (const unsigned char c : text.text) {
            // FNV-1a takes the byte in before multiplying. The product wraps modulo 2^64, which is
            // well defined for an unsigned type.
            hash ^= c;
            hash *= 1099511628211ull;
        }
    }
    // Sixteen digits and the closing zero; the format pads with leading zeros, so the text has the
    // same length for any hash.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

// Can be called at any point of a run: manager, level, player, camera and screen may each be
// absent, and the affected entries then get a default or null. The keys keep the order in which
// they are set here.
std::string GameBoot::Summary(int frames) {
    nlohmann::ordered_json summary;
    summary["frames"] = frames;
    summary["gameTime"] = engine::Time::Time();
    GameManager* manager = GameManager::I();
    summary["gameState"] = manager ? GameStateName(manager->currentGameState) : "None";
    summary["loaded"] = manager && manager->Loaded();
    summary["level"] = Save::GameData().currentLevel;
    summary["planet"] = Save::GameData().currentPlanet;
    Level* level = manager ? manager->LoadedLevel() : nullptr;
    summary["levelObject"] = level ? level->gameObject()->name : "";
    summary["player"] = PlayerSummary(level);
    summary["setPieces"] = SetPieceSummary(level);
    int npcsAlive = 0;
    // Negative means that no NPC has been measured yet, which is also how the three entries for
    // the nearest one know to be null.
    float nearest = -1;
    engine::Vector3 nearestAt;
    float nearestHealth = 0;
    Player* player = level ? level->Player<Player>() : nullptr;
    if (level)
        for (const engine::Ref<Pawn>& pawn : level->ActivePawns()) {
            if (!pawn || pawn->IsPlayer() || !pawn->Alive()) continue;
            ++npcsAlive;
            // Living NPCs are counted even when there is no player, but without one there is no
            // distance to compare.
            if (!player) continue;
            const float distance = (pawn->transform()->Position() - player->transform()->Position()).Magnitude();
            if (nearest < 0 || distance < nearest) {
                nearest = distance;
                nearestAt = pawn->transform()->Position();
                nearestHealth = pawn->Health() ? pawn->Health()->HealthCurrent() : 0.0f;
            }
        }
    // The level's resource nodes by object name: the hit points each has left (0: depleted).
    nlohmann::ordered_json nodes = nlohmann::ordered_json::object();
    if (level)
        for (const auto& [type, resources] : level->LevelResources())
            for (const engine::Ref<Resource>& resource : resources)
                if (resource) {
                    std::string name = resource->gameObject()->name;
                    // Nodes that share an object name are numbered from 2 on, so none overwrites
                    // another: three called "Rock" become "Rock", "Rock #2" and "Rock #3".
                    for (int n = 2; nodes.contains(name); ++n) name = resource->gameObject()->name + " #" + std::to_string(n);
                    nodes[name] = Rounded(resource->HealthCurrent());
                }
    summary["resourceNodes"] = nodes;
    summary["npcsAlive"] = npcsAlive;
    summary["nearestNpc"] = nearest < 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(Rounded(nearest));
    summary["nearestNpcAt"] = nearest < 0 ? nlohmann::ordered_json()
                                          : nlohmann::ordered_json({Rounded(nearestAt.x), Rounded(nearestAt.y), Rounded(nearestAt.z)});
    summary["nearestNpcHealth"] = nearest < 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(Rounded(nearestHealth));
    summary["npcs"] = NpcsSummary(level);
    const CameraManager* cameras = CameraManager::I();
    const engine::Vector3 camera = cameras ? cameras->WorldCameraPosition() : engine::Vector3::Zero();
    summary["camera"] = {Rounded(camera.x), Rounded(camera.y), Rounded(camera.z)};
    GameUI* ui = GameUI::I();
    GameScreen* screen = ui ? ui->CurrentGameScreen() : nullptr;
    summary["screen"] = screen ? GameScreenTypeName(screen->type) : "None";
    // What the player holds: resources by their type's number (none held: left out), and the
    // equipped tools and armor by key.
    nlohmann::ordered_json resources = nlohmann::ordered_json::object();
    // Keyed by the number of the type rather than a name, so the entry depends on the values of
    // ResourceType.
    for (const auto& resource : Save::ItemData().resources)
        if (resource && resource->amount > 0) resources[std::to_string(static_cast<int>(resource->type))] = resource->amount;
    summary["resources"] = resources;
    nlohmann::ordered_json tools = nlohmann::ordered_json::array(), armors = nlohmann::ordered_json::array();
    for (const auto& tool : Save::ItemData().equippedTools)
        if (tool) tools.push_back(tool->key);
    for (const auto& armor : Save::ItemData().equippedArmors)
        if (armor) armors.push_back(armor->key);
    summary["tools"] = tools;
    summary["armors"] = armors;
    summary["buttons"] = ButtonsSummary();
    // This step writes: the checksum flushes pending save files to disk first, so asking for a
    // summary in the middle of a frame brings the writes forward.
    summary["saveChecksum"] = SaveChecksum();
    summary["dataFolder"] = engine::DataFolder::Path();
    return summary.dump();
}
