// Large first writes of memory spread over several threads. Memory that a process touches for the
// first time costs a page fault per page; on a large array the faults, not the copying, take most
// of the time, and threads take them side by side. The bytes written are the same as with one
// memcpy.
#pragma once

#include <cstddef>

// Copies byte_count bytes from source to destination (which must not overlap); large copies are
// split between threads, small ones are one memcpy.
void copy_in_parallel(void* destination, const void* source, size_t byte_count);

// Asks for huge pages under [begin, begin + byte_count) before its first write: a large range then
// takes a few hundred page faults instead of tens of thousands. Only a hint; nothing depends on it.
void advise_huge_pages(void* begin, size_t byte_count);

// Asks for huge pages under [begin, begin + byte_count) and has the pages of that range made
// present, several threads at a time, without changing their contents. Only a hint: where the
// system cannot do it, nothing happens and the pages come on first use as usual.
void prepare_pages_in_parallel(void* begin, size_t byte_count);
