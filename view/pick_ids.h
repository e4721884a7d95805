// The colour ids the picking passes draw into the select image and how a pixel read back turns
// into a kind, a model and a facet. The file pass writes (kind, model / 256, model mod 256);
// facet pass A writes bits 31-24, 23-16 and 15-8 of the facet index; facet pass B writes bits
// 7-0 in red, 255 in green where the facet was drawn from behind, and a box edge's id in red.
// The select image is cleared to white, so 255 in every channel means that nothing was drawn.
#pragma once

#include <cstdint>

// The kind code of the file pass's red channel. 24 is never drawn: it marks a measurement point
// taken inside a section segment.
enum PickKind : int32_t {
    pick_facet = 11,
    pick_box_edge = 13,
    pick_section_segment = 14,
    pick_reference_line = 18,
    pick_section_point = 24,
};

// One pixel of the select image as read back: red, green and blue, each 0 to 255.
struct PickPixel {
    int32_t red = 255;
    int32_t green = 255;
    int32_t blue = 255;

    bool operator==(const PickPixel&) const = default;
};

// A pixel's offset from the release point of a click, x to the right and y downwards.
struct PickOffset {
    int32_t dx;
    int32_t dy;
};

// The facet index of a pixel white in both facet passes: nothing drawn there.
inline constexpr int32_t kNoFacet = -1;
// Box edge ids run 0 to 11: X edges 0-3, Y edges 4-7, Z edges 8-11.
inline constexpr int32_t kBoxEdgeCount = 12;
// Section reference lines carry the axis they run along, 0 X, 1 Y, 2 Z, in place of a model.
inline constexpr int32_t kReferenceAxisCount = 3;

// ---- encoding: what the picking passes write ----

// A channel value c from 0 to 255 is written as c / 255, so that the select image (UNORM) stores
// the byte c exactly.
inline float pick_channel(int32_t byte)
{
    return static_cast<float>(byte & 255) / 255.0f;
}

// The file pass's colour: (kind, model / 256, model mod 256), the model index in 16 bits.
inline PickPixel pick_file_bytes(int32_t kind, int32_t model)
{
    return PickPixel{kind & 255, (model >> 8) & 255, model & 255};
}

// Facet pass A's colour: bits 31-24, 23-16 and 15-8 of the facet index.
inline PickPixel pick_facet_a_bytes(uint32_t facet)
{
    return PickPixel{static_cast<int32_t>((facet >> 24) & 255), static_cast<int32_t>((facet >> 16) & 255),
                     static_cast<int32_t>((facet >> 8) & 255)};
}

// Facet pass B's colour: bits 7-0 of the facet index in red; green 255 where the facet was drawn
// from behind.
inline PickPixel pick_facet_b_bytes(uint32_t facet, bool from_behind)
{
    return PickPixel{static_cast<int32_t>(facet & 255), from_behind ? 255 : 0, 0};
}

// ---- decoding: what a pixel read back means ----

// The model index of a file-pass pixel (for a reference line: its axis).
inline int32_t pick_model_index(const PickPixel& file_pixel)
{
    return file_pixel.green * 256 + file_pixel.blue;
}

// The facet index from the pixel of pass A and the pixel of pass B at the same place, as a
// 32-bit value; kNoFacet (all ones) where neither pass drew. For a box edge it is the edge id.
inline int32_t pick_facet_index(const PickPixel& pass_a, const PickPixel& pass_b)
{
    const uint32_t bits = (static_cast<uint32_t>(pass_a.red & 255) << 24) |
                          (static_cast<uint32_t>(pass_a.green & 255) << 16) |
                          (static_cast<uint32_t>(pass_a.blue & 255) << 8) | static_cast<uint32_t>(pass_b.red & 255);
    return static_cast<int32_t>(bits);
}

// Pass B marks facets drawn by the back-face instance with green 255.
inline bool pick_seen_from_behind(const PickPixel& pass_b)
{
    return pass_b.green == 255;
}

// Whether a file-pass pixel names something in the scene: a facet, box edge or section segment
// of a loaded model, or a reference line along one of the three axes.
inline bool is_pick_target(const PickPixel& file_pixel, int32_t model_count)
{
    const int32_t id = pick_model_index(file_pixel);
    switch (file_pixel.red) {
    case pick_facet:
    case pick_box_edge:
    case pick_section_segment:
        return id >= 0 && id < model_count;
    case pick_reference_line:
        return id >= 0 && id < kReferenceAxisCount;
    default:
        return false;
    }
}
