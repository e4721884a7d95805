# Writes a SPIR-V binary as a C++ array of 32-bit words, so that no shader file is read at run time.
# Run as: cmake -DINPUT=<file.spv> -DOUTPUT=<file.cpp> -DNAME=<label> -DSOURCE=<glsl file> -P embed_spirv.cmake
# Defines `const uint32_t spirv_<label>[]` and `const size_t spirv_<label>_size_bytes`.
# SPIR-V is a stream of little-endian words; the build host is little-endian as well.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR remainder "${hex_length} % 8")
if(hex_length EQUAL 0 OR NOT remainder EQUAL 0)
  message(FATAL_ERROR "${INPUT} is not a whole number of 32-bit words")
endif()
# Each group of four bytes b0 b1 b2 b3 becomes the word 0xb3b2b1b0; eight words a line.
string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\3\\2\\1, " words "${hex}")
string(REPEAT "0x[0-9a-f]+, " 8 eight_words)
string(REGEX REPLACE "(${eight_words})" "\\1\n    " words "${words}")
file(WRITE ${OUTPUT}
"// Generated at build time from ${SOURCE} by embed_spirv.cmake.
#include <cstddef>
#include <cstdint>

extern const uint32_t spirv_${NAME}[];
extern const size_t spirv_${NAME}_size_bytes;

alignas(4) const uint32_t spirv_${NAME}[] = {
    ${words}
};
const size_t spirv_${NAME}_size_bytes = sizeof(spirv_${NAME});
")
