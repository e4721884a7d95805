// The form of a trace line.
#include "render/trace_text.h"

#include <gtest/gtest.h>

namespace {

// The enter and leave lines differ only in the arrow; the step number, the name with parentheses
// added and the third text are carried through unchanged.
TEST(TraceLineText, EntryAndExitLinesOfAStep)
{
    const std::u16string body = trace_body(u"5-2", u"ReSize", u"リサイズ時の処理");
    EXPECT_EQ(trace_line_text(TraceArrow::enter, body), u" ↓[5-2]  :  ReSize()   リサイズ時の処理");
    EXPECT_EQ(trace_line_text(TraceArrow::leave, body), u" ↑[5-2]  :  ReSize()   リサイズ時の処理");
}

} // namespace
