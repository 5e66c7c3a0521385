// Pointer-down and pointer-up notifications on screen-space elements: the App calls
// dispatchPointerEvents once per frame, right after the start pass.
//
// A touch that begins (and, on desktop and editor platforms only, the left mouse button
// going down) lands on the topmost live UiImage under it (UiElements::topmostAt); the
// components on that element's object that override onPointerDown/onPointerUp and are
// active and enabled get onPointerDown. That object is remembered for the pointer (each
// finger id, and the mouse as a pointer of its own); when the touch ends or is cancelled
// (or the mouse button goes up) the same object gets onPointerUp, wherever the pointer is
// then. An element under another one gets nothing, even if the top one has no handler.
// While a touch overlay is up (World::holdTouchesForOverlay) only the overlay's own
// elements are hit: the topmost of them under the point, whatever lies behind it.
// Nothing is sent to an object destroyed since the press, nor to a handler that is no
// longer active and enabled.
#pragma once

namespace zep {

class Gui;
class World;

// `gui` is the one whose interaction a scene change resets.
void dispatchPointerEvents(World& world, Gui& gui);

}  // namespace zep
