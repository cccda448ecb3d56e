#pragma once
// Reader of Compuquilter files (.cqp and .cmd, the same layout): pen-up and
// pen-down lines, points "X<x> Y<y>" in inches with three decimals and a
// note block between PNOTE and ENOTE.
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Which extension the file came with; each is a sub-format of its own.
enum class CqpVariant : int {
  kCqp = 1,
  kCmd = 2,
};

// Reads MainState().CurrentPatternPath as a quilting path; true when it was
// read (in the scan-only and size-only modes: when a PU or PD line comes).
bool ReadCQPFile(PatternModel& pattern, CqpVariant variant);

// The content readers behind ReadCQPFile, for ReadPatternBytes.
bool ReadCqpContent(PatternModel& pattern, PatternFile& file);
bool ReadCmdContent(PatternModel& pattern, PatternFile& file);
