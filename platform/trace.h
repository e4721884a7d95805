// The trace sink: lines for the developer, written as UTF-8 to standard error. Callers decide
// whether tracing is on (the view's debug switch); this only writes.
#pragma once

#include <string_view>

void trace_line(std::u16string_view line);
