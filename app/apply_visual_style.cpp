/*
 * Puts a look id into effect. visual_style_for maps the id to a Qt style name and a colour theme.
 * The style is replaced only when the running style's name differs from it. A theme other than
 * unchanged replaces the application palette with one that palette_of builds from the theme's
 * colours.
 */
#include "app/apply_visual_style.h"

#include "app/visual_style.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

namespace {

QPalette palette_of(const ThemeColours& c)
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor::fromRgb(c.window));
    palette.setColor(QPalette::WindowText, QColor::fromRgb(c.window_text));
    palette.setColor(QPalette::Base, QColor::fromRgb(c.base));
    palette.setColor(QPalette::AlternateBase, QColor::fromRgb(c.alternate_base));
    palette.setColor(QPalette::Text, QColor::fromRgb(c.text));
    palette.setColor(QPalette::Button, QColor::fromRgb(c.button));
    palette.setColor(QPalette::ButtonText, QColor::fromRgb(c.button_text));
    palette.setColor(QPalette::Highlight, QColor::fromRgb(c.highlight));
    palette.setColor(QPalette::HighlightedText, QColor::fromRgb(c.highlighted_text));
    // Tool tips have no colours of their own in the theme; they reuse the base and text colours.
    palette.setColor(QPalette::ToolTipBase, QColor::fromRgb(c.base));
    palette.setColor(QPalette::ToolTipText, QColor::fromRgb(c.text));
    // Placeholder text is the window text lightened by lighter(160), which gives a fainter shade
    // of the same hue.
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgb(c.window_text).lighter(160));
    return palette;
}

} // namespace

void apply_visual_style(int32_t look)
{
    const VisualStyle style = visual_style_for(look);
    const QString wanted = QString::fromUtf8(style.qt_style);
    // The name compare is case-insensitive so that the running style counts as the same style.
    // setStyle is called only when there is no style or the names really differ.
    if (QApplication::style() == nullptr || QApplication::style()->name().compare(wanted, Qt::CaseInsensitive) != 0)
        QApplication::setStyle(wanted);
    if (style.theme != ColourTheme::unchanged)
        QApplication::setPalette(palette_of(theme_colours(style.theme)));
}
