/*
 * Maps Qt key codes to the view's virtual-key codes: the digit and letter ranges by arithmetic,
 * the rest through a short lookup table.
 */
#include "app/virtual_keys.h"

#include <Qt>

namespace {

constexpr int32_t kKeypadZero = 96;

struct NamedKey {
    int qt_key;
    int32_t virtual_key;
};

constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Escape, 27}, {Qt::Key_Home, 36}, {Qt::Key_Left, 37}, {Qt::Key_Up, 38}, {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},
};

} // namespace

int32_t virtual_key_of(int qt_key, bool keypad)
{
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) {
        // Qt's codes for 0 to 9 and A to Z equal their ASCII characters, so they pass through;
        // keypad 5 gives 96 + 5 = 101.
        return keypad ? kKeypadZero + (qt_key - Qt::Key_0) : static_cast<int32_t>(qt_key);
    }
    if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) {
        return static_cast<int32_t>(qt_key);
    }
    for (const NamedKey& key : kNamedKeys) {
        if (key.qt_key == qt_key) {
            return key.virtual_key;
        }
    }
    return 0;
}
