// The overlays of the running program on a virtual display, lavapipe and the validation layer: the
// gizmo in its square, the caption, the selected model's box with its dimensions, what each display
// command changes on the screen and where, and a window shrunk to one pixel and grown back. The
// pictures are read back from the X window; the screenshots are kept as test artefacts.
#include "app/main_frame.h"
#include "app/output_list.h"
#include "app/output_wnd.h"
#include "app/profile.h"
#include "app/ribbon_table.h"
#include "app/view_actions_on_view.h"
#include "app/view_window.h"
#include "app/zemri_app.h"
#include "running_program.h"
#include "x_display.h"
#include "overlays/window_projection.h"
#include "tests/model/stl_fixtures.h"
#include "view/zemri_view.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSettings>
#include <QTest>
#include <QThread>
#include <QtGui/qguiapplication_platform.h>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A closed octahedron around centre reaching half[k] along each axis: its box's corners and most
// of its edges lie in the open, where the box shows.
std::vector<float> octahedron_facets(glm::vec3 centre, glm::vec3 half)
{
    std::vector<float> facets;
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
            for (int sz : {-1, 1}) {
                glm::vec3 a = centre + glm::vec3(float(sx) * half.x, 0, 0);
                glm::vec3 b = centre + glm::vec3(0, float(sy) * half.y, 0);
                const glm::vec3 c = centre + glm::vec3(0, 0, float(sz) * half.z);
                const glm::vec3 outward(float(sx) / half.x, float(sy) / half.y, float(sz) / half.z);
                if (glm::dot(glm::cross(b - a, c - a), outward) < 0)
                    std::swap(a, b);
                stl_fixtures::add_facet(facets, glm::normalize(outward), a, b, c);
            }
    return facets;
}

bool is_background(QRgb c) { return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245; }

// The rectangle around every pixel where two pictures of one size differ; empty when none does.
QRect changed_region(const QImage& a, const QImage& b)
{
    QRect region;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                region |= QRect(x, y, 1, 1);
    return region;
}

std::string text_of(const QRect& r)
{
    return "(" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ") " + std::to_string(r.width()) + " x " +
           std::to_string(r.height());
}

// Whether the picture has a pixel of the class inside the rectangle.
bool has_pixel(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& cls)
{
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (cls(image.pixel(x, y)))
                return true;
    return false;
}

const glm::vec3 kDiamondCentre(30, 5, 3);
const glm::vec3 kDiamondHalf(4, 3, 2.5f);

class OverlaysTest : public testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_X_DISPLAY();
        QSettings(QSettings::IniFormat, QSettings::UserScope, kOrganisationName, kApplicationName).clear();
        // A flat block at the origin and a diamond beside it, selected as it loads last.
        const std::u16string block =
            dir_.write("block.stl", stl_fixtures::binary_stl_bytes(stl_fixtures::box_facets({20, 10, 6})));
        const std::u16string diamond =
            dir_.write("diamond.stl", stl_fixtures::binary_stl_bytes(octahedron_facets(kDiamondCentre, kDiamondHalf)));
        app_ = std::make_unique<CZemriApp>();
        ASSERT_TRUE(app_->InitInstance({QStringLiteral("zemri"), QString::fromStdU16String(block),
                                        QString::fromStdU16String(diamond)}));
        app_->frame()->resize(1000, 760);
        ASSERT_TRUE(wait_until([&] { return view().frames_presented > 0; })) << "no frame was presented";
        ASSERT_EQ(view().model_set.model_count, 2);
        ASSERT_TRUE(wait_until([&] {
            const QSize size = app_->view_window()->device_size();
            return view().nav.window_width == size.width() && view().nav.window_height == size.height();
        }));
        initial_ = settled_picture();
    }

    void TearDown() override { end_program(app_); }

    CZemriView& view() { return *app_->view(); }
    int width() { return view().nav.window_width; }
    int height() { return view().nav.window_height; }

    // What the view's X window shows, pixel for pixel.
    QImage picture()
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11->connection();
        const auto window = static_cast<xcb_window_t>(app_->view_window()->winId());
        const int w = width();
        const int h = height();
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, static_cast<uint16_t>(w),
                          static_cast<uint16_t>(h), ~0u),
            nullptr);
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::black);
        if (reply != nullptr && xcb_get_image_data_length(reply) >= w * h * 4) {
            const uint8_t* data = xcb_get_image_data(reply);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint8_t* p = data + (static_cast<size_t>(y) * w + x) * 4;
                    image.setPixel(x, y, qRgb(p[2], p[1], p[0]));
                }
        }
        std::free(reply);
        return image;
    }

    // The picture once the presented frame has reached the window: three looks in a row agree.
    QImage settled_picture()
    {
        QImage last = picture();
        int agreeing = 0;
        for (int i = 0; i < 100 && agreeing < 2; ++i) {
            QThread::msleep(40);
            QCoreApplication::processEvents();
            QImage next = picture();
            agreeing = next == last ? agreeing + 1 : 0;
            last = next;
        }
        return last;
    }

    // Waits until the window shows exactly the expected picture (a busy machine may take a while to
    // put a presented frame on the screen); the picture last seen is left in seen.
    bool picture_becomes(const QImage& expected, QImage& seen, int timeout_ms = 10000)
    {
        return wait_until(
            [&] {
                seen = picture();
                return seen == expected;
            },
            timeout_ms);
    }

    // The picture once it differs from before and has settled; before itself when it stays the same.
    QImage changed_from(const QImage& before)
    {
        wait_until([&] { return picture() != before; }, 10000);
        return settled_picture();
    }

    // Runs a ribbon command as a click does and returns the picture it presents.
    QImage after_command(int32_t id)
    {
        EXPECT_TRUE(run_and_wait_for_frame(*app_->frame(), view(), id)) << "command " << id;
        return changed_from(initial_);
    }

    void save(const QImage& image, const char* name)
    {
        QDir().mkpath(QStringLiteral(ZEMRI_TEST_ARTIFACTS));
        EXPECT_TRUE(image.save(QStringLiteral(ZEMRI_TEST_ARTIFACTS "/%1.png").arg(QLatin1String(name))));
    }

    // The window rectangle around a model-space box as the main camera shows it.
    QRect projected(glm::vec3 min, glm::vec3 max)
    {
        QRect r;
        for (int c = 0; c < 8; ++c) {
            const glm::vec3 p((c & 1) ? max.x : min.x, (c & 2) ? max.y : min.y, (c & 4) ? max.z : min.z);
            const WindowPoint w = project_to_window(view().nav.camera, p, float(width()), float(height()));
            r |= QRect(int(w.x), int(w.y), 1, 1);
        }
        return r;
    }

    QRect gizmo_square() { return QRect(0, 0, 120, 120); }
    QRect caption_area() { return QRect(0, height() - 45, 220, 45); }

    stl_fixtures::TempDir dir_;
    std::unique_ptr<CZemriApp> app_;
    QImage initial_;
};

TEST_F(OverlaysTest, TheDefaultsShowTheGizmoTheCaptionAndTheSelectedBoxWithItsDimensions)
{
    save(initial_, "overlays_defaults");
    // The gizmo: its X axis red along the square's middle row, its Y axis green up the middle column,
    // and nothing of it beyond the square.
    auto red = [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110; };
    auto green = [](QRgb c) { return qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 40; };
    EXPECT_TRUE(has_pixel(initial_, QRect(65, 58, 20, 5), red));
    EXPECT_TRUE(has_pixel(initial_, QRect(58, 35, 5, 20), green));
    EXPECT_FALSE(has_pixel(initial_, QRect(120, 0, 60, 120), [](QRgb c) { return !is_background(c); }));
    EXPECT_FALSE(has_pixel(initial_, QRect(0, 120, 120, 40), [](QRgb c) { return !is_background(c); }));

    // The caption at the bottom left in its blue.
    auto caption_blue = [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 150 && qBlue(c) > qGreen(c) + 40; };
    EXPECT_TRUE(has_pixel(initial_, QRect(15, height() - 45, 70, 30), caption_blue)) << "\"Zemri V2\"";
    EXPECT_TRUE(has_pixel(initial_, QRect(88, height() - 45, 70, 30), caption_blue)) << "\"ver.2.00\"";

    // The selected diamond's box in grey along its bottom edge, seen from the front, and its X label
    // (black figures) below it.
    const QRect cube = projected(kDiamondCentre - kDiamondHalf, kDiamondCentre + kDiamondHalf);
    auto grey = [](QRgb c) { return std::abs(qRed(c) - 160) < 30 && std::abs(qGreen(c) - qRed(c)) < 8 &&
                                    std::abs(qBlue(c) - qRed(c)) < 8; };
    auto black = [](QRgb c) { return qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80; };
    EXPECT_TRUE(has_pixel(initial_, QRect(cube.left() + 2, cube.bottom() - 1, cube.width() / 3, 3), grey));
    EXPECT_TRUE(has_pixel(initial_, QRect(cube.left(), cube.bottom() + 55, cube.width(), 30), black))
        << "the X label 62 pixels below the box";
    EXPECT_TRUE(has_pixel(initial_, QRect(cube.right() + 55, cube.top(), 120, cube.height()), black))
        << "the Y label right of the box";
}

TEST_F(OverlaysTest, EachDisplayCommandChangesThePictureOnlyWhereItsOverlayIs)
{
    const QRect models = projected({0, 0, 0}, {34, 10, 6});
    // Where the boxes and the dimension labels beside them may be, and the origin axes.
    const QRect models_and_labels = models.adjusted(-170, -170, 170, 170);
    const float axis = float(view().display.origin_axis_length);
    const QRect origin_axes = projected(glm::vec3(-axis), glm::vec3(axis)).adjusted(-30, -30, 30, 30);
    struct Case {
        const char* name;
        std::vector<int32_t> commands; // the change, then what undoes it
        QRect allowed;                 // where the change may show
        bool leaves_gizmo_and_caption;
    } const cases[] = {
        {"gizmo off", {ID_VIEW_COORDINATE, ID_VIEW_COORDINATE}, gizmo_square(), false},
        {"origin axes on", {ID_VIEW_ORIGIN, ID_VIEW_ORIGIN}, origin_axes, true},
        {"wireframe", {ID_VIEW_WIREFRAME, ID_VIEW_SHADING}, models.adjusted(-2, -2, 2, 2), true},
        {"hidden lines", {ID_VIEW_HLR, ID_VIEW_SHADING}, models.adjusted(-2, -2, 2, 2), true},
        {"shading with wires", {ID_VIEW_SHADING_WIRE, ID_VIEW_SHADING}, models.adjusted(-2, -2, 2, 2), true},
        {"boxes off", {ID_VIEW_BOUNDING_SEL, ID_VIEW_BOUNDING_SEL}, models_and_labels, true},
        {"all models' box", {ID_VIEW_BOUNDING_ALL, ID_VIEW_BOUNDING_SEL}, models_and_labels, true},
        {"each model's box", {ID_VIEW_BOUNDING_EACH, ID_VIEW_BOUNDING_SEL}, models_and_labels, true},
        {"dimensions off", {ID_VIEW_DIMENSION_ENABLE, ID_VIEW_DIMENSION_ENABLE}, models_and_labels, true},
        {"height along X", {ID_SETTING_HEIGHT_DIRECTION_X, ID_SETTING_HEIGHT_DIRECTION_Z}, models_and_labels, true},
    };
    for (const Case& c : cases) {
        const QImage changed = after_command(c.commands[0]);
        save(changed, (std::string("overlays_") + std::to_string(&c - cases)).c_str());
        const QRect region = changed_region(initial_, changed);
        EXPECT_FALSE(region.isEmpty()) << c.name << " changes the picture";
        // The gizmo's letters are held only while the gizmo is shown: switching it off frees them.
        EXPECT_EQ(view().vertex_buffers[VertexBufferSlot::coordinate_text].empty(), view().display.show_coordinate == 0)
            << c.name;
        EXPECT_TRUE(c.allowed.contains(region)) << c.name << ": changed " << text_of(region) << ", allowed "
                                                << text_of(c.allowed);
        if (c.leaves_gizmo_and_caption) {
            EXPECT_TRUE(changed_region(initial_.copy(gizmo_square()), changed.copy(gizmo_square())).isEmpty())
                << c.name << " leaves the gizmo";
            EXPECT_TRUE(changed_region(initial_.copy(caption_area()), changed.copy(caption_area())).isEmpty())
                << c.name << " leaves the caption";
        }
        EXPECT_TRUE(run_and_wait_for_frame(*app_->frame(), view(), c.commands[1])) << c.name;
        QImage undone;
        EXPECT_TRUE(picture_becomes(initial_, undone))
            << c.name << " undone: " << text_of(changed_region(initial_, undone));
    }
}

TEST_F(OverlaysTest, AClickOnTheModelListMovesTheBoxAndItsDimensionsToThatModel)
{
    auto black = [](QRgb c) { return qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80; };
    const QRect block = projected({0, 0, 0}, {20, 10, 6});
    const QRect diamond = projected(kDiamondCentre - kDiamondHalf, kDiamondCentre + kDiamondHalf);
    const QRect below_block(block.left(), block.bottom() + 55, block.width(), 30);
    const QRect below_diamond(diamond.left(), diamond.bottom() + 55, diamond.width(), 30);
    ASSERT_FALSE(has_pixel(initial_, below_block, black));
    ASSERT_TRUE(has_pixel(initial_, below_diamond, black));

    // Line 1 of the list is the block, the first model loaded.
    COutputList* list = app_->frame()->output_pane->model_list;
    const uint64_t frames = view().frames_presented;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
    ASSERT_EQ(view().model_set.selected_model, 0);
    ASSERT_TRUE(wait_until([&] { return view().frames_presented > frames; }));
    const QImage picture = changed_from(initial_);
    save(picture, "overlays_block_selected");
    EXPECT_TRUE(has_pixel(picture, below_block, black)) << "the block's X label";
    EXPECT_FALSE(has_pixel(picture, below_diamond, black)) << "the diamond's X label is gone";
    EXPECT_TRUE(changed_region(initial_.copy(gizmo_square()), picture.copy(gizmo_square())).isEmpty());
}

TEST_F(OverlaysTest, AWindowShrunkToOnePixelAndGrownBackDrawsItsOverlaysAgain)
{
    QWidget* container = app_->frame()->centralWidget();
    const int w = width();
    const int h = height();
    // The paint of a new size resizes and presents in one go: once the view has the size, its
    // frame has been presented.
    const uint64_t before = view().frames_presented;
    container->setFixedSize(1, 1);
    ASSERT_TRUE(wait_until([&] { return width() == 1 && height() == 1 && view().frames_presented > before; }))
        << width() << " x " << height() << ", a frame of one pixel";

    const uint64_t small = view().frames_presented;
    container->setMinimumSize(0, 0);
    container->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    ASSERT_TRUE(wait_until([&] { return width() == w && height() == h && view().frames_presented > small; }))
        << width() << " x " << height();
    QImage again;
    EXPECT_TRUE(picture_becomes(initial_, again)) << text_of(changed_region(initial_, again));
    save(again, "overlays_after_one_pixel");
}

TEST(DisplayCommandsBeforeTheFirstPaint, OnlyRecordTheSettings)
{
    CZemriView view;
    ViewActionsOnView actions(view, {});
    for (const int32_t id : {ID_VIEW_COORDINATE, ID_VIEW_ORIGIN, ID_VIEW_BOUNDING_EACH, ID_SETTING_HEIGHT_DIRECTION_Y}) {
        CommandSettings settings = actions.settings();
        const DisplayRebuilds rebuilds = apply_display_command(id, settings);
        actions.apply_display_settings(settings, rebuilds);
    }
    EXPECT_EQ(view.display.show_coordinate, 0);
    EXPECT_EQ(view.display.show_origin, 1);
    EXPECT_EQ(view.display.bounding_mode, 3);
    EXPECT_EQ(view.dimension.dimension_each, 1);
    EXPECT_EQ(view.dimension.dimension_selected, 0);
    EXPECT_EQ(view.dimension.height_direction, 1);
    for (const GpuBuffer& slot : view.vertex_buffers.entries)
        EXPECT_TRUE(slot.empty());
    EXPECT_EQ(view.commands_recorded, 0);
}

} // namespace
