// The three sample models that lie beside the program and load on its first run. Pure.
#pragma once

#include "tools/sample_models/revolved_solid.h"

#include <cstdint>
#include <vector>

inline constexpr int32_t kSampleModelCount = 3;

struct SampleModel {
    const char* file_name;                // the name the program looks for beside itself
    const char* description;              // written into the file header
    std::vector<ProfileCorner> corners;   // counter-clockwise profile before rounding
    int32_t arc_segments;                 // straight pieces per rounded corner
    int32_t segments;                     // steps around the axis
    RevolutionAxis axis;
    glm::dvec3 centre;
};

// Model 0, 1 or 2: a flanged bushing about Z with a drafted hub, a V-belt pulley about X with a
// drafted groove, a waisted spool about Y with a drafted bore. They stand side by side on z = 0.
SampleModel sample_model(int32_t index);

// The model's profile with its rounds.
std::vector<ProfilePoint> sample_profile(const SampleModel& model);

// The model's facets.
std::vector<Facet> sample_facets(const SampleModel& model);
