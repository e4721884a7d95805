// The visual styles 205 to 219 ("ApplicationLook") and the look each one gives the program on
// Qt: a widget style and a colour theme. Any other id keeps the current theme.
#pragma once

#include <cstdint>

inline constexpr int32_t kFirstApplicationLook = 205;
inline constexpr int32_t kLastApplicationLook = 219;
inline constexpr int32_t kDefaultApplicationLook = 219;

enum class ColourTheme {
    unchanged,  // keep whatever theme is applied
    classic,    // grey 3D controls
    office_xp,
    windows_xp,
    office_2003,
    studio_2005,
    studio_2008,
    blue,
    black,
    silver,
    aqua,
    windows_7,
};

struct VisualStyle {
    const char* name;      // the style's menu name; "" for ids without one
    const char* qt_style;  // Qt widget style to set
    ColourTheme theme;
};

// Colours of a theme, as 0xRRGGBB.
struct ThemeColours {
    uint32_t window;
    uint32_t window_text;
    uint32_t base;
    uint32_t alternate_base;
    uint32_t text;
    uint32_t button;
    uint32_t button_text;
    uint32_t highlight;
    uint32_t highlighted_text;
};

VisualStyle visual_style_for(int32_t look);

// The colours of a theme; `unchanged` has none and gives the windows_7 colours.
ThemeColours theme_colours(ColourTheme theme);
