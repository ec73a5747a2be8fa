#pragma once
// Icons and UI sprites: one icon per resource, tool and armor piece (a sprite "<Key>Icon" and the
// text sprite sheets "<Key>" and "<Key>Overlay", outlined for text over pictures), and the UI
// pieces (buttons, panels, joystick, popups, small symbols) as sprites, and the particles'
// pictures as textures. Adding one is one entry in the lists of Icons.cpp.

#include "ContentOutput.h"

namespace content {

void WriteIcons(ContentOutput& out);

}  // namespace content
