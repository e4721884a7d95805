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
