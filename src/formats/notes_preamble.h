#pragma once
// The two lines the writers that export notes put before the pattern's
// notes: the program that wrote the file, and the format the pattern was
// read from. How the lines are joined and cut is each format's own.
#include <string>

#include "model/pattern_model.h"

// «Tolvarenne v1.18.00»: the program's name and version in guillemets.
std::string ProgramVersionText();

// The first line: the program and its version.
std::string NotesPreambleProductLine();
// The first line in the form of the Pattern Maker export.
std::string NotesPreambleMakerProductLine();
// The second line: the source format of the pattern (its SourceFormatText).
std::string NotesPreambleSourceLine(const PatternModel& pattern);
