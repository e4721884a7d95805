// The view's mouse, wheel, key and 3D-mouse handlers on a view without a device: what they do to
// the camera, the zoom, the section and the press state, and what they ask of the host. Everything
// that would talk to the device finds nothing to talk to and does nothing.
#include "view/zemri_view.h"

#include "platform/recording_ui.h"
#include "platform/space_mouse.h"
#include "view/gesture.h"
#include "view/navigation_maths.h"
#include "view/standard_views.h"
#include "view/view_host.h"
#include "view/zoom_steps.h"

#include <glm/matrix.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// The fixture's window, view radius and zoom scale. The zoom scale is world units per pixel, so a
// 10 pixel pan moves the view 0.5 units and a 20 pixel section drag moves the plane 1 unit.
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr float kRadius = 10.0f;
constexpr float kZoom = 0.05f;

// A ViewHost whose profile and file queries answer with the fallback or an empty value. Its window
// calls set public fields that the tests read afterwards.
class RecordingHost : public ViewHost {
public:
    int profile_int(std::string_view, int fallback) override { return fallback; }
    std::u16string profile_string(std::string_view) override { return {}; }
    void remember_folder_of(std::u16string_view) override {}
    std::span<const std::u16string> startup_model_paths() override { return {}; }
    std::u16string program_folder() override { return {}; }
    bool file_exists(std::u16string_view) override { return false; }
    void show_model_information() override {}
    void invalidate() override {}
    // Capture and release only flip a flag, so a test can see whether a grab is still held after
    // the button comes up.
    void capture_mouse() override { captured = true; }
    void release_mouse() override { captured = false; }
    void set_cursor_position(int32_t x, int32_t y) override { cursor = {x, y}; }
    void hide_tooltip() override { ++tooltips_hidden; }
    // Each requested line is appended in call order, so a repeated or missing selection shows in
    // the vector.
    void select_model_line(int32_t line) override { selected_lines.push_back(line); }
    // Lets a test hold the 3D mouse key, which the handlers treat like Ctrl.
    bool space_mouse_ctrl_held() override { return ctrl_key_held; }

    bool captured = false;
    // (-1, -1) marks that set_cursor_position has not been called.
    std::pair<int32_t, int32_t> cursor{-1, -1};
    int tooltips_hidden = 0;
    std::vector<int32_t> selected_lines;
    bool ctrl_key_held = false;
};

// -1 means the view has not asked to exit. Being a global, it lets record_exit carry no state, and
// SetUp resets it because it outlives each fixture.
int exit_code = -1;
void record_exit(int code) { exit_code = code; }

class NavigationHandlers : public testing::Test {
protected:
    // Wires the recording UI and host into the view and sets window size, radius and zoom. It then
    // builds the projection from the same four values, so tests can compare later projections
    // against orthographic_projection called with their own arguments. The view matrix keeps its
    // default, which the tests compare against identity.
    void SetUp() override
    {
        view.ui = &ui;
        view.host = &host;
        view.exit_process = record_exit;
        exit_code = -1;
        view.nav.window_width = kWidth;
        view.nav.window_height = kHeight;
        view.nav.view_radius = kRadius;
        view.nav.zoom_scale = kZoom;
        view.nav.camera.projection = orthographic_projection(kWidth, kHeight, kZoom, kRadius);
    }

    // One model's box: x -5..15, y 0..20, z -10..10.
    void load_box()
    {
        ModelSet& m = view.model_set;
        m.model_count = 1;
        m.selected_model = 0;
        m.union_box.min = glm::vec3(-5, 0, -10);
        m.union_box.max = glm::vec3(15, 20, 10);
        m.union_box.size = glm::vec3(20, 20, 20);
        m.union_box.centre = glm::vec3(5, 10, 0);
        m.union_box.max_size = 20.0f;
    }

    // The 3D mouse ready: the renderer is up and recorded (there is no device to draw with).
    void ready_for_devices()
    {
        // Both flags are required: clearing commands_recorded alone blocks 3D mouse motion again.
        view.vulkan_ready = 1;
        view.commands_recorded = 1;
    }

    // One press at (x0, y0) and a single move to (x1, y1), with no release, so a test can read
    // mid-drag state and choose its own release. The same flags reach both calls, so kControlFlag
    // turns a left drag into a section drag.
    void drag(MouseButton button, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t flags = 0)
    {
        switch (button) {
        case MouseButton::left:
            view.OnLButtonDown(flags, x0, y0);
            break;
        case MouseButton::middle:
            view.OnMButtonDown(flags, x0, y0);
            break;
        case MouseButton::right:
            view.OnRButtonDown(flags, x0, y0);
            break;
        }
        view.OnMouseMove(flags, x1, y1);
    }

    RecordingUi ui;
    RecordingHost host;
    CZemriView view;
};

TEST_F(NavigationHandlers, ALeftDragTurnsAboutThePivotAndTheReleaseEndsThePress)
{
    // The move from (100, 100) to (120, 90) passes dx 20 and dy -10 to mouse_drag_turn. With no
    // model loaded, the press still asks for line -1 and hides one tooltip.
    drag(MouseButton::left, 100, 100, 120, 90);
    EXPECT_TRUE(host.captured);
    EXPECT_EQ(host.selected_lines, std::vector<int32_t>{-1}) << "no model selected: no line";
    EXPECT_EQ(host.tooltips_hidden, 1);
    EXPECT_EQ(view.nav.camera.view, mouse_drag_turn(20, -10, kWidth, kHeight, kRadius));
    // A one-pixel move: the new turn is multiplied on the left of the view already built.
    view.OnMouseMove(0, 121, 90);
    EXPECT_EQ(view.nav.camera.view, mouse_drag_turn(1, 0, kWidth, kHeight, kRadius) *
                                        mouse_drag_turn(20, -10, kWidth, kHeight, kRadius))
        << "each move applies only the motion since the previous one";
    // The release frees the grab and clears both the held button and the drag button.
    view.OnLButtonUp(0, 121, 90);
    EXPECT_FALSE(host.captured);
    EXPECT_EQ(view.input.button_down, 0);
    EXPECT_EQ(view.input.drag_button, 0);
}

TEST_F(NavigationHandlers, ALeftPressSelectsTheSelectedModelsLine)
{
    load_box();
    view.OnLButtonDown(0, 5, 5);
    EXPECT_EQ(host.selected_lines, std::vector<int32_t>{1});
}

TEST_F(NavigationHandlers, MotionWithoutAWindowAreaIsIgnored)
{
    // With zero height, both drags and the wheel leave view and zoom as set. Since no motion was
    // applied, the left press keeps its click flag.
    view.nav.window_height = 0;
    drag(MouseButton::left, 10, 10, 60, 60);
    drag(MouseButton::middle, 10, 10, 60, 60);
    view.OnMouseWheel(0, -120, 5, 5);
    EXPECT_EQ(view.nav.camera.view, glm::mat4(1.0f));
    EXPECT_EQ(view.nav.zoom_scale, kZoom);
    EXPECT_EQ(view.input.click, 1) << "the press is still a click";
}

TEST_F(NavigationHandlers, ARightDragPansAndTheMiddleDragZooms)
{
    // A (10, 5) pixel drag puts 0.5 into the x translation and -0.25 into y; screen y grows
    // downward, so its sign flips.
    drag(MouseButton::right, 0, 0, 10, 5);
    EXPECT_FLOAT_EQ(view.nav.camera.view[3].x, 10 * kZoom);
    EXPECT_FLOAT_EQ(view.nav.camera.view[3].y, -5 * kZoom);
    view.OnRButtonUp(0, 10, 5);

    // Down by a tenth of the height zooms in by 30 %; inverted it zooms out.
    drag(MouseButton::middle, 0, 0, 0, kHeight / 10);
    // 60 pixels is a tenth of 600, so the zoom scale becomes 0.05 times 0.7 = 0.035, and the
    // projection is rebuilt at once.
    EXPECT_FLOAT_EQ(view.nav.zoom_scale, kZoom * 0.7f);
    EXPECT_EQ(view.nav.camera.projection, orthographic_projection(kWidth, kHeight, kZoom * 0.7f, kRadius));
    view.OnMButtonUp(0, 0, 0);
    // With middle_drag_inverse, the same downward 60 pixels multiplies by 1.3 instead, starting
    // from the 0.035 left by the first drag.
    view.middle_drag_inverse = 1;
    drag(MouseButton::middle, 0, 0, 0, kHeight / 10);
    EXPECT_FLOAT_EQ(view.nav.zoom_scale, kZoom * 0.7f * 1.3f);
}

TEST_F(NavigationHandlers, TheWheelZoomsSlowlyFirstAndFasterWhenTurnedQuickly)
{
    view.OnMouseWheel(0, -120, 0, 0);
    // The first notch of -120 takes 120/7200 off: 0.05 times (1 - 1/60) is about 0.04917. A
    // negative delta zooms in.
    const float first = kZoom * (1.0f - 120.0f / 7200.0f);
    EXPECT_FLOAT_EQ(view.nav.zoom_scale, first) << "the first notch counts as slow";
    // Right after, the divisor drops to 370, so the scale is multiplied by 1 - 120/370, about
    // 0.676.
    view.OnMouseWheel(0, -120, 0, 0);
    EXPECT_FLOAT_EQ(view.nav.zoom_scale, first * (1.0f - 120.0f / 370.0f)) << "a notch right after is fast";
    EXPECT_EQ(view.nav.camera.projection, orthographic_projection(kWidth, kHeight, view.nav.zoom_scale, kRadius));
    // wheel_inverse reverses the sign, so the same -120 notch now makes the scale larger.
    view.wheel_inverse = 1;
    const float before = view.nav.zoom_scale;
    view.OnMouseWheel(0, -120, 0, 0);
    EXPECT_GT(view.nav.zoom_scale, before);
}

TEST_F(NavigationHandlers, ASectionDragMovesThePlaneAndStopsAtTheBoxFace)
{
    load_box();
    view.section.section_plane = 2; // YZ: X is the normal, seen along the screen's x
    view.section.section_position = 5.0f;
    // 20 pixels across at 0.05 units per pixel moves the plane 1 unit, from 5 to 6. With Ctrl the
    // drag moves the section instead of turning.
    drag(MouseButton::left, 100, 100, 120, 100, kControlFlag);
    // X shows 10 units per 200 pixels: 0.05 units per pixel.
    EXPECT_NEAR(view.section.section_drag_step[0], kZoom, 1e-6f);
    EXPECT_NEAR(view.section.section_position, 6.0f, 1e-5f);
    EXPECT_EQ(view.nav.camera.view, glm::mat4(1.0f)) << "the view does not turn";
    // Far beyond the box, the position is clamped to the box's x range, -5 to 15, on either side.
    view.OnMouseMove(kControlFlag, 2000, 100);
    EXPECT_EQ(view.section.section_position, 15.0f) << "held at the box's face";
    view.OnMouseMove(kControlFlag, -5000, 100);
    EXPECT_EQ(view.section.section_position, -5.0f);
    view.OnLButtonUp(kControlFlag, -5000, 100);
}

TEST_F(NavigationHandlers, TheThreeDMouseKeyStandsInForCtrl)
{
    load_box();
    view.section.section_plane = 2;
    view.section.section_position = 5.0f;
    host.ctrl_key_held = true;
    // With the key held and no Ctrl flag, the zero-length drag moves nothing. The next 10 pixels
    // then move the plane 0.5 units, as Ctrl would.
    drag(MouseButton::left, 100, 100, 100, 100);
    view.OnMouseMove(0, 110, 100);
    EXPECT_NEAR(view.section.section_position, 5.5f, 1e-5f);
    // Once the key is up, a further 20 pixels leave the position at 5.5.
    host.ctrl_key_held = false;
    view.OnMouseMove(0, 130, 100);
    EXPECT_EQ(view.section.section_position, 5.5f);
}

TEST_F(NavigationHandlers, ASectionDragWithoutAModelLeavesThePosition)
{
    // No model is loaded, so 40 pixels of Ctrl drag leave the position at 2.5.
    view.section.section_plane = 1;
    view.section.section_position = 2.5f;
    drag(MouseButton::left, 0, 0, 0, 40, kControlFlag);
    EXPECT_EQ(view.section.section_position, 2.5f);
}

TEST_F(NavigationHandlers, ARightClickRecentresAndMovesTheCursorToTheMiddle)
{
    load_box();
    // A pan of (3, -4) that the re-centre has to undo.
    glm::mat4 panned(1.0f);
    panned[3] = glm::vec4(3.0f, -4.0f, 0.0f, 1.0f);
    view.nav.camera.view = panned;
    // Within 2 pixels it is still a click; nothing is drawn here, so the depth read finds no surface
    // and the models' centre comes to the pivot.
    view.OnRButtonDown(0, 50, 50);
    view.OnMouseMove(0, 52, 48);
    EXPECT_TRUE(host.captured);
    view.OnRButtonUp(0, 52, 48);
    EXPECT_FALSE(host.captured) << "a kept grab would block the pointer for every other window";
    // Re-centred on the models' centre, the view maps the point 3R ahead onto itself, so the (3,
    // -4) pan is gone. The cursor is put at the window's middle, (400, 300).
    const glm::vec4 target = view.nav.camera.view * glm::vec4(0.0f, 0.0f, -3.0f * kRadius, 1.0f);
    EXPECT_NEAR(glm::length(glm::vec3(target) - glm::vec3(0, 0, -3.0f * kRadius)), 0.0f, 1e-5f);
    EXPECT_EQ(host.cursor, (std::pair<int32_t, int32_t>{kWidth / 2, kHeight / 2}));
    EXPECT_EQ(view.input.button_down, 0);

    // 3 pixels make it a pan without re-centring.
    host.cursor = {-1, -1};
    view.OnRButtonDown(0, 50, 50);
    view.OnMouseMove(0, 53, 50);
    const glm::mat4 after_pan = view.nav.camera.view;
    view.OnRButtonUp(0, 53, 50);
    EXPECT_FALSE(host.captured);
    EXPECT_EQ(view.nav.camera.view, after_pan);
    EXPECT_EQ(host.cursor, (std::pair<int32_t, int32_t>{-1, -1}));
}

TEST_F(NavigationHandlers, ARightClickWithoutAModelOnlyEndsThePress)
{
    // Without a model, the press still grabs the pointer. The release only lets go and clears the
    // click, with no re-centre and no cursor move.
    view.OnRButtonDown(0, 50, 50);
    EXPECT_TRUE(host.captured);
    view.OnRButtonUp(0, 50, 50);
    EXPECT_FALSE(host.captured);
    EXPECT_EQ(view.nav.camera.view, glm::mat4(1.0f));
    EXPECT_EQ(host.cursor, (std::pair<int32_t, int32_t>{-1, -1}));
    EXPECT_EQ(view.input.click, 0);
}

TEST_F(NavigationHandlers, ADragEndingNearAStandardViewSnapsOntoIt)
{
    load_box();
    drag(MouseButton::left, 400, 300, 403, 301); // a turn of about 1.5 degrees
    ASSERT_NE(view.nav.camera.view, glm::mat4(1.0f));
    // The release snaps the turned view onto the front view. Only the 3 by 3 turn is compared, so
    // the translation is not checked.
    view.OnLButtonUp(0, 403, 301);
    const glm::mat4 front = oriented_view(glm::mat4(1.0f), kRadius, ViewAngles{180, 180, 180});
    EXPECT_EQ(glm::mat3(view.nav.camera.view), glm::mat3(front));

    // With Ctrl the release ends a section drag: no snap.
    drag(MouseButton::left, 400, 300, 403, 301);
    const glm::mat4 turned = view.nav.camera.view;
    // This drag started from the snapped view; ctrl_drag is set by hand to mark the press as a
    // section drag.
    view.input.ctrl_drag = 1;
    view.OnLButtonUp(0, 403, 301);
    EXPECT_EQ(view.nav.camera.view, turned);
}

TEST_F(NavigationHandlers, AClickBeforeTheRendererIsUpPicksNothing)
{
    // No picking pass can run: the selection stays, and a draft click is a miss.
    load_box();
    // vulkan_ready was never set, so the click runs no picking pass: the selected model stays 0
    // and the click flag is cleared.
    view.OnLButtonDown(0, 400, 300);
    view.OnLButtonUp(0, 400, 300);
    EXPECT_EQ(view.model_set.selected_model, 0);
    EXPECT_EQ(view.input.button_down, 0);
    EXPECT_EQ(view.input.click, 0);

    // With draft_axis 3 and an earlier pick of model 0, facet 5, the same click clears both to -1.
    view.draft.draft_axis = 3;
    view.model_set.draft_pick_model = 0;
    view.model_set.draft_pick_facet = 5;
    view.OnLButtonDown(0, 400, 300);
    view.OnLButtonUp(0, 400, 300);
    EXPECT_EQ(view.model_set.draft_pick_model, -1);
    EXPECT_EQ(view.model_set.draft_pick_facet, -1);
    EXPECT_EQ(view.input.button_down, 0);
}

TEST_F(NavigationHandlers, KeysTurnZoomAndReturnToTheFrontView)
{
    // Keys 54 and 100 turn back to where the first began. The tolerance grows with R, because the
    // translation of a turn about the pivot 3R ahead scales with R.
    view.OnKeyDown(54);
    view.OnKeyDown(100);
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(glm::length(view.nav.camera.view[c] - glm::mat4(1.0f)[c]), 0.0f, 1e-5f * kRadius);
    }
    // Key 56 turns, the translation is then shifted by hand, and key 48 still restores exact
    // identity, translation included.
    view.OnKeyDown(56);
    view.nav.camera.view[3] += glm::vec4(1, 2, 3, 0);
    view.OnKeyDown(48);
    EXPECT_EQ(view.nav.camera.view, glm::mat4(1.0f));
    // Key 38 multiplies the zoom scale by 1.3, so 0.05 becomes 0.065.
    view.OnKeyDown(38);
    EXPECT_FLOAT_EQ(view.nav.zoom_scale, kZoom * 1.3f);
    view.OnKeyDown(65); // A: not a key of the view
    EXPECT_FLOAT_EQ(view.nav.zoom_scale, kZoom * 1.3f);
    EXPECT_EQ(exit_code, -1);
}

TEST_F(NavigationHandlers, EscTakesBackAPickOrEndsTheProgramWithStatusZero)
{
    // In measure mode 3 at step 4, Esc steps back to 2 without exiting. With mode 0, it calls
    // exit_process with 0.
    view.measure.measure_mode = 3;
    view.measure.measure_step = 4;
    view.OnKeyDown(27);
    EXPECT_EQ(view.measure.measure_step, 2);
    EXPECT_EQ(exit_code, -1);
    view.measure.measure_mode = 0;
    view.OnKeyDown(27);
    EXPECT_EQ(exit_code, 0);
}

SpaceMouseSensor sensor_with(const SpaceMouseSample& sample)
{
    SpaceMouseSensor sensor;
    sensor.set_sample(sample);
    return sensor;
}

TEST_F(NavigationHandlers, ThreeDMouseSamplesMoveTheViewOnlyWhenItCanTakeInput)
{
    // A pure push along z of length 500. Once nothing blocks it, one application multiplies the
    // zoom scale by 0.95.
    SpaceMouseSample push_in;
    push_in.z = 500.0;
    push_in.length = 500.0;
    const SpaceMouseSensor sensor = sensor_with(push_in);

    // After the renderer flags are set, each later condition is switched on by itself and off
    // again, so that one alone holds the zoom at 0.05.
    view.apply_3d_mouse_motion(&sensor);
    EXPECT_EQ(view.nav.zoom_scale, kZoom) << "before the first paint";
    ready_for_devices();
    ui.message_open = true;
    view.apply_3d_mouse_motion(&sensor);
    EXPECT_EQ(view.nav.zoom_scale, kZoom) << "inside a message box";
    ui.message_open = false;
    view.painting = true;
    view.apply_3d_mouse_motion(&sensor);
    EXPECT_EQ(view.nav.zoom_scale, kZoom) << "during the first paint's loading";
    view.painting = false;
    view.commands_recorded = 0;
    view.apply_3d_mouse_motion(&sensor);
    EXPECT_EQ(view.nav.zoom_scale, kZoom) << "while the renderer is torn down for a load";
    view.commands_recorded = 1;
    view.apply_3d_mouse_motion(nullptr);
    EXPECT_EQ(view.nav.zoom_scale, kZoom) << "without a sensor";

    // With every condition clear, the push zooms in: 0.05 times 0.95 = 0.0475, and the projection
    // follows.
    view.apply_3d_mouse_motion(&sensor);
    EXPECT_FLOAT_EQ(view.nav.zoom_scale, kZoom * 0.95f);
    EXPECT_EQ(view.nav.camera.projection, orthographic_projection(kWidth, kHeight, kZoom * 0.95f, kRadius));
}

// The matrices a zoom scale gives, and every one the picks and the re-centring compute from them,
// are finite, and the projection can be inverted.
void expect_usable_projection(float zoom_scale, const char* what)
{
    // ASSERT returns only from this helper, so the calling loop goes on. The corner point (R, R,
    // -3R) and the re-centre at pixel (10, 20) with depth 0.5 check the other maths at this scale.
    ASSERT_TRUE(std::isfinite(zoom_scale) && zoom_scale > 0.0f) << what << ": " << zoom_scale;
    const glm::mat4 projection = orthographic_projection(kWidth, kHeight, zoom_scale, kRadius);
    const glm::mat4 back = glm::inverse(projection);
    const glm::mat4 round_trip = back * projection;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_TRUE(std::isfinite(projection[c][r]) && std::isfinite(back[c][r])) << what << " [" << c << r << "]";
            EXPECT_NEAR(round_trip[c][r], c == r ? 1.0f : 0.0f, 1e-5f) << what << " [" << c << r << "]";
        }
    }
    const glm::vec2 corner = look_at_screen_position(projection, glm::mat4(1.0f), glm::vec3(kRadius, kRadius, -3 * kRadius),
                                                     kWidth, kHeight);
    EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y)) << what;
    const glm::mat4 recentred = recentred_view(projection, glm::mat4(1.0f), 10, 20, 0.5f, kWidth, kHeight, kRadius);
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(std::isfinite(glm::length(recentred[c]))) << what;
}

TEST_F(NavigationHandlers, EveryZoomStopsAtOneRangeAndAStepBackAlwaysMovesTheView)
{
    SpaceMouseSample push_in;
    push_in.z = 500.0;
    push_in.length = 500.0;
    SpaceMouseSample pull_out = push_in;
    pull_out.z = -500.0;
    const SpaceMouseSensor pushing = sensor_with(push_in);
    const SpaceMouseSensor pulling = sensor_with(pull_out);
    // One step of each source, in (true) or out. Only the 3D mouse waits for the renderer; the keys
    // would lay out a renderer that is not there.
    struct Source {
        const char* name;
        bool renderer_up;
        std::function<void(bool)> step;
    } const sources[] = {
        {"wheel", false, [&](bool in) { view.OnMouseWheel(0, in ? -120 : 120, 0, 0); }},
        {"middle drag", false, [&](bool in) {
             // A middle step presses at y 100 and moves 60 pixels down for in or up for out, then
             // releases, so each step is a fresh press.
             view.OnMButtonDown(0, 0, 100);
             view.OnMouseMove(0, 0, in ? 160 : 40);
             view.OnMButtonUp(0, 0, 40);
         }},
        {"keys", false, [&](bool in) { view.OnKeyDown(in ? 40 : 38); }},
        {"3D mouse", true, [&](bool in) { view.apply_3d_mouse_motion(in ? &pushing : &pulling); }},
    };
    for (const Source& source : sources) {
        for (const bool in : {true, false}) {
            const std::string what = std::string(source.name) + (in ? " in" : " out");
            // Each run starts from 0.05, with the renderer flags that source needs.
            view.nav.zoom_scale = kZoom;
            view.vulkan_ready = source.renderer_up ? 1 : 0;
            view.commands_recorded = view.vulkan_ready;
            // Steps until one leaves the scale unchanged. 5000 caps the loop, so a source that
            // never settles fails the next expectation instead of hanging.
            for (int i = 0; i < 5000; ++i) {
                const float before = view.nav.zoom_scale;
                source.step(in);
                if (view.nav.zoom_scale == before)
                    break;
            }
            // In ends at the least scale per radius times R, and out at the most. The comparison
            // is exact, so every source must clamp to the same value.
            EXPECT_EQ(view.nav.zoom_scale, (in ? kLeastZoomScalePerRadius : kMostZoomScalePerRadius) * kRadius) << what;
            expect_usable_projection(view.nav.zoom_scale, what.c_str());

            const float bound = view.nav.zoom_scale;
            // One step the other way must leave the bound, so a clamp cannot trap the zoom.
            source.step(!in);
            EXPECT_TRUE(in ? view.nav.zoom_scale > bound : view.nav.zoom_scale < bound) << what << ": a step back";
            expect_usable_projection(view.nav.zoom_scale, what.c_str());
        }
    }
}

} // namespace
