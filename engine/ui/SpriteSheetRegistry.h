#pragma once
// The sprite sheets that rich text can name, by name. The asset layer registers a sheet when it
// has loaded it and unregisters it when it releases it; the registry holds sheets by handle, so a
// destroyed sheet reads as absent.

#include "engine/ui/SpriteSheet.h"

#include <functional>
#include <string_view>

namespace engine {

class SpriteSheetRegistry {
public:
    // Registers the sheet under its name, replacing a sheet registered under that name before.
    static void Register(SpriteSheet* sheet);
    // False when no sheet of that name is registered.
    static bool Unregister(std::string_view name);
    // Null when none of that name is registered (or it was destroyed).
    static SpriteSheet* Find(std::string_view name);
    // The sprite at `index` of the named sheet (asking the resolver for a sheet not registered);
    // null when either is missing.
    static Sprite* FindSprite(std::string_view sheetName, int index);
    static int Count();
    static void Clear();
    // Counts registrations and removals, so that a label can tell when to resolve its sprite
    // tags again.
    static unsigned Generation();

    // Asked by FindSprite for a sheet that is not registered, once per name (until that name is
    // unregistered, or the next Clear): it may load the sheet (registering it) and return it, or
    // return null. The asset catalogue loads the sprite sheets of its manifest this way, so that a
    // sprite tag finds its sheet although nobody loaded it.
    static void SetResolver(std::function<SpriteSheet*(std::string_view name)> resolver);
};

}  // namespace engine
