#pragma once
// What the PCStitch writer tests share: known preamble texts and export
// options, a canonical dump of what the layouts hold, and readers of the
// little-endian fields of written bytes.
#include <cstdint>
#include <string>

#include "kit/byte_fields.h"
#include "model/pattern_model.h"
#include "pcstitch_test_support.h"
#include "services/settings.h"

class PCStitchWriterTest : public PCStitchTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  Settings saved_settings_;
};

// The facts a PCStitch file holds, one per line: size, fabric, texts,
// threads, every cell, back stitches, knots and beads.
std::string CanonicalPCStitch(const PatternModel& pattern);

// The notes a reader gives back for notes written behind the preamble.
std::string NotesAfterPreamble(const PatternModel& pattern);

// Little-endian fields of written bytes (LongAt is the kit's).
std::int16_t WordAt(const std::string& bytes, std::size_t at);
// The sum of all bytes but the four at `at`.
std::int64_t SumWithout(const std::string& bytes, std::size_t at);

// A chart with a bit of everything the layouts hold: four colours (one
// blended), full crosses, three-quarters with a quarter of another colour,
// halves, quarters, back stitches, knots and beads, and texts.
PatternModel RichChart();
