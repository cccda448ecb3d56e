#pragma once
// Reader of AutoCAD drawings in the ASCII DXF format (.dxf) as machine
// embroidery: every LINE is a stitch (after a jump when it does not start
// where the last one ended), every POLYLINE and LWPOLYLINE a run of stitches
// that starts with a jump, and every layer a colour.
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath as a machine-embroidery design; true
// when it was read, or when a scan-only read found the version or a
// size-only read the header's size. Layer colours come from the AutoCAD
// colour table of FlossTables(), units from the setting RdUntDXF.
bool ReadDXFFile(PatternModel& pattern);

// The content reader behind ReadDXFFile, for ReadPatternBytes.
bool ReadDxfContent(PatternModel& pattern, PatternFile& file);
