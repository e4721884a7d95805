// Checks shared by the model store tests.
#pragma once

#include "model/model_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>

// The store's invariants after a successful load, a refused one or a clear.
inline void expect_store_invariants(const ModelSet& store)
{
    int64_t total = 0;
    for (int32_t i = 0; i < kMaxModels; ++i) {
        EXPECT_EQ(store.model_in_use[i], i < store.model_count ? 1 : 0) << "model " << i;
        if (i < store.model_count)
            total += store.model_facet_count[i];
    }
    EXPECT_EQ(total, store.total_facet_count);
    EXPECT_EQ(store.vertices.size(), 18u * total);
    EXPECT_EQ(store.pick_colour_a.size(), 9u * total);
    EXPECT_EQ(store.pick_colour_b.size(), 9u * total);
    EXPECT_EQ(store.section_pick_colour_a.size(), 6u * total);
    EXPECT_EQ(store.section_pick_colour_b.size(), 6u * total);
    EXPECT_GE(store.selected_model, -1);
    EXPECT_LT(store.selected_model, store.model_count);
}

// Bitwise equality of float runs (NaN payloads and signed zeros included).
inline bool same_floats(std::span<const float> a, std::span<const float> b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

// Facets among `count` from facet position `first` whose pick colours are not those of their ids
// within their model (0 for the first): colour A = bytes 3, 2, 1 of the id over 255, colour B =
// byte 0 over 255, 0, 0; three times in the facet arrays, twice in the section arrays.
inline size_t wrong_pick_colours(const ModelSet& store, size_t first, size_t count)
{
    size_t wrong = 0;
    for (size_t id = 0; id < count; ++id) {
        const size_t p = first + id;
        const float a[3] = {static_cast<float>((id >> 24) & 0xFF) / 255.0f, static_cast<float>((id >> 16) & 0xFF) / 255.0f,
                            static_cast<float>((id >> 8) & 0xFF) / 255.0f};
        const float b[3] = {static_cast<float>(id & 0xFF) / 255.0f, 0.0f, 0.0f};
        bool same = true;
        for (int k = 0; k < 9; ++k)
            same = same && store.pick_colour_a[9 * p + k] == a[k % 3] && store.pick_colour_b[9 * p + k] == b[k % 3];
        for (int k = 0; k < 6; ++k)
            same = same && store.section_pick_colour_a[6 * p + k] == a[k % 3] &&
                   store.section_pick_colour_b[6 * p + k] == b[k % 3];
        wrong += same ? 0 : 1;
    }
    return wrong;
}
