/*
 * Builds the text of a trace entry and, only when tracing is on, sends the frame, the arrow line
 * and the frame again to the sink as three separate lines.
 */
#include "render/trace_text.h"

#include "platform/trace.h"

std::u16string trace_body(std::u16string_view step, std::u16string_view name, std::u16string_view description)
{
    std::u16string body;
    // The 16 extra characters cover the fixed text, which is 12 characters.
    body.reserve(step.size() + name.size() + description.size() + 16);
    body += u'[';
    body += step;
    body += u"]  :  ";
    body += name;
    body += u"()   ";
    body += description;
    return body;
}

std::u16string trace_line_text(TraceArrow arrow, std::u16string_view body)
{
    std::u16string line = arrow == TraceArrow::enter ? u" ↓" : u" ↑";
    line += body;
    return line;
}

void write_trace(bool on, TraceArrow arrow, std::u16string_view body, size_t frame_width)
{
    if (!on)
        return;
    const std::u16string frame(frame_width, u'*');
    trace_line(frame);
    trace_line(trace_line_text(arrow, body));
    trace_line(frame);
}
