#pragma once
// The stitch blocks of a PES file's "CSewSeg" section: per block a type
// (0 stitches, else a jump), a colour word and a point count, then absolute
// points in 0.1 mm with Y down, blocks joined by the marker 0x8003.
#include <cstdint>
#include <vector>

#include "base/byte_reader.h"
#include "formats/embroidery/stitch_reader_helpers.h"
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// The colour index of a colour word: its low byte, 74 as 53, any other
// value above 65 lowered by 66.
int PesColourIndex(std::uint16_t colour_word);

struct PesStitchBlocks {
  // Per palette entry k (1-based; element 0 unused) its thread slot + 1 in
  // the file's thread list: its colour index + 1. The maker's program
  // writes the list position as the colour word, the first block's too.
  std::vector<int> ThreadSlots{0};
};

// Decodes the blocks from the reader's position, the first block's type
// word, into the stitches, ColorCount and each entry's FlossNumber (its
// colour index in decimal); sets the extents. `pec_colour_count` takes part
// in the end test. The blocks end at their end marks or where the file
// ends (an incomplete point is ignored); a cut first block header throws.
PesStitchBlocks DecodePesStitchBlocks(ByteReader& in, int pec_colour_count, PatternModel& pattern,
                                      StitchReadState& state, PatternFile& file);
