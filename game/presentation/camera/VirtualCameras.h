#pragma once
// The rig's tables keyed by game state: a set of four virtual cameras (the rig's defaults, or a
// level's own), and the four camera states of the world camera, each naming its virtual camera
// and how it is entered.

#include "core/GameState.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "presentation/camera/VirtualCamera.h"

#include <vector>

class VirtualCameras {
public:
    engine::Ref<VirtualCamera> mainMenu;
    engine::Ref<VirtualCamera> gameplay;
    engine::Ref<VirtualCamera> gameOver;
    engine::Ref<VirtualCamera> levelComplete;

    // Builds the table once.
    void Initialize();
    // The camera of that state (possibly none); none for any other value.
    VirtualCamera* GetVirtualCamera(GameState state);

    static constexpr auto Fields() {
        using engine::Field;
        return engine::FieldList(Field("mainMenu", &VirtualCameras::mainMenu), Field("gameplay", &VirtualCameras::gameplay),
                                 Field("gameOver", &VirtualCameras::gameOver),
                                 Field("levelComplete", &VirtualCameras::levelComplete));
    }

private:
    bool initialized = false;
};

class CameraState {
public:
    CameraState() = default;
    explicit CameraState(GameState state) : gameState(state) {}

    GameState GameStateOf() const { return gameState; }

    engine::Ref<VirtualCamera> camera;
    CameraTransitionType transition = CameraTransitionType::Cut;

    static constexpr auto Fields() {
        using engine::Field;
        return engine::FieldList(Field("camera", &CameraState::camera), Field("transition", &CameraState::transition));
    }

private:
    GameState gameState = GameState::MainMenu;
};

class CameraStates {
public:
    CameraState mainMenu{GameState::MainMenu};
    CameraState gameplay{GameState::Gameplay};
    CameraState gameOver{GameState::GameOver};
    CameraState levelComplete{GameState::LevelComplete};

    void Initialize();
    CameraState* GetCameraState(GameState state);
    // Each state takes the set's camera for it, where the set has one.
    void SetVirtualCameras(VirtualCameras& cameras);
    // None: nothing changes. Else the state takes the camera, and when that camera is destroyed
    // the state falls back to the rig's default camera for it.
    void SetVirtualCamera(GameState state, VirtualCamera* camera);

    static constexpr auto Fields() {
        using engine::Field;
        return engine::FieldList(Field("mainMenu", &CameraStates::mainMenu), Field("gameplay", &CameraStates::gameplay),
                                 Field("gameOver", &CameraStates::gameOver),
                                 Field("levelComplete", &CameraStates::levelComplete));
    }

private:
    // The listeners on destroyed cameras; a copy of the states starts without any.
    struct Listeners {
        std::vector<engine::Subscription> tokens;
        Listeners() = default;
        Listeners(const Listeners&) {}
        Listeners& operator=(const Listeners&) { return *this; }
    };
    bool initialized = false;
    Listeners destroyListeners;
};
