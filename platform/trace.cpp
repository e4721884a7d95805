/*
 * Writes a UTF-16 trace line to standard error as UTF-8, or a placeholder.
 */
#include "platform/trace.h"

#include "platform/text_codec.h"

#include <cstdio>

void trace_line(std::u16string_view line)
{
    const auto text = utf16_to_utf8(line);
    std::fprintf(stderr, "%s\n", text ? text->c_str() : "(trace line not valid UTF-16)");
}
