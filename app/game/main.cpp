// The game's executable. For now a headless runner; the windowed game grows from here.
#include "engine/core/Debug.h"

int main() {
    engine::Debug::Log("quorvane: headless runner");
    return 0;
}
