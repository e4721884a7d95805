// The decade length of a box: the power of ten that measures the screen directions of the world
// axes, for the dimension layout and for navigation alike.
#pragma once

// The decade length d of a box whose largest edge is b: the power of ten with b / 10 <= d < b for
// b >= 1 (150 gives 100, 10 gives 1), and 0.05 gives 0.1 below 1. Each step by ten is taken in double
// precision and rounded to single. A box without extent, an infinite or a NaN edge gives 1.
float decade_length(float largest_edge);
