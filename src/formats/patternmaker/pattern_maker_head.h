#pragma once
// The part of a Pattern Maker file before its stitch grid: identity, header,
// palette, colour notes and strands, symbols, texts and the fabric.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/pattern_file.h"
#include "formats/patternmaker/pattern_maker_format.h"

// The note texts of each colour, slots 1..Slots() of colours 1..Colours().
class ColorNoteTexts {
 public:
  void Reset(int slots, int colours);
  int Slots() const { return slots_; }
  int Colours() const { return static_cast<int>(texts_.size()); }
  // Throws std::out_of_range outside the slots and colours.
  std::string& Text(int slot, int colour);
  const std::string& Text(int slot, int colour) const;

 private:
  int slots_ = 0;
  std::vector<std::array<std::string, patternmaker::kNoteSlotsV5>> texts_;
};

// What the rest of the read needs of the head, kept for one read only.
struct PatternMakerRead {
  std::uint16_t VersionWord = 0;
  patternmaker::VersionClass Class = patternmaker::VersionClass::kV4;
  std::int32_t ExtraCellRecordCount = 0;
  std::int16_t ObjectCount = 0;
  ColorNoteTexts Notes;
  // Set when the read ends before the grid (scan-only, size-only, an unknown
  // version or a wrong magic word): the reader's result.
  std::optional<bool> EarlyResult;
};

// Reads the file from its first byte up to the stitch grid into the model
// and leaves the position at the grid's first byte (in 4.12 the bytes in
// front of its key). Throws FieldError (and std::out_of_range) on a damaged
// file; the identity fields stay set.
PatternMakerRead ReadPatternMakerHead(PatternModel& pattern, PatternFile& file);
