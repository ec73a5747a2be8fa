// Field code of the gameplay screen's start-up types, kept out of the registration file (which
// sees only the registration header).
#include "engine/assets/TypeRegistry.h"
#include "presentation/ui/GameplayScreen.h"
#include "presentation/ui/Joystick.h"

// The return type is deduced, so code that uses the list has to come after this definition; that
// is why the macros stand at the end.
constexpr auto GameplayScreen::Fields() {
    using engine::Field;
    // The base screen's fields come first in the combined list, followed by the ones declared
    // here.
    return std::tuple_cat(GameScreen::Fields(),
                          engine::FieldList(Field("resourceCounterPanel", &GameplayScreen::resourceCounterPanel),
                                            Field("inventoryItemPanel", &GameplayScreen::inventoryItemPanel),
                                            Field("joystick", &GameplayScreen::joystick),
                                            Field("inventoryButtonObject", &GameplayScreen::inventoryButtonObject),
                                            Field("adBreak", &GameplayScreen::adBreak),
                                            Field("pauseButton", &GameplayScreen::pauseButton)));
}

// Unlike the screen above, this list adds no fields from a base class. A member left out of it is
// not part of the type's field list.
constexpr auto Joystick::Fields() {
    using engine::Field;
    using J = Joystick;
    return engine::FieldList(Field("backgroundRect", &J::backgroundRect), Field("knobRect", &J::knobRect),
                             Field("canvasGroup", &J::canvasGroup), Field("knobRange", &J::knobRange),
                             Field("fadeDuration", &J::fadeDuration), Field("deactivationDelay", &J::deactivationDelay));
}

QV_TYPE_FIELDS(GameplayScreen)
QV_TYPE_FIELDS(Joystick)
