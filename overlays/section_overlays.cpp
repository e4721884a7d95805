/*
 * Builds the section plane's extra geometry. reference_lines computes the two reference lines once
 * for the display pass and once for the pick pass. The two differ only in the colour callback, so
 * their positions match vertex for vertex. section_picksurface_vertices widens each stored quad's
 * vertices with a zero normal.
 */
#include "overlays/section_overlays.h"

#include "view/pick_ids.h"

namespace {

// Values are vec3 component indices, so box.min[axis] and start[axis] pick x, y or z.
enum Axis : int32_t { axis_x = 0, axis_y = 1, axis_z = 2 };

// One reference line: the axis it runs along, the in-plane axis whose zero it lies on.
struct LineRule {
    Axis along;
    Axis at_zero_of;
};

// Lines 1 and 2 of planes 1 (XY), 2 (YZ) and 3 (ZX).
constexpr LineRule kLines[3][2] = {
    {{axis_x, axis_y}, {axis_y, axis_x}},
    {{axis_y, axis_z}, {axis_z, axis_y}},
    {{axis_z, axis_x}, {axis_x, axis_z}},
};

// The plane's normal axis, on which its position lies.
constexpr Axis kNormalAxis[3] = {axis_z, axis_x, axis_y};

// colour_of maps the axis a line runs along to its vertex colour.
template <typename ColourOf>
std::array<float, kReferenceLineFloats> reference_lines(int32_t plane, float position, const ReferenceBox& box,
                                                        ColourOf colour_of)
{
    std::array<float, kReferenceLineFloats> lines{};
    // A plane number outside 1 to 3 returns all 24 zeros.
    if (plane < 1 || plane > 3) {
        return lines;
    }
    // With max_size 200, e is 10, so a line runs from min - 10 to max + 10 along its axis.
    const float e = static_cast<float>(0.05 * box.max_size);
    for (int line = 0; line < 2; ++line) {
        const LineRule rule = kLines[plane - 1][line];
        // A skipped line keeps its 12 zero floats.
        if (!(box.min[rule.at_zero_of] <= 0.0f && 0.0f <= box.max[rule.at_zero_of])) {
            continue;
        }
        // Starting from the origin keeps the at_zero_of coordinate at 0, and only the normal axis
        // takes position.
        glm::vec3 start(0.0f);
        start[kNormalAxis[plane - 1]] = position;
        glm::vec3 end = start;
        start[rule.along] = box.min[rule.along] - e;
        end[rule.along] = box.max[rule.along] + e;
        const glm::vec3 colour = colour_of(rule.along);
        float* v = lines.data() + line * 12;
        for (const glm::vec3& p : {start, end}) {
            *v++ = p.x;
            *v++ = p.y;
            *v++ = p.z;
            *v++ = colour.r;
            *v++ = colour.g;
            *v++ = colour.b;
        }
    }
    return lines;
}

} // namespace

std::array<float, kReferenceLineFloats> section_reference_lines(int32_t plane, float position, const ReferenceBox& box,
                                                                const glm::vec3& colour)
{
    return reference_lines(plane, position, box, [&](Axis) { return colour; });
}

std::array<float, kReferenceLineFloats> section_reference_lines_pick(int32_t plane, float position,
                                                                     const ReferenceBox& box)
{
    return reference_lines(plane, position, box, [](Axis along) {
        // The pick id and the axis give the pixel bytes, and pick_channel turns each byte into a
        // colour component.
        const PickPixel bytes = pick_file_bytes(pick_reference_line, static_cast<int32_t>(along));
        return glm::vec3(pick_channel(bytes.red), pick_channel(bytes.green), pick_channel(bytes.blue));
    });
}

std::vector<float> section_picksurface_vertices(std::span<const float[kPickQuadFloats]> quads)
{
    std::vector<float> vertices;
    vertices.reserve(quads.size() * kPickSurfaceFloatsPerModel);
    for (const auto& quad : quads) {
        for (int v = 0; v < 6; ++v) {
            // Vertex v of the quad is quad[3v] to quad[3v + 2].
            vertices.insert(vertices.end(), {quad[3 * v], quad[3 * v + 1], quad[3 * v + 2], 0.0f, 0.0f, 0.0f});
        }
    }
    return vertices;
}
