#pragma once
// The music system as far as start-up, the screens and the state flows need it: the current
// screen's mix, the start and end of the music and its reset. Playlists, tracks and fades come
// with the music system itself; until then it records what it was asked. Lives across scene
// loads; a copy in a reloaded scene removes itself.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "presentation/ui/GameScreenType.h"

class MusicSystem : public engine::Behaviour {
public:
    static MusicSystem* I();

    void MusicSystemUpdate(GameScreenType type);
    void StartMusic(float intro);
    void EndMusic(float outro);
    void ResetMusicSystem();

    bool MusicPlayerEnabled() const { return musicPlayerEnabled; }
    GameScreenType CurrentScreen() const { return currentScreen; }
    int Updates() const { return updates; }

protected:
    void Awake() override;

private:
    bool musicPlayerEnabled = false;
    GameScreenType currentScreen = GameScreenType::MainMenu;
    int updates = 0;
};
