#pragma once
// The base of every full screen: a child of the game canvas registered with GameUI under its
// type. Opening and closing fade the screen's canvas group over 0.1 s of real time (or simply
// switch the object when playToggleSequence is off); the fade runs on the GameUI object, so it
// goes on whatever happens to the screen's own object. Open of an opened screen and Close of a
// closed one do nothing.

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "presentation/ui/GameScreenType.h"

#include <functional>
#include <vector>

class GameScreen : public engine::Behaviour {
public:
    static constexpr float toggleDurration = 0.1f;

    GameScreenType type = GameScreenType::MainMenu;
    bool playToggleSequence = true;

    virtual void Initialize();
    virtual void Open();
    virtual void Close();

    void StopToggleSequence();

    bool Opened() const { return opened; }
    bool Toggling() const { return toggling; }
    engine::CanvasGroup* Group() const { return canvasGroup.Get(); }

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("type", &GameScreen::type),
                                 engine::Field("playToggleSequence", &GameScreen::playToggleSequence));
    }

protected:
    // Calls the action when the button is clicked, for as long as the screen lives.
    void Bind(const engine::Ref<engine::Button>& button, std::function<void()> action);

    bool opened = false;
    bool toggling = false;

private:
    static engine::Routine ToggleSequence(engine::Ref<GameScreen> screen, int target);
    void StartToggle(int target);

    engine::Coroutine fade;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    std::vector<engine::Subscription> bindings;
};
