#pragma once
// Shared set-up for the UI tests: a clean world, a scripted input source, a 1080 x 1920 screen,
// the event system on the frame loop, and helpers that build canvases and elements.

#include "engine/core/EngineFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/SpriteSheetRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace uitest {

class UiTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::ScreenSpace::SetScreenSize({1080, 1920});
        engine::SpriteSheetRegistry::Clear();
        engine::EventSystem::Current().Reset();
        engine::Input::SetSimulateMouseWithTouches(true);
        input.mousePresent = false;
        engine::Input::SetSource(&input);
        engine::EventSystem::Install();
    }
    void TearDown() override {
        engine::Input::SetSource(nullptr);
        engine::EventSystem::Current().Reset();
        engine::SpriteSheetRegistry::Clear();
        EngineTest::TearDown();
    }

    // An overlay canvas at one canvas unit per pixel.
    static engine::Canvas* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
        auto* canvas = engine::GameObject::Create(name)->AddComponent<engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        canvas->Rebuild();
        return canvas;
    }

    // A centre-anchored image of `size` at `position` (from its parent's centre).
    static engine::Image* MakeImage(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                                    engine::Vector2 size) {
        engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt->gameObject()->AddComponent<engine::Image>();
    }

    // A sprite of a blank texture of that size.
    static std::unique_ptr<engine::Sprite> MakeSprite(const std::string& name, int width, int height) {
        return std::make_unique<engine::Sprite>(name, std::make_unique<engine::Texture2D>(name, width, height,
                                                                                          std::vector<std::uint8_t>{}));
    }

    // Screen point of a canvas position (centre origin) for a 1080 x 1920 screen.
    static engine::Vector2 Screen(float x, float y) { return {540 + x, 960 + y}; }

    engine::ScriptedInputSource input;
};

}  // namespace uitest
