/*
 * Checks that counts of 1,000 and more get commas between groups of three digits, that values
 * under 1,000 and negative values, INT_MIN included, stay plain digits, and that the facet count
 * text ends in " facets".
 */
#include "model/count_text.h"

#include <gtest/gtest.h>

#include <climits>

TEST(CountText, GroupsDigitsByThreeAndLeavesSmallAndNegativeValuesPlain)
{
    const struct {
        int32_t value;
        std::u16string text;
    } cases[] = {
        {0, u"0"},
        {999, u"999"},
        {1000, u"1,000"},
        {1001, u"1,001"},
        {100001, u"100,001"},
        {1000000, u"1,000,000"},
        {1000005, u"1,000,005"},
        {INT_MAX, u"2,147,483,647"},
        {-1234, u"-1234"},
        {INT_MIN, u"-2147483648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_count_with_commas(c.value), c.text) << c.value;
    EXPECT_EQ(facet_count_text(1234567), u"1,234,567 facets");
}
