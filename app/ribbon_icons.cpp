/*
 * Draws every ribbon image with QPainter on a 32-unit grid and wraps each drawing in an icon
 * engine that renders a pixmap only when a size and mode are first asked for, then keeps it.
 * ribbon_image turns an index into a lambda that calls draw_image, whose switch picks one drawing
 * routine; the routines are built from shared helpers for an oblique cube, arrows, dots, centred
 * text and dashed boxes, and share the colour constants below. The other three public functions
 * wrap their own lambdas in the same engine. draw_at scales the painter by side / 32 before
 * calling the stored drawing, so every coordinate here is in grid units; modes other than Normal
 * are made from the Normal pixmap by the application style.
 */
#include "app/ribbon_icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

namespace {

// Every image is drawn on this grid and scaled to the size asked for; the sizes below are those
// the icons say they have (a window icon is made of them).
constexpr double kGrid = 32.0;
// Only availableSizes reports these; pixmap() itself accepts any positive size and draws it at
// that size.
constexpr std::array kPixmapSizes = {16, 24, 32, 48, 64};

// Shared palette; callers pass these to pen(), draw_arrow and the brushes rather than writing
// colours inline.
const QColor kInk(40, 48, 64);
const QColor kModel(96, 150, 220);
const QColor kModelDark(52, 94, 160);
const QColor kModelLight(170, 205, 245);
const QColor kAxisX(215, 48, 39);
const QColor kAxisY(40, 160, 60);
const QColor kAxisZ(40, 90, 215);
const QColor kAccent(235, 140, 20);
// Alpha 170 lets a cube drawn first show through a section or draft plane laid over it.
const QColor kPlane(250, 200, 60, 170);
const QColor kBox(200, 60, 160);

// Round caps and joins keep short strokes tidy. Widths are in grid units and scale with the
// pixmap: at 16 px one unit is half a pixel, so the default 1.6 becomes 0.8 px.
QPen pen(const QColor& colour, double width = 1.6, Qt::PenStyle style = Qt::SolidLine)
{
    QPen p(colour, width, style, Qt::RoundCap, Qt::RoundJoin);
    return p;
}

// Corners of a cube in a simple oblique projection: front square plus a receding offset.
struct Cube {
    QPointF front[4];  // bottom-left, bottom-right, top-right, top-left
    QPointF back[4];
};

// (x, y) is the top-left of the front square and y grows downward, so the bottom corners sit at y
// + size. Each back corner is its front corner moved right and up by 0.45 * size; for cube_at(4,
// 11, 17), depth is 7.65 and the front top-right (21, 11) gives the back corner (28.65, 3.35).
Cube cube_at(double x, double y, double size)
{
    const double depth = size * 0.45;
    Cube c;
    c.front[0] = {x, y + size};
    c.front[1] = {x + size, y + size};
    c.front[2] = {x + size, y};
    c.front[3] = {x, y};
    for (int i = 0; i < 4; ++i)
        c.back[i] = c.front[i] + QPointF(depth, -depth);
    return c;
}

QPolygonF face(QPointF a, QPointF b, QPointF c, QPointF d) { return QPolygonF({a, b, c, d}); }

// Only the front, top and right-hand faces are filled, the three this projection shows; the pen is
// cleared so outlines come from the edge helpers. The brush is left set to the side colour.
void draw_cube_faces(QPainter& p, const Cube& c, const QColor& front, const QColor& top, const QColor& side)
{
    p.setPen(Qt::NoPen);
    p.setBrush(front);
    p.drawPolygon(face(c.front[0], c.front[1], c.front[2], c.front[3]));
    p.setBrush(top);
    p.drawPolygon(face(c.front[3], c.front[2], c.back[2], c.back[3]));
    p.setBrush(side);
    p.drawPolygon(face(c.front[1], c.back[1], c.back[2], c.front[2]));
}

// Uses whatever pen the caller set; the brush is cleared first so redrawing the front square as an
// outline does not fill over the faces.
void draw_cube_visible_edges(QPainter& p, const Cube& c)
{
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(face(c.front[0], c.front[1], c.front[2], c.front[3]));
    p.drawLine(c.front[3], c.back[3]);
    p.drawLine(c.back[3], c.back[2]);
    p.drawLine(c.front[2], c.back[2]);
    p.drawLine(c.back[2], c.back[1]);
    p.drawLine(c.front[1], c.back[1]);
}

// The three edges meeting at back[0], the corner hidden behind the cube, drawn with the caller's
// pen; only the wireframe mode uses them.
void draw_cube_hidden_edges(QPainter& p, const Cube& c)
{
    p.drawLine(c.front[0], c.back[0]);
    p.drawLine(c.back[0], c.back[1]);
    p.drawLine(c.back[0], c.back[3]);
}

// Faces always take the model colours; edges are added in ink only when asked, which the axes
// image turns off so its arrows stay readable over the cube.
void draw_shaded_cube(QPainter& p, double x, double y, double size, bool edges)
{
    const Cube c = cube_at(x, y, size);
    draw_cube_faces(p, c, kModel, kModelLight, kModelDark);
    if (edges) {
        p.setPen(pen(kInk, 1.2));
        draw_cube_visible_edges(p, c);
    }
}

// The head is a filled triangle whose tip is `to` and whose back corners lie `head` units back
// along the shaft, turned 0.45 radians to either side. From (0, 0) to (10, 0): angle 0, corners
// near (5.95, 1.98) and (5.95, -1.98). It leaves the pen empty and the brush set to the colour, so
// later drawing must set its own.
void draw_arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour, double width = 1.8, double head = 4.5)
{
    p.setPen(pen(colour, width));
    p.drawLine(from, to);
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const QPointF left = to - QPointF(std::cos(angle - 0.45) * head, std::sin(angle - 0.45) * head);
    const QPointF right = to - QPointF(std::cos(angle + 0.45) * head, std::sin(angle + 0.45) * head);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({to, left, right}));
}

// Both arrows start at the midpoint so the heads point outward to a and b, with a thinner shaft
// and smaller head than the default.
void draw_double_arrow(QPainter& p, QPointF a, QPointF b, const QColor& colour)
{
    const QPointF middle = (a + b) / 2;
    draw_arrow(p, middle, a, colour, 1.4, 3.5);
    draw_arrow(p, middle, b, colour, 1.4, 3.5);
}

// The pixel size is in grid units, so text scales with the pixmap like the shapes; int(size) drops
// any fraction. The text is centred in the box both ways.
void draw_text(QPainter& p, const QRectF& box, const QString& text, const QColor& colour, double size, bool bold = true)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(int(size));
    font.setBold(bold);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

// Radius is in grid units; the pen is left empty afterwards.
void draw_dot(QPainter& p, QPointF centre, const QColor& colour, double radius = 2.4)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
}

// Screen y grows downward, so Z uses -length to point up; Y recedes to the lower left at 0.6 and
// 0.5 of the length. Each letter sits in a 9 x 10 box near its arrow's tip.
void draw_axes(QPainter& p, QPointF origin, double length, bool letters)
{
    draw_arrow(p, origin, origin + QPointF(length, 0), kAxisX);
    draw_arrow(p, origin, origin + QPointF(0, -length), kAxisZ);
    draw_arrow(p, origin, origin + QPointF(-length * 0.6, length * 0.5), kAxisY);
    if (letters) {
        draw_text(p, QRectF(origin.x() + length - 2, origin.y() - 2, 9, 10), "X", kAxisX, 9);
        draw_text(p, QRectF(origin.x() + 2, origin.y() - length - 4, 9, 10), "Z", kAxisZ, 9);
        draw_text(p, QRectF(origin.x() - length * 0.6 - 2, origin.y() + length * 0.5 - 11, 9, 10), "Y", kAxisY, 9);
    }
}

// Outline only: the brush is cleared so the models under the box stay visible.
void draw_dashed_box(QPainter& p, const QRectF& box, const QColor& colour)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(colour, 1.3, Qt::DashLine));
    p.drawRect(box);
}

// Two small models side by side, the second one drawn as the selected model.
void draw_two_models(QPainter& p)
{
    // The cube is the first model at the left; the circle at x 17 to 28 is the second.
    draw_shaded_cube(p, 4, 15, 9, true);
    p.setPen(pen(kInk, 1.0));
    p.setBrush(kModel);
    p.drawEllipse(QRectF(17, 11, 11, 11));
}

// Mode 1 puts one box around both models, 2 a box around the second model only, 3 one box per
// model; mode 0, or any other value, draws the models alone.
void draw_boxes(QPainter& p, int mode)
{
    draw_two_models(p);
    if (mode == 1)
        draw_dashed_box(p, QRectF(2.5, 9.5, 27, 19), kBox);
    if (mode == 2)
        draw_dashed_box(p, QRectF(15.5, 9.5, 14, 14), kBox);
    if (mode == 3) {
        draw_dashed_box(p, QRectF(2.5, 9.5, 14, 16), kBox);
        draw_dashed_box(p, QRectF(15.5, 9.5, 14, 14), kBox);
    }
}

// The arrows sit at y 5, above any box. Modes 0 and 1 both span both models (x 3 to 29), 2 spans
// the second model's width, 3 gives each model its own arrow; other values draw only the models.
void draw_dimension(QPainter& p, int mode)
{
    draw_boxes(p, mode);
    const QColor colour = kAccent;
    if (mode == 1 || mode == 0)
        draw_double_arrow(p, QPointF(3, 5), QPointF(29, 5), colour);
    if (mode == 2)
        draw_double_arrow(p, QPointF(16, 5), QPointF(29, 5), colour);
    if (mode == 3) {
        draw_double_arrow(p, QPointF(3, 5), QPointF(15, 5), colour);
        draw_double_arrow(p, QPointF(17, 5), QPointF(29, 5), colour);
    }
}

// The plane is drawn after the cube with the translucent plane brush so the cube shows through it;
// any other value draws the cube alone.
void draw_section(QPainter& p, int plane)
{
    draw_shaded_cube(p, 5, 11, 15, true);
    p.setPen(pen(kAccent, 1.2));
    p.setBrush(kPlane);
    if (plane == 1)  // horizontal plane
        p.drawPolygon(QPolygonF({QPointF(1, 22), QPointF(21, 22), QPointF(31, 13), QPointF(11, 13)}));
    if (plane == 2)  // plane across the depth
        p.drawPolygon(QPolygonF({QPointF(13, 30), QPointF(13, 8), QPointF(23, 0), QPointF(23, 22)}));
    if (plane == 3)  // plane facing the viewer
        p.drawPolygon(QPolygonF({QPointF(6, 29), QPointF(24, 29), QPointF(24, 9), QPointF(6, 9)}));
}

// One plane with two arrows pointing to opposite sides of it.
void draw_inverse(QPainter& p)
{
    p.setPen(pen(kAccent, 1.2));
    p.setBrush(kPlane);
    p.drawPolygon(QPolygonF({QPointF(2, 20), QPointF(20, 20), QPointF(30, 12), QPointF(12, 12)}));
    draw_arrow(p, QPointF(10, 16), QPointF(10, 3), kAxisZ);
    draw_arrow(p, QPointF(22, 16), QPointF(22, 30), kAxisX);
}

// The gradient runs top to bottom over y 4 to 28, red through green to blue, across a trapezoid
// wider at its base. The arrow and the letter take the axis colour; an empty letter draws no text.
void draw_draft(QPainter& p, const QColor& axis_colour, const QString& letter)
{
    QLinearGradient gradient(0, 4, 0, 28);
    gradient.setColorAt(0, QColor(220, 40, 40));
    gradient.setColorAt(0.5, QColor(60, 200, 60));
    gradient.setColorAt(1, QColor(40, 80, 220));
    p.setPen(pen(kInk, 1.0));
    p.setBrush(gradient);
    p.drawPolygon(QPolygonF({QPointF(4, 28), QPointF(20, 28), QPointF(16, 4), QPointF(8, 4)}));
    draw_arrow(p, QPointF(24, 26), QPointF(24, 6), axis_colour);
    draw_text(p, QRectF(21, 22, 11, 10), letter, axis_colour, 9);
}

// The plain upward ink arrow, with no letter, is paired with an accent arrow pointing down beside
// it.
void draw_draft_inverse(QPainter& p)
{
    draw_draft(p, kInk, QString());
    draw_arrow(p, QPointF(28, 6), QPointF(28, 26), kAccent);
}

// Mode 1 fills the back face dark, 2 red; any other value leaves it transparent, and only mode 0
// also gives it a dotted outline, so mode 3 would be transparent with a solid outline.
void draw_backface(QPainter& p, int mode)
{
    // A bent sheet: the front face in model colour, the back face shown per mode.
    p.setPen(pen(kInk, 1.0));
    p.setBrush(kModel);
    p.drawPolygon(QPolygonF({QPointF(3, 26), QPointF(16, 29), QPointF(16, 9), QPointF(3, 6)}));
    QColor back = mode == 1 ? kModelDark : mode == 2 ? QColor(220, 40, 40) : QColor(0, 0, 0, 0);
    p.setBrush(back);
    p.setPen(mode == 0 ? pen(kInk, 1.0, Qt::DotLine) : pen(kInk, 1.0));
    p.drawPolygon(QPolygonF({QPointF(16, 29), QPointF(29, 24), QPointF(29, 4), QPointF(16, 9)}));
}

void draw_point(QPainter& p)
{
    p.setPen(pen(kInk, 1.2));
    p.drawLine(QPointF(16, 4), QPointF(16, 28));
    p.drawLine(QPointF(4, 16), QPointF(28, 16));
    draw_dot(p, QPointF(16, 16), kAccent, 3.5);
    draw_text(p, QRectF(17, 2, 15, 10), "P", kInk, 9);
}

void draw_distance_points(QPainter& p)
{
    draw_dot(p, QPointF(5, 24), kAccent, 3);
    draw_dot(p, QPointF(27, 8), kAccent, 3);
    draw_double_arrow(p, QPointF(7, 22), QPointF(25, 10), kInk);
}

void draw_distance_lines(QPainter& p)
{
    p.setPen(pen(kModelDark, 2.2));
    p.drawLine(QPointF(3, 10), QPointF(29, 2));
    p.drawLine(QPointF(3, 30), QPointF(29, 22));
    draw_double_arrow(p, QPointF(13, 8), QPointF(19, 26), kAccent);
}

void draw_distance_plane(QPainter& p)
{
    p.setPen(pen(kModelDark, 1.2));
    p.setBrush(kModelLight);
    p.drawPolygon(QPolygonF({QPointF(1, 28), QPointF(21, 28), QPointF(31, 20), QPointF(11, 20)}));
    draw_dot(p, QPointF(16, 5), kAccent, 3);
    draw_double_arrow(p, QPointF(16, 7), QPointF(16, 24), kInk);
}

// Three accent dots near the circle stand for picked points. The diameter variant adds an arrow
// across the circle and "D"; the radius variant adds a centre dot, an arrow out from it and "R".
void draw_circle_measure(QPainter& p, bool diameter)
{
    p.setPen(pen(kModelDark, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(4, 4, 24, 24));
    for (QPointF pick : {QPointF(4.6, 20), QPointF(16, 4), QPointF(27, 20)})
        draw_dot(p, pick, kAccent, 2.2);
    if (diameter) {
        draw_double_arrow(p, QPointF(7, 25), QPointF(25, 7), kInk);
        draw_text(p, QRectF(4, 5, 12, 11), "D", kInk, 9);
    } else {
        draw_dot(p, QPointF(16, 16), kInk, 1.6);
        draw_arrow(p, QPointF(16, 16), QPointF(25, 25), kInk, 1.4, 3.5);
        draw_text(p, QRectF(5, 14, 10, 11), "R", kInk, 9);
    }
}

// Kind 2 draws two filled planes sharing the edge through the vertex, the others two lines from
// it; only kind 0 adds dots at the vertex and both line ends. Qt measures arcs in sixteenths of a
// degree from three o'clock counter-clockwise, so 69 * 16 sweeps 69 degrees up from the horizontal
// arm, radius 14 around the vertex.
void draw_angle(QPainter& p, int kind)
{
    const QPointF vertex(5, 27);
    if (kind == 2) {
        // two planes meeting at an edge
        p.setPen(pen(kModelDark, 1.0));
        p.setBrush(kModelLight);
        p.drawPolygon(QPolygonF({vertex, QPointF(29, 27), QPointF(31, 21), QPointF(8, 21)}));
        p.drawPolygon(QPolygonF({vertex, QPointF(21, 6), QPointF(24, 1), QPointF(8, 21)}));
    } else {
        p.setPen(pen(kModelDark, 2.0));
        p.drawLine(vertex, QPointF(29, 27));
        p.drawLine(vertex, QPointF(21, 5));
    }
    p.setPen(pen(kAccent, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(vertex.x() - 14, vertex.y() - 14, 28, 28), 0, 69 * 16);
    if (kind == 0) {
        draw_dot(p, vertex, kInk, 2.4);
        draw_dot(p, QPointF(29, 27), kAccent, 2.4);
        draw_dot(p, QPointF(21, 5), kAccent, 2.4);
    }
}

// Mode 0 gives the full-width dimension arrow with no box. The shackle is the upper half of an
// ellipse; the body is filled after it so it covers the shackle's lower ends.
void draw_fix(QPainter& p)
{
    draw_dimension(p, 0);
    // a padlock
    p.setPen(pen(kInk, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(19, 13, 9, 10), 0, 180 * 16);
    p.setPen(pen(kInk, 1.0));
    p.setBrush(kAccent);
    p.drawRect(QRectF(17.5, 18, 12, 10));
}

void draw_height(QPainter& p, const QColor& colour, const QString& letter)
{
    draw_shaded_cube(p, 3, 13, 14, true);
    draw_arrow(p, QPointF(25, 29), QPointF(25, 3), colour, 2.2, 5.5);
    draw_text(p, QRectF(19, 5, 13, 12), letter, colour, 11);
}

// With toward true the arrow runs from (24, 8) down to (24, 26) and the magnifier sits at the top;
// false reverses both. `wheel` only colours the wheel accent instead of dark.
void draw_mouse(QPainter& p, bool toward, bool wheel)
{
    p.setPen(pen(kInk, 1.2));
    p.setBrush(QColor(235, 238, 244));
    p.drawRoundedRect(QRectF(3, 5, 14, 23), 7, 7);
    p.drawLine(QPointF(10, 5), QPointF(10, 13));
    p.setBrush(wheel ? kAccent : kModelDark);
    p.drawRoundedRect(QRectF(8.5, 7, 3, 6), 1.5, 1.5);
    const QPointF near(24, 26);
    const QPointF far(24, 8);
    draw_arrow(p, toward ? far : near, toward ? near : far, kAccent, 2.0, 4.5);
    // a magnifier with a plus: "zoom in"
    p.setPen(pen(kInk, 1.4));
    p.setBrush(Qt::NoBrush);
    const QPointF lens = toward ? QPointF(25, 4.5) : QPointF(25, 28);
    p.drawEllipse(lens, 3.5, 3.5);
    p.drawLine(lens + QPointF(-1.8, 0), lens + QPointF(1.8, 0));
    p.drawLine(lens + QPointF(0, -1.8), lens + QPointF(0, 1.8));
}

// The back panel with its tab is drawn first, then a lighter front panel shifted right at its top
// edge, over it.
void draw_folder(QPainter& p)
{
    p.setPen(pen(QColor(150, 110, 20), 1.2));
    p.setBrush(QColor(245, 200, 80));
    p.drawPolygon(QPolygonF({QPointF(2, 8), QPointF(11, 8), QPointF(14, 11), QPointF(28, 11), QPointF(28, 27),
                             QPointF(2, 27)}));
    p.setBrush(QColor(252, 222, 120));
    p.drawPolygon(QPolygonF({QPointF(5, 15), QPointF(31, 15), QPointF(28, 27), QPointF(2, 27)}));
}

void draw_disk(QPainter& p)
{
    p.setPen(pen(kInk, 1.2));
    p.setBrush(QColor(70, 110, 190));
    p.drawPolygon(QPolygonF({QPointF(4, 4), QPointF(24, 4), QPointF(28, 8), QPointF(28, 28), QPointF(4, 28)}));
    p.setBrush(QColor(235, 238, 244));
    p.drawRect(QRectF(9, 4, 13, 9));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 17, 16, 11));
    p.setBrush(kInk);
    p.drawRect(QRectF(17, 6, 3, 5));
}

// A red cross drawn over the right half of the cube.
void draw_clear(QPainter& p)
{
    draw_shaded_cube(p, 4, 12, 14, true);
    p.setPen(pen(QColor(210, 40, 40), 3.0));
    p.drawLine(QPointF(16, 14), QPointF(29, 27));
    p.drawLine(QPointF(29, 14), QPointF(16, 27));
}

// A small cube with four accent arrows pointing out to the corners.
void draw_fit(QPainter& p)
{
    draw_shaded_cube(p, 9, 12, 11, true);
    const QColor c = kAccent;
    draw_arrow(p, QPointF(7, 7), QPointF(2, 2), c, 1.6, 3.5);
    draw_arrow(p, QPointF(25, 7), QPointF(30, 2), c, 1.6, 3.5);
    draw_arrow(p, QPointF(7, 25), QPointF(2, 30), c, 1.6, 3.5);
    draw_arrow(p, QPointF(25, 25), QPointF(30, 30), c, 1.6, 3.5);
}

// Mode 0 draws visible and hidden edges, 1 visible edges only, 2 filled faces only, 3 faces with
// ink edges. Faces come first so edges land on top of them.
void draw_display_mode(QPainter& p, int mode)
{
    const Cube c = cube_at(4, 11, 17);
    if (mode >= 2)
        draw_cube_faces(p, c, kModel, kModelLight, kModelDark);
    if (mode == 0 || mode == 1 || mode == 3) {
        p.setPen(pen(mode == 3 ? kInk : kModelDark, 1.4));
        draw_cube_visible_edges(p, c);
    }
    if (mode == 0) {
        p.setPen(pen(kModelDark, 1.0));
        draw_cube_hidden_edges(p, c);
    }
}

// The index is the image field of the ribbon table; each index 0 to 44 has a case, and any other
// index falls to default and leaves the pixmap transparent.
void draw_image(QPainter& p, int32_t index)
{
    switch (index) {
    case 0: draw_clear(p); break;
    case 1: draw_folder(p); break;
    case 2: draw_fit(p); break;
    case 3: draw_axes(p, QPointF(13, 20), 12, true); break;
    case 4:
        // Drawn before the axes so the arrows lie on top of the cube.
        draw_shaded_cube(p, 12, 6, 12, false);
        draw_axes(p, QPointF(13, 20), 12, false);
        break;
    case 5: draw_display_mode(p, 0); break;
    case 6: draw_display_mode(p, 1); break;
    case 7: draw_display_mode(p, 2); break;
    case 8: draw_display_mode(p, 3); break;
    case 9: draw_boxes(p, 1); break;
    case 10: draw_boxes(p, 2); break;
    case 11: draw_boxes(p, 3); break;
    case 12: draw_draft(p, kAxisX, "X"); break;
    case 13: draw_draft(p, kAxisY, "Y"); break;
    case 14: draw_draft(p, kAxisZ, "Z"); break;
    case 15: draw_draft_inverse(p); break;
    case 16: draw_backface(p, 0); break;
    case 17: draw_backface(p, 1); break;
    case 18: draw_backface(p, 2); break;
    case 19: draw_section(p, 1); break;
    case 20: draw_section(p, 2); break;
    case 21: draw_section(p, 3); break;
    case 22: draw_inverse(p); break;
    case 23: draw_point(p); break;
    case 24: draw_distance_points(p); break;
    case 25: draw_distance_lines(p); break;
    case 26: draw_distance_plane(p); break;
    case 27: draw_circle_measure(p, false); break;
    case 28: draw_circle_measure(p, true); break;
    case 29: draw_angle(p, 0); break;
    case 30: draw_angle(p, 1); break;
    case 31: draw_angle(p, 2); break;
    case 32: draw_dimension(p, 1); break;
    case 33: draw_dimension(p, 2); break;
    case 34: draw_dimension(p, 3); break;
    case 35: draw_fix(p); break;
    case 36:
        // A double arrow between two end bars with "123" above it.
        draw_double_arrow(p, QPointF(3, 20), QPointF(29, 20), kAccent);
        p.setPen(pen(kInk, 1.2));
        p.drawLine(QPointF(2, 12), QPointF(2, 28));
        p.drawLine(QPointF(30, 12), QPointF(30, 28));
        draw_text(p, QRectF(4, 3, 24, 13), "123", kInk, 10);
        break;
    case 37: draw_height(p, kAxisX, "X"); break;
    case 38: draw_height(p, kAxisY, "Y"); break;
    case 39: draw_height(p, kAxisZ, "Z"); break;
    case 40: draw_disk(p); break;
    case 41: draw_mouse(p, true, false); break;
    case 42: draw_mouse(p, false, false); break;
    case 43: draw_mouse(p, true, true); break;
    case 44: draw_mouse(p, false, true); break;
    default: break;
    }
}

// An image drawn when a size of it is first asked for, and kept: the ribbon shows one size of
// most of its images and some of them only when their category is opened, so nothing is drawn at
// start-up that is not shown. Modes other than Normal are derived by the style, as for icons made
// of pixmaps.
class PaintedIconEngine final : public QIconEngine {
public:
    explicit PaintedIconEngine(std::function<void(QPainter&)> draw) : draw_(std::move(draw)) {}

    // The cached pixmap is a square of the rect's shorter side, and drawPixmap stretches it to the
    // whole rect.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    // Pixmaps are kept per (side, mode); the state is ignored, so On and Off share one. A Disabled
    // request at 32 x 24 draws the Normal 24 px pixmap through the recursive call (keeping it
    // under (24, Normal)), derives the disabled one and keeps it under (24, Disabled). A size with
    // a zero or negative side returns a null pixmap and keeps nothing.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return QPixmap();
        const auto key = std::make_pair(side, mode);
        const auto kept = pixmaps_.find(key);
        if (kept != pixmaps_.end())
            return kept->second;
        QPixmap drawn = mode == QIcon::Normal ? draw_at(side) : derived(mode, pixmap(size, QIcon::Normal, QIcon::Off));
        pixmaps_.emplace(key, drawn);
        return drawn;
    }

    // The same five sizes for every mode and state.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int side : kPixmapSizes)
            sizes.append(QSize(side, side));
        return sizes;
    }

    // The copy takes the drawing function and the pixmaps kept so far; from then on each keeps its
    // own.
    QIconEngine* clone() const override { return new PaintedIconEngine(*this); }
    QString key() const override { return QStringLiteral("PaintedIconEngine"); }

private:
    // The transparent fill keeps everything outside the drawing clear, and the scale maps the
    // 32-unit grid onto the pixmap: side 16 scales by 0.5. end() finishes painting before the
    // pixmap is returned.
    QPixmap draw_at(int side) const
    {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(side / kGrid, side / kGrid);
        draw_(painter);
        painter.end();
        return pixmap;
    }

    // Without an application style the Normal pixmap is returned unchanged; otherwise the style
    // makes the mode's look from it using the application palette.
    static QPixmap derived(QIcon::Mode mode, const QPixmap& normal)
    {
        QStyle* style = QApplication::style();
        if (style == nullptr)
            return normal;
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        return style->generatedIconPixmap(mode, normal, &option);
    }

    std::function<void(QPainter&)> draw_;
    std::map<std::pair<int, QIcon::Mode>, QPixmap> pixmaps_;
};

// QIcon takes ownership of the engine passed to it.
QIcon icon_from(std::function<void(QPainter&)> draw)
{
    return QIcon(new PaintedIconEngine(std::move(draw)));
}

} // namespace

// Out-of-range indices get a null icon without creating an engine; the lambda captures the index
// by value, so the icon needs nothing else alive to draw later.
QIcon ribbon_image(int32_t index)
{
    if (index < 0 || index >= kRibbonImageCount)
        return QIcon();
    return icon_from([index](QPainter& p) { draw_image(p, index); });
}

// A dark filled circle with a large white letter centred in it.
QIcon application_button_image()
{
    return icon_from([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kModelDark);
        p.drawEllipse(QRectF(1, 1, 30, 30));
        draw_text(p, QRectF(1, 1, 30, 30), "Z", Qt::white, 20);
    });
}

// A light circle with a dark outline and a centred question mark.
QIcon about_image()
{
    return icon_from([](QPainter& p) {
        p.setPen(pen(kModelDark, 2.0));
        p.setBrush(QColor(235, 242, 252));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        draw_text(p, QRectF(3, 3, 26, 26), "?", kModelDark, 18);
    });
}

// A white page with three ink lines across it.
QIcon output_pane_image()
{
    return icon_from([](QPainter& p) {
        p.setPen(pen(kInk, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 4, 24, 24));
        for (double y : {10.0, 16.0, 22.0})
            p.drawLine(QPointF(8, y), QPointF(24, y));
    });
}
