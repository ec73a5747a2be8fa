#pragma once
// The resource inventory screen as far as the screen registry needs it; its pages come with the
// inventory screen itself.

#include "presentation/ui/GameScreen.h"

class ResourceInventoryScreen : public GameScreen {};
