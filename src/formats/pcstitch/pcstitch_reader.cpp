/*
 * Recognises a PCStitch pattern by its first bytes and hands the rest to the layout reader for its
 * version. ReadHead gives the version, ChoosePCStitchLayout turns it into a layout, and a
 * PCStitchRead carries model, file and byte reader through the steps. A head that does not match
 * ends the read with false.
 */
#include "formats/pcstitch/pcstitch_reader.h"

#include <string_view>

#include "formats/pcstitch/pcstitch_head.h"
#include "formats/pcstitch/pcstitch_layout_4.h"
#include "formats/pcstitch/pcstitch_layout_5_to_7.h"
#include "formats/pcstitch/pcstitch_layout_8_to_10.h"
#include "formats/pcstitch/pcstitch_read_state.h"

namespace {

constexpr std::string_view kReadPatternHead = "PCStitch ? Pattern File";
// A version 4 pattern may begin with this byte instead of a head.
constexpr char kVersion4Mark = 4;

// Reads the head; the version it names, or -1 when it names none.
int ReadHead(ByteReader& in) {
  // Peek leaves the position alone, so a file without the mark can still have its full head read
  // from the first byte.
  if (in.Peek(1) == std::string_view(&kVersion4Mark, 1)) {
    in.Skip(1);
    return 4;
  }
  const std::string_view head = in.Bytes(static_cast<std::int64_t>(kReadPatternHead.size()));
  if (!MatchesPCStitchHead(head, kReadPatternHead)) return -1;
  return PCStitchHeadVersion(head);
}

// Only version 7 and later files show their version number, whatever way
// the read ends.
class VersionNumberRule {
 public:
  explicit VersionNumberRule(PatternModel& pattern) : pattern_(pattern) {}
  // Runs on a normal return and while an exception unwinds alike: version 6 ends with number 0,
  // version 8 keeps its own.
  ~VersionNumberRule() {
    if (pattern_.FileVersionReal < 7) pattern_.FileVersionNumber = 0;
  }
  VersionNumberRule(const VersionNumberRule&) = delete;
  VersionNumberRule& operator=(const VersionNumberRule&) = delete;

 private:
  PatternModel& pattern_;
};

}  // namespace

// Whatever is outside 5 to 10 gets the version 4 layout.
PCStitchLayout ChoosePCStitchLayout(int version) {
  if (version >= 8 && version <= 10) return PCStitchLayout::kVersions8To10;
  if (version >= 5 && version <= 7) return PCStitchLayout::kVersions5To7;
  return PCStitchLayout::kVersion4;
}

bool ReadPCStitchContent(PatternModel& pattern, PatternFile& file) {
  VersionNumberRule rule(pattern);
  ByteReader& in = file.Reader();
  const int version = ReadHead(in);
  if (version < 0) return false;
  // Set before the layout is read, because the rule above looks at it when this function ends.
  pattern.FileVersionReal = static_cast<float>(version);
  PCStitchRead read{pattern, file, in, {}, {}};
  switch (ChoosePCStitchLayout(version)) {
    case PCStitchLayout::kVersions8To10:
      return ReadPCStitchLayout8To10(read, version);
    case PCStitchLayout::kVersions5To7:
      return ReadPCStitchLayout5To7(read, version);
    case PCStitchLayout::kVersion4:
      break;
  }
  return ReadPCStitchLayout4(read);
}

bool ReadPCStitchPattern(PatternModel& pattern) { return ReadPatternFile(pattern, ReadPCStitchContent); }
