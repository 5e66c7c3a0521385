// Keyboard keys as designer-set fields: a field of type `zep::Key` is written in scene files
// by the key's script name ("a", "lshift", "f1" …, see input.h), or "none" for no key. A
// component that registers a Key field includes this header so the field registry knows
// the names.
#pragma once

#include "engine/core/fields.h"
#include "engine/input/input.h"

// Indexed by Key; the order follows the enumeration (the key-name test checks each entry).
ZEP_ENUM(zep::Key, "none", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n",
         "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "0", "1", "2", "3", "4", "5",
         "6", "7", "8", "9", "space", "return", "backspace", "escape", "tab", "left", "right", "up",
         "down", "lshift", "rshift", "lctrl", "rctrl", "f1", "f2", "f3", "f4", "f5", "f6", "f7",
         "f8", "f9", "f10", "f11", "f12");
static_assert(std::size(zep::EnumNames<zep::Key>::list) == static_cast<size_t>(zep::Key::Count),
              "key field names out of step with the Key enumeration");
