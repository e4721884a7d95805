/*
 * Checks the geometry helpers behind the measurements against independent oracles: turning two
 * lines so a shared end starts both, deciding whether two lines lie in one plane, finding the
 * common perpendicular of two parallel lines, and projecting a point onto a plane. The line tests
 * build their state with with_lines, which fills entries 0 to 3 as the two picked lines of mode 3,
 * then read the feet, the step and the flag the helper writes back.
 */
#include "view/measure_geometry.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

// Drops the w component so homogeneous picks compare against plain 3D points.
glm::dvec3 xyz(const glm::dvec4& p) { return glm::dvec3(p); }

// Entries 0-1 hold the first line and 2-3 the second, each with w 1, at step 4, where both lines
// of mode 3 are picked.
MeasureState with_lines(glm::dvec3 p0, glm::dvec3 p1, glm::dvec3 p2, glm::dvec3 p3)
{
    MeasureState m;
    m.measure_mode = 3;
    m.measure_step = 4;
    m.picks[0] = glm::dvec4(p0, 1.0);
    m.picks[1] = glm::dvec4(p1, 1.0);
    m.picks[2] = glm::dvec4(p2, 1.0);
    m.picks[3] = glm::dvec4(p3, 1.0);
    return m;
}

TEST(OrderLineEndpoints, LinesSharingAnEndBothStartAtIt)
{
    const glm::dvec3 s(1, 2, 3); // the shared end
    const glm::dvec3 a(4, 0, 0);
    const glm::dvec3 b(0, 5, 0);
    struct Case {
        const char* name;
        glm::dvec3 in[4];
        glm::dvec3 out[4];
    } const cases[] = {
        {"already at both starts", {s, a, s, b}, {s, a, s, b}},
        {"second line ends at the first's start", {s, a, b, s}, {s, a, s, b}},
        {"first line ends at the second's start", {a, s, s, b}, {s, a, s, b}},
        {"both lines end at it", {a, s, b, s}, {s, a, s, b}},
        {"no shared end", {a, b, s, glm::dvec3(9, 9, 9)}, {a, b, s, glm::dvec3(9, 9, 9)}},
    };
    // Only the entries change: with no shared end the picks come back exactly as given.
    for (const Case& c : cases) {
        MeasureState m = with_lines(c.in[0], c.in[1], c.in[2], c.in[3]);
        order_line_endpoints(m);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(xyz(m.picks[i]), c.out[i]) << c.name << " entry " << i;
    }
}

TEST(AreLinesCoplanar, AgreesWithTheScalarTripleProduct)
{
    struct Case {
        const char* name;
        glm::dvec3 a, b, c, d;
    } const cases[] = {
        {"intersecting", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}},
        {"parallel in an oblique plane", {0, 0, 0}, {1, 2, 3}, {1, 1, -1}, {2, 3, 2}},
        {"antiparallel", {0, 0, 0}, {1, 2, 3}, {2, 3, 2}, {1, 1, -1}},
        {"skew", {0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {0, 2, 1}},
        {"nearly skew", {0, 0, 0}, {10, 0, 0}, {0, 5, 3}, {10, 5.1, 3.2}},
        {"collinear", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}},
        {"shared start", {1, 1, 1}, {2, 1, 1}, {1, 1, 1}, {1, 3, 1}},
        {"shared start, same direction", {1, 1, 1}, {2, 1, 1}, {1, 1, 1}, {3, 1, 1}},
        {"shared end", {0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {1, 1, 0}},
        {"first line of zero length", {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {0, 1, 0}},
        {"second line of zero length", {0, 0, 0}, {0, 1, 0}, {2, 2, 2}, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        // Oracle: two lines of non-zero length whose four points span no volume and do not all
        // lie on one line.
        const double volume = glm::dot(c.b - c.a, glm::cross(c.c - c.a, c.d - c.a));
        // Exact zero tests: C and D both on the line through A and B, where the oracle expects
        // false.
        const bool on_one_line = glm::length(glm::cross(c.b - c.a, c.c - c.a)) == 0.0 &&
                                 glm::length(glm::cross(c.b - c.a, c.d - c.a)) == 0.0;
        // A zero-length line is never coplanar here, even though its volume is 0, as in the "first
        // line of zero length" case.
        const bool oracle = c.a != c.b && c.c != c.d && volume == 0.0 && !on_one_line;
        glm::dvec3 n(0.0);
        ASSERT_EQ(are_lines_coplanar(c.a, c.b, c.c, c.d, n), oracle) << c.name;
        // When coplanar, n must be a unit normal of that plane, so it is perpendicular to both
        // line directions.
        if (oracle) {
            EXPECT_NEAR(glm::length(n), 1.0, 1e-12) << c.name;
            EXPECT_NEAR(glm::dot(n, c.b - c.a), 0.0, 1e-12) << c.name;
            EXPECT_NEAR(glm::dot(n, c.d - c.c), 0.0, 1e-12) << c.name;
        }
    }
}

// The distance of two parallel lines: the length of the part of C - A across the lines.
double parallel_distance_oracle(glm::dvec3 a, glm::dvec3 b, glm::dvec3 c)
{
    const glm::dvec3 d = glm::normalize(b - a);
    // Removes the part of C - A along the lines; for A (0, 0, 0), B (1, 2, 3), C (1, 1, -1) that
    // part is 0, so across is (1, 1, -1) and the distance sqrt(3).
    const glm::dvec3 across = (c - a) - glm::dot(c - a, d) * d;
    return glm::length(across);
}

TEST(CheckParallelLines, CommonPerpendicularOfParallelLinesInObliquePlanes)
{
    // The worked case of an oblique plane: the true distance is sqrt(3).
    MeasureState m = with_lines({0, 0, 0}, {1, 2, 3}, {1, 1, -1}, {2, 3, 2});
    ASSERT_TRUE(check_parallel_lines(m));
    EXPECT_NEAR(glm::length(m.perpendicular_foot[1] - m.perpendicular_foot[0]), std::sqrt(3.0), 1e-12);
    EXPECT_EQ(m.not_exactly_parallel, 0);

    // A fixed seed makes the 200 random cases the same on every run.
    std::mt19937 random(13);
    std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
    auto point = [&] { return glm::dvec3(coordinate(random), coordinate(random), coordinate(random)); };
    for (int i = 0; i < 200; ++i) {
        const glm::dvec3 a = point();
        const glm::dvec3 direction = glm::normalize(point());
        // B lies at least 1 from A, so the direction never vanishes.
        const glm::dvec3 b = a + direction * (1.0 + std::fabs(coordinate(random)));
        const glm::dvec3 c = point();
        // Odd cases run the second line backwards, testing antiparallel lines too.
        const double length = (i % 2 ? -1.0 : 1.0) * (1.0 + std::fabs(coordinate(random)));
        const glm::dvec3 d = c + direction * length;
        MeasureState lines = with_lines(a, b, c, d);
        ASSERT_TRUE(check_parallel_lines(lines)) << i;
        const glm::dvec3 f0 = lines.perpendicular_foot[0];
        const glm::dvec3 f1 = lines.perpendicular_foot[1];
        const double oracle = parallel_distance_oracle(a, b, c);
        // The tolerance grows with the distance, as rounding does.
        EXPECT_NEAR(glm::length(f1 - f0), oracle, 1e-9 * (1.0 + oracle)) << i;
        // The feet lie on their lines.
        EXPECT_NEAR(glm::length(glm::cross(f0 - a, direction)), 0.0, 1e-9) << i;
        EXPECT_NEAR(glm::length(glm::cross(f1 - c, direction)), 0.0, 1e-9) << i;
    }
}

TEST(CheckParallelLines, AxisAlignedLinesGiveTheirSeparation)
{
    // Two box edges along Y, 10 apart in x and 20 in z.
    MeasureState m = with_lines({0, 0, 0}, {0, 30, 0}, {10, 5, 20}, {10, 45, 20});
    ASSERT_TRUE(check_parallel_lines(m));
    // 10 in x and 20 in z give sqrt(100 + 400).
    EXPECT_DOUBLE_EQ(glm::length(m.perpendicular_foot[1] - m.perpendicular_foot[0]), std::sqrt(500.0));
    // Placed midway between the midpoints (y 15 and 25).
    EXPECT_DOUBLE_EQ(m.perpendicular_foot[0].y, 20.0);
    EXPECT_DOUBLE_EQ(m.perpendicular_foot[1].y, 20.0);
}

// The thresholds lie between the cases: 0.005 degrees passes unflagged, 0.5 is kept but flagged, 2
// is dropped, and 179.5 and 180 count as antiparallel.
TEST(CheckParallelLines, AngleBetweenTheLinesDecidesAndFlags)
{
    struct Case {
        double degrees;
        bool kept;
        uint8_t flagged;
    } const cases[] = {
        {0.0, true, 0}, {0.005, true, 0}, {0.5, true, 1}, {2.0, false, 0}, {179.5, true, 1}, {180.0, true, 0},
    };
    for (const Case& c : cases) {
        // The first line along X; the second 10 above it in the same plane, turned by the angle.
        const double r = c.degrees * std::numbers::pi / 180.0;
        MeasureState m = with_lines({0, 0, 0}, {40, 0, 0}, {5, 10, 0}, {5 + 40 * std::cos(r), 10 + 40 * std::sin(r), 0});
        // A value that is neither 0 nor 1 shows the helper writes the flag on every kept case.
        m.not_exactly_parallel = 7;
        EXPECT_EQ(check_parallel_lines(m), c.kept) << c.degrees;
        // A dropped pair resets the step to 0, abandoning the measurement.
        EXPECT_EQ(m.measure_step, c.kept ? 4 : 0) << c.degrees;
        if (c.kept) {
            EXPECT_EQ(m.not_exactly_parallel, c.flagged) << c.degrees;
        }
    }
}

TEST(CheckParallelLines, SkewLinesAreDropped)
{
    // The "nearly skew" coplanarity case: dropped, with the step reset.
    MeasureState m = with_lines({0, 0, 0}, {10, 0, 0}, {0, 5, 3}, {10, 5.1, 3.2});
    EXPECT_FALSE(check_parallel_lines(m));
    EXPECT_EQ(m.measure_step, 0);
}

TEST(FootOnPlane, IsTheOrthogonalProjection)
{
    const glm::dvec3 n = glm::normalize(glm::dvec3(1, 2, 2));
    const glm::dvec3 q(3, -1, 4);
    const glm::dvec3 p(10, 20, -5);
    const glm::dvec3 f = foot_on_plane(p, q, n);
    // F lies in the plane through Q, since F - Q has no part along n.
    EXPECT_NEAR(glm::dot(f - q, n), 0.0, 1e-12);
    // P - F is parallel to n, so F is reached from P along the normal.
    EXPECT_NEAR(glm::length(glm::cross(p - f, n)), 0.0, 1e-12);
}

} // namespace
