#pragma once
// Patterns and files shared by the own-format tests, the seed generator and
// the benchmark.
#include <string>

#include "model/pattern_model.h"

// A chart that sets every field the format stores.
PatternModel EveryFieldChart();
// An embroidery design and a quilting path with all their fields.
PatternModel EveryFieldEmbroidery();
PatternModel EveryFieldQuilt();

// Hand-built file of an older version: a 3 x 2 chart with two colours, one
// record in each list (no beads before they existed) and a tally of the
// heading and one name.
std::string OldChartFile(int version);
