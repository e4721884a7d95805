// Closed triangle meshes of solids of revolution. Pure.
//
// A profile is a closed polygon in the (r, h) half-plane, r the distance from the axis (> 0 all
// round, so the solid has a through-hole) and h the position along it, listed counter-clockwise
// (r to the right, h upwards). Revolving it gives a watertight solid whose facets are wound
// counter-clockwise seen from outside.
#pragma once

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct ProfilePoint {
    double r;
    double h;
};

// A corner of a profile and the radius of the round that replaces it (0 keeps it sharp).
struct ProfileCorner {
    double r;
    double h;
    double round;
};

// A facet as an STL file holds it: unit normal, then three vertices counter-clockwise from outside.
struct Facet {
    glm::vec3 normal;
    std::array<glm::vec3, 3> vertex;
};

enum class RevolutionAxis { x, y, z };

// The profile with each corner replaced by a circular arc of its round radius, tangent to both
// edges, in arc_segments straight pieces. Rounds must fit their edges (the caller's designs do).
std::vector<ProfilePoint> rounded_profile(std::span<const ProfileCorner> corners, int32_t arc_segments);

// Revolves a counter-clockwise profile in segments steps about the axis through centre: every
// profile edge and angular step give two facets. The point at angle a of profile point (r, h) is
// centre + h along the axis + r (cos a, sin a) in the plane of the two following axes (y, z for X;
// z, x for Y; x, y for Z).
std::vector<Facet> revolve_profile(std::span<const ProfilePoint> profile, int32_t segments, RevolutionAxis axis,
                                   glm::dvec3 centre);

// Signed area of a profile, positive when counter-clockwise, and the volume of the exact solid it
// sweeps (Pappus: area times the path of its centroid).
double profile_area(std::span<const ProfilePoint> profile);
double swept_volume(std::span<const ProfilePoint> profile);
