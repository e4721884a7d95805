// Trace lines of the renderer: on entry a function writes a frame of asterisks, its line with a
// down arrow and the frame again; on exit the same with an up arrow. Written only while the
// view's debug switch is on, through the platform's trace sink.
#pragma once

#include <string>
#include <string_view>

// Width of the asterisk frame; the fixed-resources step uses the short one.
inline constexpr size_t kTraceFrameWidth = 192;
inline constexpr size_t kTraceShortFrameWidth = 81;

enum class TraceArrow { enter, leave };

// The usual body: "[step]  :  name()   description".
std::u16string trace_body(std::u16string_view step, std::u16string_view name, std::u16string_view description);

// One trace line: a blank, the arrow, then the body.
std::u16string trace_line_text(TraceArrow arrow, std::u16string_view body);

// Writes frame, line and frame when on.
void write_trace(bool on, TraceArrow arrow, std::u16string_view body, size_t frame_width = kTraceFrameWidth);
