#pragma once
// Readers of Velmorin motifs (.mcx), alphabets (.acx) and motif libraries
// (.mlx). A library lists its motifs as members, each read by the motif
// reader inside the member's bounds.
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Each reads MainState().CurrentPatternPath (the motif reader also the
// model's member of it); true when the file was recognised and, for motifs
// and alphabets, read. Files older than version 1.09 are recognised with
// nothing read (a library then lists no members).
bool ReadVelmorinMotif(PatternModel& pattern);
bool ReadVelmorinAlphabet(PatternModel& pattern);
bool ReadVelmorinLibrary(PatternModel& pattern);

// The content readers behind them, for ReadPatternBytes.
bool ReadVelmorinMotifContent(PatternModel& pattern, PatternFile& file);
bool ReadVelmorinAlphabetContent(PatternModel& pattern, PatternFile& file);
bool ReadVelmorinLibraryContent(PatternModel& pattern, PatternFile& file);

// Member lengths of a library: each up to the next member's start when the
// directory is in file order, else up to the next higher start; the last
// (the highest) to the end of the file.
void ComputeVelmorinMemberLengths(PatternModel& pattern, std::int64_t file_length);
