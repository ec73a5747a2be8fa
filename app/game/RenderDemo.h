#pragma once
// The test scene the window shows until the game's start-up takes over: a lit, fogged planet of
// hex tiles (statically batched) under a sky gradient, a few spinning shapes, the model at the
// address "RenderDemoModel" when the content lists one, and an overlay canvas with labels (one in
// Chinese) on a half-transparent panel.

namespace demo {

void BuildRenderDemo();

}  // namespace demo
