#pragma once
// The pattern model: one loaded pattern with its palette, grid, stitch lists,
// texts and format identity. The program holds one (Pattern()); the versions
// column, the search and the thumbnails probe files into scratch models of
// their own so that the pattern on screen never changes under them.
#include <cstdint>
#include <string>
#include <vector>

#include "base/file_bytes.h"
#include "base/one_based_list.h"
#include "model/record_limits.h"
#include "model/stitch_grid.h"
#include "model/stitch_records.h"

struct PatternModel {
  // Palette indices are one byte wide.
  static constexpr int kMaxColors = 255;

  // Identity and header.
  std::int16_t LoadedFormatFamily = 0;
  std::int16_t LoadedFormatVariant = 0;
  // The identity above was stored in a file of the program's own format,
  // whose reader read the whole pattern: it names the design's source, and
  // no version of that source's reader is in question.
  bool IdentityStoredInFile = false;

  // The modes of the reads into this model, set by whoever probes files with
  // it (the versions column, the search) and carried into each open pattern
  // file: scan-only reads stop after the version, size-only reads once the
  // size is known. Kept across ResetPattern, which does nothing in scan-only
  // mode.
  bool ScanOnlyRead = false;
  bool SizeOnlyRead = false;
  // A size-only read may take only the first SizeOnlyPrefix bytes of a file
  // (0: the whole file). A read that fails on them or reaches their end
  // returns false and sets SizeOnlyPrefixRanOut: the caller resets the model
  // and reads again without the prefix. Kept across ResetPattern.
  std::int32_t SizeOnlyPrefix = 0;
  bool SizeOnlyPrefixRanOut = false;
  // The prefix when the caller has read it already for all the readers it
  // tries; used only while it names the current file and SizeOnlyPrefix.
  // Kept across ResetPattern.
  const FilePrefix* SizeOnlyPrefixRead = nullptr;
  // The program's own limit the last read into this model stopped at.
  ReadLimit ReadLimitMet = ReadLimit::kNone;
  std::int16_t PatternMakerKind = 0;
  float FileVersionReal = 0;
  std::int32_t FileVersionNumber = 0;
  std::string FileVersionText;
  std::string SourceFormatText;  // kept across ResetPattern
  std::string PatternInfoText;
  std::int16_t PatternWidth = 0;
  std::int16_t PatternHeight = 0;
  std::int16_t FabricCountX = 13;
  std::int16_t FabricCountY = 13;
  std::int16_t ColorCount = 0;
  bool IsEmbroideryPattern = false;
  bool IsQuiltPattern = false;
  std::int16_t PictureViewMode = 0;  // 1 viewer file, 2 knitting motif, 3 text page
  std::string TempPictureFilePath;   // the picture shown when PictureViewMode is set
  std::string EmbeddedPdfPath;       // the document a viewer file carries, "" when none
  std::int32_t EmbroideryJumpCount = 0;
  std::int32_t QuiltJumpCount = 0;
  // The reader met stitches of a kind it does not read (a Pattern Maker
  // file's specialty stitches) and left them out.
  bool HasUnreadStitches = false;
  // The share of its own size a design was read at: below 1 when the reader
  // drew it smaller to fit (a DXF drawing larger than a design may be).
  float ReadScale = 1;
  std::int16_t CraftExtraRecordCount = 0;
  // The files beside a stitch design its threads were read from (its
  // worksheet, a colour list): part of the design as read, so an export
  // never replaces them.
  std::vector<std::string> ColourFilesRead;

  // Texts (UTF-8; the files hold them in Windows-1252).
  std::string PatternAuthor;
  std::string PatternTitle;
  std::string PatternCopyright;
  std::string PatternNotes;  // lines joined by CR LF
  std::string PatternKeywords;
  std::string PatternWebPage;
  std::string PatternCompany;
  std::string FabricName;
  std::string FabricColorName;
  std::string LibraryAuthor;
  std::string LibraryCopyright;

  // Which part of a container file a reader reads.
  std::int16_t LibraryMemberCount = 0;
  std::int16_t LibraryMemberIndex = 0;
  std::string LibraryMemberName;
  std::int32_t LibraryMemberStart = 0;
  std::int32_t LibraryMemberLength = 0;

  // Palette entries 0..255; entry 0 is the fabric, 1..ColorCount are in use.
  std::vector<PaletteEntry> Palette = std::vector<PaletteEntry>(kMaxColors + 1);
  StitchGrid Grid;  // the StitchGrid of the pattern files
  OneBasedList<BackStitch> BackStitches;
  OneBasedList<PointStitch> FrenchKnots;
  OneBasedList<PointStitch> Beads;
  OneBasedList<PointStitch> EmbroideryStitches;
  OneBasedList<QuiltPoint> QuiltPoints;
  OneBasedList<ShapeMark> ShapeMarks;
  OneBasedList<ColorBlock> ColorBlocks;
  OneBasedList<NameTallyEntry> NameTally;  // entry 0 is the heading
  OneBasedList<LibraryMember> LibraryMembers;  // kept across ResetPattern

  // The counts are the lists' own sizes.
  std::int32_t BackStitchCount() const { return BackStitches.Count(); }
  std::int32_t KnotCount() const { return FrenchKnots.Count(); }
  std::int32_t BeadCount() const { return Beads.Count(); }
  std::int32_t EmbroideryStitchCount() const { return EmbroideryStitches.Count(); }
  std::int32_t QuiltPointCount() const { return QuiltPoints.Count(); }
  std::int16_t ShapeMarkCount() const { return static_cast<std::int16_t>(ShapeMarks.Count()); }
  std::int16_t ColorBlockCount() const { return static_cast<std::int16_t>(ColorBlocks.Count()); }

  // A pattern is embroidery first, then quilting, else a chart.
  bool IsChart() const { return !IsEmbroideryPattern && !IsQuiltPattern; }
};

// The program's one loaded pattern.
PatternModel& Pattern();

// Clears the model before a load. Does nothing while ScanOnlyMode is set.
// Resetting the program's own pattern also disables the commands that need
// a loaded pattern.
void ResetPattern(PatternModel& pattern);
inline void ResetPattern() { ResetPattern(Pattern()); }

// A reader's verdict after a complete read: charts must be 1..4000 cells a
// side (a fabric count of 0 or less becomes 13), designs merely non-empty.
bool IsPatternSizeValid(PatternModel& pattern);

// Counts one use of a name in NameTally; a marked name is stored with the
// character code 1 appended and counted apart from the bare name.
void TallyName(PatternModel& pattern, const std::string& name, bool marked);
