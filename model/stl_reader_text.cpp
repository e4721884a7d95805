#include "model/model_set.h"
bool ModelSet::read_stl_text(int32_t, FILE*) { return false; }
bool ModelSet::read_stl_text_wide(int32_t, FILE*, StlFileKind) { return false; }
