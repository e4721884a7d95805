#include "view/matrix4d.h"

#include <gtest/gtest.h>

namespace {

TEST(MultiplyMatrix4d, RowMajorProduct)
{
    // a is a translation by (1, 2, 3) for row vectors; b scales by 2, 3, 4.
    const double a[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    const double b[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
    double out[16];
    multiply_matrix4d(a, b, out);
    const double expected[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 2, 6, 12, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(out[i], expected[i]) << i;
    }
}

TEST(MultiplyMatrix4d, OrderMatters)
{
    double a[16];
    double b[16];
    for (int i = 0; i < 16; ++i) {
        a[i] = i + 1;
        b[i] = 16 - i;
    }
    double ab[16];
    double ba[16];
    multiply_matrix4d(a, b, ab);
    multiply_matrix4d(b, a, ba);
    // Row 0 of a times column 0 of b: 1*16 + 2*12 + 3*8 + 4*4.
    EXPECT_EQ(ab[0], 80.0);
    // Row 3 of b times column 3 of a: 4*4 + 3*8 + 2*12 + 1*16.
    EXPECT_EQ(ba[15], 80.0);
    EXPECT_NE(ab[1], ba[1]);
}

} // namespace
