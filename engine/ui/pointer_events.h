// Pointer-down and pointer-up notifications on screen-space elements: the App calls
// dispatchPointerEvents once per frame, right after the start pass.
#pragma once

namespace zep {

class App;

void dispatchPointerEvents(App& app);

}  // namespace zep
