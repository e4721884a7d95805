/*
 * The keyboard's key count is the size of the held-state vector, and its labels are stored
 * separately. Every accessor range-checks key k and then uses index k - 1.
 */
#include "platform/space_mouse.h"

std::string SpaceMouseKeyboard::key_label(int32_t key) const
{
    // A key past the last label gives an empty string even when the key exists.
    if (key < 1 || key > keys() || static_cast<size_t>(key) > labels_.size()) {
        return {};
    }
    return labels_[static_cast<size_t>(key - 1)];
}

bool SpaceMouseKeyboard::is_key_down(int32_t key) const
{
    return key >= 1 && key <= keys() && held_[static_cast<size_t>(key - 1)];
}

void SpaceMouseKeyboard::set_keys(int32_t count, std::vector<std::string> labels)
{
    // A negative count gives no keys.
    held_.assign(static_cast<size_t>(count > 0 ? count : 0), false);
    labels_ = std::move(labels);
}

void SpaceMouseKeyboard::set_key_down(int32_t key, bool down)
{
    if (key >= 1 && key <= keys()) {
        held_[static_cast<size_t>(key - 1)] = down;
    }
}
