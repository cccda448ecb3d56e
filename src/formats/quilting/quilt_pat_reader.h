#pragma once
// Reader of ABM AutoPilot quilting patterns (.pat): numbered G-code lines
// in inches with straight moves and circular arcs around a given centre.
// PAT is also the extension of two cross-stitch formats, whose readers the
// loader tries first.
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath as a quilting path; true when it was
// recognised and read (in the scan-only and size-only modes: recognised).
bool ReadQuiltPATFile(PatternModel& pattern);

// The content reader behind ReadQuiltPATFile, for ReadPatternBytes.
bool ReadQuiltPatContent(PatternModel& pattern, PatternFile& file);

// The direction of a vector in radians, 0 <= angle < 2 pi, in single
// precision with pi = 3.1415925; the zero vector points up (pi / 2).
float VectorAngle(float dx, float dy);
