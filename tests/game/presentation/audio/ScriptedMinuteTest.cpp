#include "../../core/boot/BootFixture.h"

#include "engine/audio/NullAudioDevice.h"
#include "presentation/audio/MusicSystem.h"
#include "presentation/audio/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace qv::test {
namespace {

// A minute of the game as it sounds: the mixed output of the null device, captured while a
// script plays it (the menu, the start of the game, the settings' mutes, a click, the end of the
// music), checked for level where something plays and for silence where nothing may.
class ScriptedMinuteTest : public BootTest {
protected:
    struct Level {
        float rms = 0;
        float peak = 0;
    };

    // Runs `seconds` of the game and measures what was mixed meanwhile.
    Level Run(float seconds) {
        device->ClearCaptured();
        StepSeconds(seconds);
        const std::vector<float>& samples = device->Captured();
        Level level;
        double sum = 0;
        for (float v : samples) {
            sum += static_cast<double>(v) * v;
            level.peak = std::max(level.peak, std::fabs(v));
        }
        level.rms = samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
        return level;
    }

    engine::NullAudioDevice* device = nullptr;
};

}  // namespace

TEST_F(ScriptedMinuteTest, TheMixIsHeardWhereSomethingPlaysAndSilentWhereNothingMay) {
    StartToMainMenu();
    device = dynamic_cast<engine::NullAudioDevice*>(&boot->Audio().Device());
    ASSERT_NE(device, nullptr) << "headless runs mix into the null device";
    device->SetCapture(true);
    SoundManager* sound = SoundManager::I();
    MusicSystem* music = MusicSystem::I();

    const Level menu = Run(5);  // 0-5 s: the menu, the music fading in
    EXPECT_GT(menu.rms, 0.01f);
    EXPECT_EQ(device->Captured().size(), static_cast<std::size_t>(5 * 48000 * 2)) << "every frame of real time";
    EXPECT_LE(menu.peak, 1.0f);

    GameManager::I()->StartGame(0);
    const Level play = Run(10);  // 5-15 s: the game
    EXPECT_GT(play.rms, 0.01f);

    sound->settings.AdjustMusicVolume(-80);  // 15-20 s: both channels muted, as the settings do
    sound->settings.AdjustSoundVolume(-80);
    Run(0.25f);
    EXPECT_EQ(Run(4.75f).peak, 0) << "muted channels are silent";

    sound->ButtonClick(SoundManager::ButtonType::Default);  // the UI follows the sound channel
    EXPECT_EQ(Run(0.5f).peak, 0);

    sound->settings.AdjustSoundVolume(0);  // 20.5-21 s: a click with the music still muted
    sound->ButtonClick(SoundManager::ButtonType::Default);
    EXPECT_GT(Run(0.5f).peak, 0.05f);

    sound->settings.AdjustMusicVolume(0);  // 21-40 s: the music again, with the pause's low-pass for a while
    EXPECT_GT(Run(9).rms, 0.01f);
    GameUI::I()->OpenScreen(GameScreenType::Pause);
    Run(1);
    const Level filtered = Run(4);
    EXPECT_GT(filtered.rms, 0.001f) << "the low-pass dulls the music but keeps it";
    GameUI::I()->OpenScreen(GameScreenType::Gameplay);
    EXPECT_GT(Run(5).rms, 0.01f);

    music->EndMusic(0.6f);  // 40-60 s: the music ends, the world's sounds muted
    sound->settings.AdjustSoundVolume(-80);
    Run(1);
    EXPECT_EQ(Run(19).peak, 0) << "after the music's end nothing sounds";
    EXPECT_FALSE(music->musicOuts.gameplay->IsPlaying());
}

}  // namespace qv::test
