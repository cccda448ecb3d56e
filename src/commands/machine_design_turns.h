#pragma once
// Quarter turns and mirrors of the loaded machine design, made on the model
// itself (the sewing bar's buttons 21..24): what is drawn, sewn, printed or
// exported afterwards is the turned design; its file is never touched.
#include <cstdint>

struct PatternModel;

// Button 21 turns a quarter left, 22 a quarter right, 23 mirrors left to
// right, 24 top to bottom, inside the design's box. True when the design
// changed; false for a chart, another index, or a box or point that the
// point type could not hold afterwards (then nothing changes at all).
bool TurnMachineDesign(PatternModel& pattern, std::int16_t index);
