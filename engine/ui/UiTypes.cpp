/*
 * Enters the UI components in the type registry under the names by which documents refer to them.
 */
#include "engine/assets/EngineTypes.h"

#include "engine/assets/TypeRegistration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RaycastGraphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterUiTypes() {
    // Each string is written out separately from the C++ type, so renaming a class does not change
    // the name that documents use. If the string itself changes, documents holding the old name no
    // longer match it. A new UI component needs its own line here and its header above.
    TypeRegistry::Register<RectTransform>("RectTransform");
    TypeRegistry::Register<Canvas>("Canvas");
    TypeRegistry::Register<CanvasGroup>("CanvasGroup");
    TypeRegistry::Register<Image>("Image");
    TypeRegistry::Register<Text>("Text");
    TypeRegistry::Register<RaycastGraphic>("RaycastGraphic");
    TypeRegistry::Register<RectMask>("RectMask");
    TypeRegistry::Register<Button>("Button");
    TypeRegistry::Register<Slider>("Slider");
    TypeRegistry::Register<Toggle>("Toggle");
    TypeRegistry::Register<ScrollRect>("ScrollRect");
    TypeRegistry::Register<LayoutGroup>("LayoutGroup");
}

}  // namespace engine
