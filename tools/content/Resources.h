#pragma once
// How each resource looks in the kit: its pickup model and its icon. Keys are the resource type
// names; the icon's text sprite sheets are named by the key (and the key + "Overlay").

#include "Model.h"

#include <string>
#include <vector>

namespace content {

enum class ResourceShape { Log, Stone, Gem, Bar, Coin, Drop, Ball, Figure };

struct ResourceLook {
    int type;  // the resource type's value
    std::string key;
    Color color;
    ResourceShape shape;
};

// Every resource type but None, in type order.
const std::vector<ResourceLook>& ResourceLooks();

}  // namespace content
