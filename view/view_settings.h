// The settings records the view holds: what is displayed, dimensioned, draft-coloured and cut,
// the running measurement, and the navigation cameras. Defaults are the view's construction values.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

// Colour of a channel triple given in 0..255.
inline glm::vec3 rgb255(float r, float g, float b)
{
    return glm::vec3(r / 255.0f, g / 255.0f, b / 255.0f);
}

// DisplayMode: 0 wireframe, 1 hidden line, 2 shading, 3 shading with wire.
// BackfaceMode: 0 hidden, 1 model colour, 2 red.
// BoundingMode: 0 none, 1 all models, 2 selected model, 3 each model.
struct DisplaySettings {
    int32_t display_mode = 2;
    int32_t backface_mode = 0;
    uint8_t show_logo = 1;
    uint8_t show_coordinate = 1;
    uint8_t show_origin = 0;
    int32_t gizmo_axis_length = 30; // pixels; the gizmo's viewport spans 2L + 60
    float default_view_radius = 200.0f;
    int32_t origin_axis_length = 20;
    glm::vec3 axis_colour[3] = {rgb255(200, 50, 50), rgb255(30, 150, 30), rgb255(50, 50, 200)};
    int32_t bounding_mode = 2;
    glm::vec3 bounding_colour = rgb255(160, 160, 160);
};

// HeightDirection: 0 X, 1 Y, 2 Z.
struct DimensionSettings {
    uint8_t snap_to_standard_view = 1;
    uint8_t dimension_all = 0;
    uint8_t dimension_selected = 1;
    uint8_t dimension_each = 0;
    uint8_t dimension_fixed = 0;
    uint8_t dimension_enabled = 1;
    int32_t height_direction = 2;
    int32_t dimension_edge_code[3] = {0, 0, 0};
    float dimension_offset = 50.0f;
    std::vector<int32_t> dimension_label_lengths;
};

// DraftAxis: 0 off, 1 X, 2 Y, 3 Z.
struct DraftSettings {
    int32_t draft_axis = 0;
    uint8_t draft_inverse = 0;
    int32_t gradation_width = 90;
    int32_t gradation_height = 350;
    glm::vec3 draft_marker_colour = glm::vec3(0.0f);
};

// SectionPlane: 0 off, 1 XY, 2 YZ, 3 ZX.
struct SectionSettings {
    int32_t section_plane = 0;
    uint8_t section_inverse = 0;
    float section_position = 0.0f; // 0 until a section command places the plane
    float section_drag_step[2] = {0.0f, 0.0f};
    glm::vec3 axis_view_dir[3] = {glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f)};
    glm::vec3 section_line_colour = glm::vec3(1.0f, 30.0f / 255.0f, 30.0f / 255.0f);
    uint8_t show_section_base_lines = 1;
    glm::vec3 section_base_line_colour = rgb255(50, 200, 200);
};

// ---- measurement: the running measurement, its last result and the ring of results ----

// MeasureMode: 0 off, 1 point, 2 two points, 3 two lines, 4 point and plane, 5 radius,
// 6 diameter, 7 angle at a centre, 8 angle of two lines, 9 angle of two planes.
inline constexpr int32_t kMeasureModeCount = 9;
// Entries of `picks`: two lines or two planes of four entries each.
inline constexpr int32_t kMeasurePickEntries = 8;

// The value of `measure_step` at which a mode has all its picks (a point counts 1, a line 2, a
// plane 1); 0 for mode 0 and for anything that is not a mode.
inline int32_t measure_complete_step(int32_t mode)
{
    constexpr int32_t complete[kMeasureModeCount] = {1, 2, 4, 2, 3, 3, 3, 4, 2};
    return mode >= 1 && mode <= kMeasureModeCount ? complete[mode - 1] : 0;
}

struct MeasureState {
    int32_t measure_mode = 0;
    int32_t measure_step = 0;
    // Picked points (x, y, z, 1) in model coordinates; what each mode keeps where is in
    // view/measure_click.h. A plane fills four entries: its three vertices and its normal.
    glm::dvec4 picks[kMeasurePickEntries] = {};
    // The PickKind each entry was taken with (11, 13, 14, 18, or 24 for a point inside a section
    // segment).
    int32_t pick_kind[kMeasurePickEntries] = {};
    double parallel_warn_angle = 0.01; // degrees: a distance of two lines is flagged above it
    double parallel_max_angle = 1.0;   // degrees: lines further from parallel give no distance
    uint8_t not_exactly_parallel = 0;
    // The circle through three points: radius, centre in the circle's plane and the two angles
    // (radians, about X then Y) that turn that plane parallel to z = 0.
    double circle_radius = 0.0;
    glm::dvec2 circle_centre = glm::dvec2(0.0);
    glm::dvec2 circle_rotation = glm::dvec2(0.0);
    // The ends of the common perpendicular of two lines: on the first line, then on the second.
    glm::dvec3 perpendicular_foot[2] = {};
};

// Places in the value arrays of a result: 3D first. The validity flags run in the order of the
// computation instead, XY, YZ, ZX, 3D: the flag of projection i belongs to value place
// kValuePlaceOfProjection[i].
enum MeasureValuePlace : int32_t { place_3d = 0, place_xy = 1, place_yz = 2, place_zx = 3 };
inline constexpr int32_t kMeasureProjectionCount = 4;
inline constexpr int32_t kValuePlaceOfProjection[kMeasureProjectionCount] = {place_xy, place_yz, place_zx, place_3d};
// The other way round: the flag of value place p is flag kProjectionOfValuePlace[p].
inline constexpr int32_t kProjectionOfValuePlace[kMeasureProjectionCount] = {3, 0, 1, 2};

// The values of the last completed measurement; lengths in model units, angles in degrees.
struct MeasureResult {
    glm::dvec3 point = glm::dvec3(0.0);    // mode 1
    double distance = 0.0;                 // modes 2 to 4
    glm::dvec3 delta = glm::dvec3(0.0);    // end minus start
    glm::dvec3 foot = glm::dvec3(0.0);     // mode 4: the point's foot on the plane
    uint8_t circle_valid[4] = {};          // XY, YZ, ZX, 3D
    double radius[4] = {};                 // 3D, XY, YZ, ZX
    double diameter[4] = {};               // 3D, XY, YZ, ZX
    uint8_t angle_valid[4] = {};           // XY, YZ, ZX, 3D
    double angle[4] = {};                  // 3D, XY, YZ, ZX
};

inline constexpr int32_t kMeasureHistorySize = 100;

// The ring of the last 100 results. `index` is the number of the latest, 1 to 100 and wrapping;
// 0 while empty. Entry k - 1 holds result number k: its type (measure_mode - 1), its values
// (mode 1: x, y, z, 0; modes 2 to 4: distance, X, Y, Z; modes 5 to 9: 3D, XY, YZ, ZX with 0
// where invalid) and, for modes 5 to 9 only, the validity of (3D, XY, YZ, ZX).
struct MeasureHistory {
    int32_t index = 0;
    int32_t type[kMeasureHistorySize] = {};
    double value[kMeasureHistorySize][4] = {};
    uint8_t valid[kMeasureHistorySize][4] = {};
};

// The four matrices of one camera; products are taken projection × view × model × model2.
struct CameraMatrices {
    glm::mat4 projection = glm::mat4(1.0f);
    glm::mat4 view = glm::mat4(1.0f);
    glm::mat4 model = glm::mat4(1.0f);
    glm::mat4 model2 = glm::mat4(1.0f);
};

struct NavigationState {
    int32_t number_style = 2;
    int32_t window_width = 0; // client size in device pixels
    int32_t window_height = 0;
    int32_t prev_width = 0;
    int32_t prev_height = 0;
    glm::vec3 eye = glm::vec3(0.0f);
    glm::vec3 centre = glm::vec3(0.0f);
    glm::vec3 gizmo_eye = glm::vec3(0.0f);
    glm::vec3 gizmo_centre = glm::vec3(0.0f);
    float zoom_scale = 1.0f; // model units per pixel
    float view_radius = 1.0f;
    CameraMatrices camera;
    CameraMatrices gizmo_camera;
};

// Mouse press and drag state; drag_button 0 none, 1 left, 2 middle, 3 right.
struct InputState {
    int32_t press_x = 0;
    int32_t press_y = 0;
    uint8_t button_down = 0;
    uint8_t click = 0;
    uint8_t ctrl_drag = 0;
    int32_t drag_button = 0;
    int32_t prev_button = 0;
};
