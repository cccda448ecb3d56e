#include "model/pattern_model.h"

#include "model/format_family.h"
#include "model/main_state.h"
#include "model/main_window_port.h"

PatternModel& Pattern() {
  static PatternModel pattern;
  return pattern;
}

void ResetPattern(PatternModel& pattern) {
  MainWindowState& main = MainState();
  if (main.ScanOnlyMode || pattern.ScanOnlyRead) return;

  // Everything but the member list, which survives while the members of one
  // container are loaded one after another, and the source format text.
  PatternModel fresh;
  fresh.SourceFormatText = std::move(pattern.SourceFormatText);
  fresh.LibraryMembers = std::move(pattern.LibraryMembers);
  fresh.LibraryMemberStart = pattern.LibraryMemberStart;
  fresh.LibraryMemberLength = pattern.LibraryMemberLength;
  if (main.SelectedFileFamily == kFamilyStitchedFont) {
    fresh.LibraryAuthor = std::move(pattern.LibraryAuthor);
    fresh.LibraryCopyright = std::move(pattern.LibraryCopyright);
  }
  fresh.Beads = std::move(pattern.Beads);  // keeps its storage
  fresh.Beads.Clear();
  fresh.SizeOnlyRead = pattern.SizeOnlyRead;
  fresh.SizeOnlyPrefix = pattern.SizeOnlyPrefix;
  fresh.SizeOnlyPrefixRead = pattern.SizeOnlyPrefixRead;

  PaletteEntry& fabric = fresh.Palette[0];
  fabric.BrandCode[0] = "DMC";
  fabric.BrandName[0] = "DMC";
  fabric.CraftProductId = 1;
  fabric.CraftBrandId = 1;
  fabric.Rgb[0] = 0xFFFFFF;
  fabric.StrandsByKind = {2, 2, 2, 2, 2, 1, 1};
  for (int i = 1; i <= PatternModel::kMaxColors; ++i) fresh.Palette[i].Rgb[1] = kNoColor;

  pattern = std::move(fresh);

  // A scratch model's reset leaves the shown file's archive members alone.
  if (&pattern == &Pattern()) {
    main.ArchiveMemberCount = 0;
    for (int command : {kCommandExport, kCommandPalette, kCommandNotes, kCommandPrint})
      MainWindow().SetCommandEnabled(command, false);
  }
}

bool IsPatternSizeValid(PatternModel& pattern) {
  if (pattern.IsEmbroideryPattern || pattern.IsQuiltPattern)
    return pattern.PatternWidth > 0 && pattern.PatternHeight > 0;
  if (pattern.FabricCountX <= 0) pattern.FabricCountX = 13;
  if (pattern.FabricCountY <= 0) pattern.FabricCountY = 13;
  auto inRange = [](int side) { return side >= 1 && side <= StitchGrid::kMaxChartSide; };
  return inRange(pattern.PatternWidth) && inRange(pattern.PatternHeight);
}

void TallyName(PatternModel& pattern, const std::string& name, bool marked) {
  // A marked name is stored with its mark, and found with it.
  const std::string text = marked ? name + '\x01' : name;
  for (NameTallyEntry& entry : pattern.NameTally) {
    if (entry.Name == text) {
      ++entry.Count;
      return;
    }
  }
  NameTallyEntry entry;
  entry.Count = 1;
  entry.Name = text;
  pattern.NameTally.Add(entry);
}
