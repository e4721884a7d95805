// The ribbon's images, drawn for this program with QPainter on a 32-unit grid: one per image index
// of the ribbon table (0 to 44), the application button, the About button and the output pane.
#pragma once

#include <QIcon>

#include <cstdint>

// Number of large images the ribbon table refers to (indices 0 .. kRibbonImageCount - 1).
inline constexpr int32_t kRibbonImageCount = 45;

// The large image of the index; a null icon for kNoImage or an index out of range.
QIcon ribbon_image(int32_t index);
QIcon application_button_image();
QIcon about_image();
QIcon output_pane_image();
