#pragma once
// What a pattern becomes once written as a Pattern Maker 4.07 file and read
// back: the tests compare the dump of the file read back with the dump of
// this projection. Every change it makes is one the format asks for.
#include "model/pattern_model.h"

PatternModel ProjectToPatternMaker407(const PatternModel& original);
