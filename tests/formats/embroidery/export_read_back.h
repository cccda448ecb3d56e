#pragma once
// What the embroidery export tests share: reading a written DST back with
// our reader and holding the result against the design that was written.
#include <gtest/gtest.h>

#include <string>

#include "model/pattern_model.h"

// Reads the DST bytes with no companions beside them.
PatternModel ReadDstBytes(const std::string& bytes);
// Reads the DST file with its companions.
PatternModel ReadDstFileBack(const std::string& path);

// The records of `read` are those of `written` in order, less the first
// (the reader drops the start at the origin) and any on the spot of the one
// before: the same kind (stitch or jump; locks are stitches, trim markers
// jumps), the same thread block and the same position in 0.1 mm after one
// translation. Extra jump or stitch records on the way to a record (split
// steps) lie between the record before and the record, within `tolerance`
// units of 0.05 mm.
::testing::AssertionResult SameRecords(const PatternModel& written, const PatternModel& read, int tolerance = 2);
