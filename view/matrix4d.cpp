/*
 * Multiplies row-major 4 x 4 double matrices, writing each of the 16 entries as one row-by-column
 * dot product.
 */
#include "view/matrix4d.h"

void multiply_matrix4d(const double* a, const double* b, double* out)
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            out[i * 4 + j] = a[i * 4 + 0] * b[0 * 4 + j] + a[i * 4 + 1] * b[1 * 4 + j] + a[i * 4 + 2] * b[2 * 4 + j] +
                             a[i * 4 + 3] * b[3 * 4 + j];
        }
    }
}
