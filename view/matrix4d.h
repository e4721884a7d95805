// Products of 4 x 4 double matrices stored as 16 consecutive doubles, four per row.
#pragma once

// out = a x b: out[i][j] = a[i][0] b[0][j] + a[i][1] b[1][j] + a[i][2] b[2][j] + a[i][3] b[3][j].
// out must be a third matrix, never one of the factors.
void multiply_matrix4d(const double* a, const double* b, double* out);
