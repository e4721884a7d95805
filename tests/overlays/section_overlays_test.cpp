/*
 * Checks the section overlays' reference lines and pick surface. For a section plane (1 XY, 2 YZ,
 * 3 ZX, 0 none) at a position, section_reference_lines writes two axis lines across the model box,
 * each only where the box crosses the axis that line sits on. section_reference_lines_pick writes
 * the same positions, with a colour that codes kind 18 and the line's axis.
 * section_picksurface_vertices turns per-model quads into six-float vertices with zero normals.
 */
#include "overlays/section_overlays.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The colour passed in for the drawn lines; each written line must carry it unchanged.
const glm::vec3 kColour(50 / 255.0f, 200 / 255.0f, 200 / 255.0f);

struct Line {
    glm::vec3 start;
    glm::vec3 end;
    glm::vec3 colour;
};

// Each line is 12 floats, two vertices of position then colour; the colour is read from the start
// vertex only.
Line line_of(const std::array<float, kReferenceLineFloats>& lines, int index)
{
    const float* v = lines.data() + index * 12;
    return Line{glm::vec3(v[0], v[1], v[2]), glm::vec3(v[6], v[7], v[8]), glm::vec3(v[3], v[4], v[5])};
}

// A line that is not written stays all zero in position and colour.
bool is_zero(const Line& line)
{
    return line.start == glm::vec3(0) && line.end == glm::vec3(0) && line.colour == glm::vec3(0);
}

// One expected line: written (with its end points) or left all zero.
struct ExpectedLine {
    bool written;
    glm::vec3 start;
    glm::vec3 end;
};

struct LinesCase {
    const char* name;
    int32_t plane;
    ReferenceBox box;
    ExpectedLine lines[2];
};

TEST(SectionReferenceLines, EachLineSpansTheBoxPlusFivePercentWhereItCrossesAnAxis)
{
    // The plane position becomes the fixed coordinate of both lines: z for XY, x for YZ, y for ZX.
    const float p = 3.0f;
    // A box around the origin, largest size 20: e = 1.
    const ReferenceBox around{{-10, -5, -4}, {10, 5, 6}, 20};
    const ExpectedLine none{false, {}, {}};
    // Lines run out past the box by 5 percent of max_size on each side. For example, in "XY, box
    // missing x 0", max_size 10 gives 0.5, so the x line spans 1.5 to 12.5, while x from 2 to 12
    // leaves out 0, so the y line at x = 0 is not written.
    const LinesCase cases[] = {
        {"XY, box missing y 0", 1, {{-10, 5, -10}, {10, 20, 10}, 20}, {none, {true, {0, 4, p}, {0, 21, p}}}},
        {"XY around the origin", 1, around, {{true, {-11, 0, p}, {11, 0, p}}, {true, {0, -6, p}, {0, 6, p}}}},
        {"XY, box missing x 0", 1, {{2, -5, 0}, {12, 5, 1}, 10}, {{true, {1.5f, 0, p}, {12.5f, 0, p}}, none}},
        {"YZ around the origin", 2, around, {{true, {p, -6, 0}, {p, 6, 0}}, {true, {p, 0, -5}, {p, 0, 7}}}},
        {"YZ, box missing z 0", 2, {{-1, -1, 1}, {1, 1, 3}, 2}, {none, {true, {p, 0, 0.9f}, {p, 0, 3.1f}}}},
        {"YZ, box missing y 0", 2, {{-1, 1, -1}, {1, 3, 1}, 2}, {{true, {p, 0.9f, 0}, {p, 3.1f, 0}}, none}},
        {"ZX around the origin", 3, around, {{true, {0, p, -5}, {0, p, 7}}, {true, {-11, p, 0}, {11, p, 0}}}},
        {"ZX, box missing x 0", 3, {{1, -1, -1}, {3, 1, 1}, 2}, {none, {true, {0.9f, p, 0}, {3.1f, p, 0}}}},
        {"ZX, box missing z 0", 3, {{-1, -1, 1}, {1, 1, 3}, 2}, {{true, {0, p, 0.9f}, {0, p, 3.1f}}, none}},
        {"no plane", 0, around, {none, none}},
    };
    for (const LinesCase& c : cases) {
        const auto lines = section_reference_lines(c.plane, p, c.box, kColour);
        for (int l = 0; l < 2; ++l) {
            const Line line = line_of(lines, l);
            const ExpectedLine& expected = c.lines[l];
            if (!expected.written) {
                EXPECT_TRUE(is_zero(line)) << c.name << ", line " << l + 1;
                continue;
            }
            EXPECT_EQ(line.start, expected.start) << c.name << ", line " << l + 1;
            EXPECT_EQ(line.end, expected.end) << c.name << ", line " << l + 1;
            EXPECT_EQ(line.colour, kColour) << c.name << ", line " << l + 1;
        }
    }
}

TEST(SectionReferenceLines, PickLinesRepeatTheDrawnOnesWithKindEighteenAndTheirAxis)
{
    const ReferenceBox around{{-10, -5, -4}, {10, 5, 6}, 20};
    struct Case {
        int32_t plane;
        float axis1, axis2; // blue of lines 1 and 2, times 255
    } const cases[] = {{1, 0, 1}, {2, 1, 2}, {3, 2, 0}};
    for (const Case& c : cases) {
        const auto pick = section_reference_lines_pick(c.plane, -2.5f, around);
        EXPECT_EQ(line_of(pick, 0).colour, glm::vec3(18 / 255.0f, 0, c.axis1 / 255.0f)) << c.plane;
        EXPECT_EQ(line_of(pick, 1).colour, glm::vec3(18 / 255.0f, 0, c.axis2 / 255.0f)) << c.plane;
    }

    // Vertex for vertex the same positions, boxes crossing the axes or not.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-20.0f, 20.0f);
    for (int trial = 0; trial < 200; ++trial) {
        ReferenceBox box{};
        for (int a = 0; a < 3; ++a) {
            const float u = coordinate(random), v = coordinate(random);
            box.min[a] = std::min(u, v);
            box.max[a] = std::max(u, v);
            // max_size is the box's largest edge, the length the lines' 5 percent margin is taken
            // from.
            box.max_size = std::max(box.max_size, box.max[a] - box.min[a]);
        }
        // The planes cycle through 1, 2 and 3.
        const int32_t plane = 1 + trial % 3;
        const float position = coordinate(random);
        const auto drawn = section_reference_lines(plane, position, box, kColour);
        const auto pick = section_reference_lines_pick(plane, position, box);
        for (int l = 0; l < 2; ++l) {
            EXPECT_EQ(line_of(drawn, l).start, line_of(pick, l).start) << trial;
            EXPECT_EQ(line_of(drawn, l).end, line_of(pick, l).end) << trial;
            // A line must be written in both arrays or left out of both.
            EXPECT_EQ(is_zero(line_of(drawn, l)), is_zero(line_of(pick, l))) << trial;
        }
    }
}

TEST(SectionPickSurface, SixVerticesPerModelWithZeroNormals)
{
    // Three models' quads: models 0 and 2 get a distinct value per float (model 2's float 0 is
    // 201), and model 1 is all zero.
    float quads[3][kPickQuadFloats];
    for (int m = 0; m < 3; ++m)
        for (int f = 0; f < kPickQuadFloats; ++f)
            quads[m][f] = m == 1 ? 0.0f : float(100 * m + f + 1); // model 1 has no section
    const std::vector<float> surface = section_picksurface_vertices(quads);
    // 432 bytes is 108 floats, 3 models by 6 vertices by 6 floats; the all-zero model still gets
    // its six vertices.
    ASSERT_EQ(surface.size() * sizeof(float), 432u);
    for (int m = 0; m < 3; ++m) {
        for (int v = 0; v < 6; ++v) {
            // Vertex v of model m takes quad floats 3v to 3v + 2 as its position.
            const float* vertex = surface.data() + m * kPickSurfaceFloatsPerModel + v * 6;
            EXPECT_EQ(glm::vec3(vertex[0], vertex[1], vertex[2]),
                      glm::vec3(quads[m][3 * v], quads[m][3 * v + 1], quads[m][3 * v + 2]))
                << "model " << m << " vertex " << v;
            EXPECT_EQ(glm::vec3(vertex[3], vertex[4], vertex[5]), glm::vec3(0)) << "model " << m << " vertex " << v;
        }
    }
    // No models give no vertices.
    EXPECT_TRUE(section_picksurface_vertices({}).empty());
}

} // namespace
