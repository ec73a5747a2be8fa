/*
 * Keeps track of the running lights: a light joins one shared slot list when enabled and leaves it
 * when disabled or destroyed, and ActiveLights copies that list out.
 */
#include "engine/render/Light.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/render/SlotList.h"

constexpr auto engine::Light::Fields() {
    using L = Light;
    return FieldList(Field("type", &L::type), Field("color", &L::color), Field("intensity", &L::intensity),
                     Field("shadows", &L::shadows), Field("shadowStrength", &L::shadowStrength), Field("range", &L::range),
                     Field("spotAngle", &L::spotAngle), Field("cullingMask", &L::cullingMask));
}

namespace engine {
namespace {

detail::SlotList<Light>& Lights() {
    static auto* list = new detail::SlotList<Light>();  // outlives every static object
    return *list;
}

}  // namespace

// Keeps the list from holding a pointer to a destroyed light.
Light::~Light() { Lights().Remove(listSlot); }
void Light::OnEnable() { Lights().Add(this, listSlot); }
void Light::OnDisable() { Lights().Remove(listSlot); }

// Later enabling or disabling doesn't alter the returned list.
std::vector<Light*> Light::ActiveLights() {
    std::vector<Light*> out;
    Lights().ForEach([&](Light* l) { out.push_back(l); });
    return out;
}

}  // namespace engine

QV_TYPE_FIELDS(engine::Light)
