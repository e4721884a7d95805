/*
 * Maps a look id to its menu name, Qt widget style and colour theme, and a theme to its nine
 * colours. Only id 205 picks the classic widget style; every other id, listed or not, picks the
 * modern one.
 */
#include "app/visual_style.h"

namespace {

constexpr const char* kClassicStyle = "Windows";
constexpr const char* kModernStyle = "Fusion";

} // namespace

VisualStyle visual_style_for(int32_t look)
{
    switch (look) {
    // The & in each name marks the letter Qt underlines as the menu mnemonic. Ids 211 to 214 have
    // no case and take the default: an empty name and the unchanged theme.
    case 205: return {"Windows 2000(&2)", kClassicStyle, ColourTheme::classic};
    case 206: return {"Office XP(&X)", kModernStyle, ColourTheme::office_xp};
    case 207: return {"Windows XP(&W)", kModernStyle, ColourTheme::windows_xp};
    case 208: return {"Office 2003(&3)", kModernStyle, ColourTheme::office_2003};
    case 209: return {"Visual Studio 2005(&5)", kModernStyle, ColourTheme::studio_2005};
    case 210: return {"Visual Studio 2008(&8)", kModernStyle, ColourTheme::studio_2008};
    case 215: return {"ブルー スタイル(&B)", kModernStyle, ColourTheme::blue};
    case 216: return {"ブラック スタイル(&L)", kModernStyle, ColourTheme::black};
    case 217: return {"シルバー スタイル(&S)", kModernStyle, ColourTheme::silver};
    case 218: return {"アクア スタイル(&A)", kModernStyle, ColourTheme::aqua};
    case 219: return {"Windows 7(&D)", kModernStyle, ColourTheme::windows_7};
    default: return {"", kModernStyle, ColourTheme::unchanged};
    }
}

ThemeColours theme_colours(ColourTheme theme)
{
    switch (theme) {
    case ColourTheme::classic:
        // Each row gives the colours in the field order of ThemeColours: window, window text,
        // base, alternate base, text, button, button text, highlight, highlighted text.
        return {0xD4D0C8, 0x000000, 0xFFFFFF, 0xF0F0F0, 0x000000, 0xD4D0C8, 0x000000, 0x0A246A, 0xFFFFFF};
    case ColourTheme::office_xp:
        return {0xF0EFEA, 0x000000, 0xFFFFFF, 0xF7F6F3, 0x000000, 0xEBE8DF, 0x000000, 0xB6BDD2, 0x000000};
    case ColourTheme::windows_xp:
        return {0xECE9D8, 0x000000, 0xFFFFFF, 0xF5F4EC, 0x000000, 0xECE9D8, 0x000000, 0x316AC5, 0xFFFFFF};
    case ColourTheme::office_2003:
        return {0xE3EFFF, 0x000000, 0xFFFFFF, 0xF2F7FF, 0x000000, 0xC4DAFA, 0x000000, 0xFFD28C, 0x000000};
    case ColourTheme::studio_2005:
        return {0xEEEDE5, 0x000000, 0xFFFFFF, 0xF7F6F1, 0x000000, 0xE0DFD6, 0x000000, 0x316AC5, 0xFFFFFF};
    case ColourTheme::studio_2008:
        return {0xE9ECF3, 0x000000, 0xFFFFFF, 0xF4F6FA, 0x000000, 0xD5DCEA, 0x000000, 0x3399FF, 0xFFFFFF};
    case ColourTheme::blue:
        return {0xD5E4F2, 0x15428B, 0xFFFFFF, 0xEDF3FA, 0x000000, 0xC2D8F0, 0x15428B, 0xFFD86B, 0x000000};
    case ColourTheme::black:
        return {0x3A3A3A, 0xF0F0F0, 0x252525, 0x303030, 0xF0F0F0, 0x505050, 0xF0F0F0, 0xE8A33A, 0x000000};
    case ColourTheme::silver:
        return {0xE4E6EB, 0x2C2C2C, 0xFFFFFF, 0xF1F2F4, 0x000000, 0xD0D4DC, 0x2C2C2C, 0xFFD86B, 0x000000};
    case ColourTheme::aqua:
        return {0xD7E9F0, 0x1E3C50, 0xFFFFFF, 0xEEF6F9, 0x000000, 0xB9DBE8, 0x1E3C50, 0x5BB8D8, 0x000000};
    case ColourTheme::unchanged:
    // Both fall to the row below, so every theme, unchanged included, gets a full set of colours.
    case ColourTheme::windows_7:
        break;
    }
    return {0xF0F0F0, 0x000000, 0xFFFFFF, 0xF5F7FA, 0x000000, 0xE8ECF2, 0x000000, 0x3399FF, 0xFFFFFF};
}
