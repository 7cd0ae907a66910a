// A character typed on a keyboard, as the program's key press. Shared by the backends whose
// keyboard delivers characters as text (the desktop window, the browser).
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace sr {

// The key press of the character u (written as utf8 in the key event): its code page 437
// byte, named for the trace as a key script would name it. False for what no key of the
// program's keyboard gives: control codes, and characters without a code page 437 byte.
bool KeyFromTypedCharacter(char32_t u, std::string_view utf8, KeyPress& key);

// The key press of the key that a key script calls `name` ("Enter", "F1", "Up"), with the
// modifiers the keyboard reports held: a key without a character names them in its token for
// the trace ("Shift+Ctrl+F1"), a control character does not ("Enter").
KeyPress NamedKeyPress(std::string_view name, bool shift, bool ctrl, bool alt);

// Ctrl with the letter `lower` ('a'..'z'): the control code 1..26, named "Ctrl+a".
KeyPress ControlLetterPress(char lower);

}  // namespace sr
