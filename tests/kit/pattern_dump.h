#pragma once
// A canonical text dump of a whole pattern model, one fact per line, stable
// across runs so that golden files can be compared line by line. Derived
// display colours are left out: they are never part of a file.
#include <string>

#include "model/pattern_model.h"

std::string DumpPattern(const PatternModel& pattern);
