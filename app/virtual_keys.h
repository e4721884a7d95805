// The virtual-key code of a Qt key as the view's key table knows it: letters and digits by their
// upper-case character, the keypad's digits 96 to 105, Esc 27, Home 36, the arrow keys 37 to 40.
// 0 for a key the table has no code for.
#pragma once

#include <cstdint>

int32_t virtual_key_of(int qt_key, bool keypad);
