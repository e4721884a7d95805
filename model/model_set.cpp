#include "model/model_set.h"

// Temporary: construction only, so that the library links while the store is being written.
ModelSet::ModelSet() : ui(&null_ui()) {}
ModelSet::~ModelSet() = default;
