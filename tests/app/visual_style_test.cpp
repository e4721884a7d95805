/*
 * Checks the table that maps an application-look id to a menu name, a Qt style and a colour theme,
 * and checks that each theme's colours keep text readable.
 */
#include "app/visual_style.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VisualStyle, EveryIdHasItsNameStyleAndTheme)
{
    // Ids 211 and 214, and values outside the table such as 0 and -1, give an empty name, Fusion
    // and the unchanged theme; only 205 uses the Windows style.
    struct Case {
        int32_t look;
        const char* name;
        const char* qt_style;
        ColourTheme theme;
    } const cases[] = {
        {205, "Windows 2000(&2)", "Windows", ColourTheme::classic},
        {206, "Office XP(&X)", "Fusion", ColourTheme::office_xp},
        {207, "Windows XP(&W)", "Fusion", ColourTheme::windows_xp},
        {208, "Office 2003(&3)", "Fusion", ColourTheme::office_2003},
        {209, "Visual Studio 2005(&5)", "Fusion", ColourTheme::studio_2005},
        {210, "Visual Studio 2008(&8)", "Fusion", ColourTheme::studio_2008},
        {211, "", "Fusion", ColourTheme::unchanged},
        {214, "", "Fusion", ColourTheme::unchanged},
        {215, "ブルー スタイル(&B)", "Fusion", ColourTheme::blue},
        {216, "ブラック スタイル(&L)", "Fusion", ColourTheme::black},
        {217, "シルバー スタイル(&S)", "Fusion", ColourTheme::silver},
        {218, "アクア スタイル(&A)", "Fusion", ColourTheme::aqua},
        {219, "Windows 7(&D)", "Fusion", ColourTheme::windows_7},
        {0, "", "Fusion", ColourTheme::unchanged},
        {-1, "", "Fusion", ColourTheme::unchanged},
    };
    for (const Case& c : cases) {
        const VisualStyle style = visual_style_for(c.look);
        EXPECT_STREQ(style.name, c.name) << c.look;
        EXPECT_STREQ(style.qt_style, c.qt_style) << c.look;
        EXPECT_EQ(style.theme, c.theme) << c.look;
    }
}

TEST(VisualStyle, TextStaysReadableOnEveryTheme)
{
    // Luminance difference between text and its background, 0..255.
    auto luma = [](uint32_t rgb) { return (((rgb >> 16) & 255) * 299 + ((rgb >> 8) & 255) * 587 + (rgb & 255) * 114) / 1000; };
    // Worked luma: grey 0x808080 gives 128, so white (255) on it differs by 127 and passes, while
    // 0xA0A0A0 (160) against white differs by 95 and fails the 100 margin.
    for (int32_t look = kFirstApplicationLook; look <= kLastApplicationLook; ++look) {
        const ThemeColours c = theme_colours(visual_style_for(look).theme);
        // Every look in the range must clear the margin on all three pairs, so a single
        // low-contrast pair fails its look.
        EXPECT_GT(std::abs(int(luma(c.window)) - int(luma(c.window_text))), 100) << look;
        EXPECT_GT(std::abs(int(luma(c.base)) - int(luma(c.text))), 100) << look;
        EXPECT_GT(std::abs(int(luma(c.button)) - int(luma(c.button_text))), 100) << look;
    }
}

} // namespace
