#include "view/standard_views.h"

#include "view/matrix4d.h"

#include <glm/vec4.hpp>

#include <cmath>

namespace {

// A unit screen direction must lie beyond this in one component; strict comparisons.
constexpr double kAligned = 0.98;
// An axis is end-on when its screen vector is shorter than this share of the three together.
constexpr double kEndOn = 0.04;
// Pi as single precision holds it; the rest of the angle conversion is in double.
constexpr double kSinglePi = 3.1415927410125732;

// One test of a rule: component `component` (0 x, 1 y) of the unit direction of axis `axis` lies
// beyond +t (sign 1) or below -t (sign -1).
struct Test {
    int axis;
    int component;
    int sign;
};

struct Rule {
    Test first;
    Test second;
    ViewAngles angles;
};

constexpr int X = 0;
constexpr int Y = 1;
constexpr int Z = 2;
constexpr int kx = 0;
constexpr int ky = 1;

// Eight rules per end-on axis, in the order they are tried.
constexpr Rule kRules[3][8] = {
    {
        // X end-on: the directions of Y and Z decide.
        {{Y, ky, 1}, {Z, kx, -1}, {0, -90, 180}},
        {{Y, kx, -1}, {Z, ky, -1}, {270, 0, 90}},
        {{Y, ky, -1}, {Z, kx, 1}, {0, 90, 0}},
        {{Y, kx, 1}, {Z, ky, 1}, {90, 0, 270}},
        {{Y, ky, 1}, {Z, kx, 1}, {180, 90, 0}},
        {{Y, kx, -1}, {Z, ky, 1}, {90, 0, 90}},
        {{Y, ky, -1}, {Z, kx, -1}, {0, 270, 0}},
        {{Y, kx, 1}, {Z, ky, -1}, {270, 0, 270}},
    },
    {
        // Y end-on: the directions of Z and X decide.
        {{Z, ky, 1}, {X, kx, 1}, {90, 0, 0}},
        {{Z, kx, -1}, {X, ky, 1}, {90, 270, 0}},
        {{Z, ky, -1}, {X, kx, -1}, {270, 0, 180}},
        {{Z, kx, 1}, {X, ky, -1}, {90, 90, 0}},
        {{Z, ky, -1}, {X, kx, 1}, {270, 0, 0}},
        {{Z, kx, 1}, {X, ky, 1}, {270, 90, 0}},
        {{Z, ky, 1}, {X, kx, -1}, {90, 0, 180}},
        {{Z, kx, -1}, {X, ky, -1}, {270, 270, 0}},
    },
    {
        // Z end-on: the directions of X and Y decide.
        {{X, kx, 1}, {Y, ky, 1}, {180, 0, 0}},
        {{X, ky, 1}, {Y, kx, -1}, {180, 0, 90}},
        {{X, kx, -1}, {Y, ky, -1}, {180, 0, 180}},
        {{X, ky, -1}, {Y, kx, 1}, {180, 0, 270}},
        {{X, kx, -1}, {Y, ky, 1}, {180, 180, 0}},
        {{X, ky, -1}, {Y, kx, -1}, {180, 180, 270}},
        {{X, kx, 1}, {Y, ky, -1}, {180, 180, 180}},
        {{X, ky, 1}, {Y, kx, 1}, {180, 180, 90}},
    },
};

bool holds(const Test& test, const std::array<std::array<double, 2>, 3>& units)
{
    const double value = units[test.axis][test.component];
    return test.sign > 0 ? value > kAligned : value < -kAligned;
}

// A 4 x 4 matrix of doubles in the memory order of glm (column by column).
using Matrix4d = std::array<double, 16>;

Matrix4d to_doubles(const glm::mat4& m)
{
    Matrix4d d{};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            d[c * 4 + r] = m[c][r];
        }
    }
    return d;
}

glm::mat4 to_floats(const Matrix4d& d)
{
    glm::mat4 m(1.0f);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            m[c][r] = static_cast<float>(d[c * 4 + r]);
        }
    }
    return m;
}

// T(P) x R x T(-P) about axis `axis` by theta radians, in double precision.
Matrix4d turn_about_pivot_d(int axis, double theta, double view_radius)
{
    const double s = std::sin(theta);
    const double c = std::cos(theta);
    // Columns of the rotation.
    double r[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    if (axis == X) {
        r[1][1] = c, r[1][2] = s, r[2][1] = -s, r[2][2] = c;
    } else if (axis == Y) {
        r[0][0] = c, r[0][2] = -s, r[2][0] = s, r[2][2] = c;
    } else {
        r[0][0] = c, r[0][1] = s, r[1][0] = -s, r[1][1] = c;
    }
    const double depth = 3.0 * view_radius;
    Matrix4d m{};
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) {
            m[col * 4 + row] = r[col][row];
        }
    }
    m[12] = r[2][0] * depth;
    m[13] = r[2][1] * depth;
    m[14] = r[2][2] * depth - depth;
    m[15] = 1.0;
    return m;
}

} // namespace

const std::array<ViewAngles, 24>& standard_view_table()
{
    static const std::array<ViewAngles, 24> table = [] {
        std::array<ViewAngles, 24> angles{};
        for (int g = 0; g < 3; ++g) {
            for (int i = 0; i < 8; ++i) {
                angles[g * 8 + i] = kRules[g][i].angles;
            }
        }
        return angles;
    }();
    return table;
}

std::optional<ViewAngles> standard_view_near(const std::array<glm::vec2, 3>& axis_vectors)
{
    std::array<double, 3> lengths{};
    for (int k = 0; k < 3; ++k) {
        const glm::vec2 v = axis_vectors[k];
        lengths[k] = static_cast<double>(std::sqrt(v.x * v.x + v.y * v.y));
    }
    const double sum = lengths[Y] + lengths[X] + lengths[Z];
    std::array<std::array<double, 2>, 3> units{};
    for (int k = 0; k < 3; ++k) {
        units[k] = {static_cast<double>(axis_vectors[k].x) / lengths[k],
                    static_cast<double>(axis_vectors[k].y) / lengths[k]};
    }
    for (int g = 0; g < 3; ++g) {
        if (!(lengths[g] / sum < kEndOn)) {
            continue;
        }
        for (const Rule& rule : kRules[g]) {
            if (holds(rule.first, units) && holds(rule.second, units)) {
                return rule.angles;
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

glm::mat4 oriented_view(const glm::mat4& view, float view_radius, const ViewAngles& angles)
{
    const glm::vec4 target = view * glm::vec4(0.0f, 0.0f, -3.0f * view_radius, 1.0f);
    glm::mat4 oriented(1.0f);
    const double turn[3] = {angles.x, angles.y, angles.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (turn[axis] == 0.0) {
            continue;
        }
        const double theta = turn[axis] * kSinglePi / 180.0;
        const Matrix4d factor = turn_about_pivot_d(axis, theta, static_cast<double>(view_radius));
        const Matrix4d current = to_doubles(oriented);
        Matrix4d product{};
        // Memory order is glm's (by column), so the row-major product of factor and current is
        // current x factor.
        multiply_matrix4d(factor.data(), current.data(), product.data());
        oriented = to_floats(product);
    }
    oriented[3].x += target.x;
    oriented[3].y += target.y;
    return oriented;
}
