// The draft scale: a draft angle d in degrees to a colour. A is the lower limit, B the zero point
// and C the upper limit, in whole degrees; each half of the scale is eight ramp bands. Positive
// draft runs from red at B through yellow, green and cyan to blue at C; negative draft in muted
// tones to slate blue at A. Every comparison is ordered, so a d that is not a number is black.

// Colour at the lower edge of each band and its change across the band, bands 0..7 from the zero
// point upwards (U0..U7) and from the lower limit upwards (L0..L7).
const vec3 kUpperBandStart[8] = vec3[8](
    vec3(1.0, 0.0, 0.0), vec3(0.95, 0.65, 0.0), vec3(1.0, 1.0, 0.0), vec3(0.7, 0.95, 0.0),
    vec3(0.0, 1.0, 0.0), vec3(0.1, 0.95, 0.6), vec3(0.0, 1.0, 1.0), vec3(0.0, 0.65, 0.95));
const vec3 kUpperBandSlope[8] = vec3[8](
    vec3(-0.05, 0.65, 0.0), vec3(0.05, 0.35, 0.0), vec3(-0.3, -0.05, 0.0), vec3(-0.7, 0.05, 0.0),
    vec3(0.1, -0.05, 0.6), vec3(-0.1, 0.05, 0.4), vec3(0.0, -0.35, -0.05), vec3(0.0, -0.65, 0.05));
const vec3 kLowerBandStart[8] = vec3[8](
    vec3(0.3, 0.3, 0.7), vec3(0.3, 0.45, 0.68), vec3(0.3, 0.7, 0.7), vec3(0.35, 0.68, 0.42),
    vec3(0.3, 0.7, 0.3), vec3(0.57, 0.68, 0.3), vec3(0.7, 0.7, 0.3), vec3(0.68, 0.55, 0.3));
const vec3 kLowerBandSlope[8] = vec3[8](
    vec3(0.0, 0.15, -0.02), vec3(0.0, 0.25, 0.02), vec3(0.05, -0.02, -0.28), vec3(-0.05, 0.02, -0.12),
    vec3(0.27, -0.02, 0.0), vec3(0.13, 0.02, 0.0), vec3(-0.02, -0.15, 0.0), vec3(0.02, -0.25, 0.0));

// Edge k (0..8) of a half scale running from `low` to `high`: low + (high - low) * k / 8, formed
// from the integers in that order.
float draft_band_edge(int low, int high, int k) {
    return float(low) + (float(high - low) * float(k)) / 8.0;
}

// start + (slope * (d - edge)) / width per component; a zero slope keeps the start exactly.
vec3 draft_ramp(vec3 start, vec3 slope, float d, float edge, float width) {
    return start + (slope * (d - edge)) / width;
}

vec3 draft_scale_colour(float d, int A, int B, int C) {
    float su = float(C - B) / 8.0;
    float sl = float(B - A) / 8.0;
    if (d >= float(C)) {
        return vec3(0.0, 0.0, 1.0);
    }
    if (d <= float(A)) {
        return vec3(0.3, 0.3, 0.7);
    }
    // Upper bands, top down: U7 stops strictly below C, U0 includes B itself.
    for (int k = 7; k >= 0; --k) {
        float lower = draft_band_edge(B, C, k);
        bool above_lower = k == 0 ? d >= lower : d > lower;
        bool below_upper = k == 7 ? d < float(C) : d <= draft_band_edge(B, C, k + 1);
        if (above_lower && below_upper) {
            return draft_ramp(kUpperBandStart[k], kUpperBandSlope[k], d, lower, su);
        }
    }
    // Lower bands, top down: L7 stops strictly below B, L0 strictly above A.
    for (int k = 7; k >= 0; --k) {
        float lower = draft_band_edge(A, B, k);
        bool below_upper = k == 7 ? d < float(B) : d <= draft_band_edge(A, B, k + 1);
        if (d > lower && below_upper) {
            return draft_ramp(kLowerBandStart[k], kLowerBandSlope[k], d, lower, sl);
        }
    }
    return vec3(0.0, 0.0, 0.0);
}

// Draft angles nearer 0 than this, in degrees, count as 0: a wall along the direction is pure red.
const float DRAFT_ZERO = 0.01;

// The colour of a facet's draft angle d: d snapped to 0 within DRAFT_ZERO (strictly), then scaled.
vec3 draft_colour(float d, int A, int B, int C) {
    if (abs(d) < DRAFT_ZERO) {
        d = 0.0;
    }
    return draft_scale_colour(d, A, B, C);
}
