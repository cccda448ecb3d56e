#pragma once
// Reads Cross Stitch Pro files (.xsm, .xsp, .xsu) of versions 1.32 and
// 1.33: the 219 DMC threads, full, half, three-quarter and quarter stitches,
// back stitches, French knots, beads and the notes. The zipped package
// files of the same extensions are recognised, not read.
#include "formats/pattern_file.h"

// True when the file is a package ("PK" or "XSPPLAT" at its start); reads
// nothing else and never fails. In scan-only mode the version becomes "?".
bool IsXSProPlatinumPackage(PatternModel& pattern);
bool IsXSProPlatinumPackageContent(PatternModel& pattern, PatternFile& file);

// The reader of the extensions XSM, XSP and XSU (after the package test).
// In scan-only and size-only mode the result is whether the version is
// supported; a file of another version with the mark 0 is read in full.
bool ReadXSProFile(PatternModel& pattern);
bool ReadXSProContent(PatternModel& pattern, PatternFile& file);
