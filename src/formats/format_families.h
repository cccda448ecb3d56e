#pragma once
// The format families the loader gives a file (LoadedFormatFamily), beside
// the ones model/format_family.h names, and what the loader needs to know
// of them: which are containers and what family their members read as.
#include <cstdint>

#include "model/format_family.h"

namespace family {
inline constexpr std::int16_t kLoading = -1;  // a load has started
inline constexpr std::int16_t kPCStitch = 1;
inline constexpr std::int16_t kPatternMakerPat = 2;
inline constexpr std::int16_t kPatternMakerXsd = 3;
inline constexpr std::int16_t kPCStitchLibrary = 4;
inline constexpr std::int16_t kPCStitchBorder = 5;
inline constexpr std::int16_t kPCStitchFont = 6;
inline constexpr std::int16_t kPCStitchCustomStitch = 7;
inline constexpr std::int16_t kStitchCraft = 8;
inline constexpr std::int16_t kVelmorinChart = 9;
inline constexpr std::int16_t kVelmorinMotif = 10;
inline constexpr std::int16_t kVelmorinAlphabet = 11;
inline constexpr std::int16_t kVelmorinLibrary = 12;
inline constexpr std::int16_t kXSProXsm = 13;
inline constexpr std::int16_t kStitchText = 14;
inline constexpr std::int16_t kWinStitchChart = 15;
inline constexpr std::int16_t kArchive = 16;
inline constexpr std::int16_t kWinStitchMotif = 17;
inline constexpr std::int16_t kEmbroidery = 18;
inline constexpr std::int16_t kXSProXsp = 19;
inline constexpr std::int16_t kWinStitchBorder = 20;
inline constexpr std::int16_t kILSoft = 21;
inline constexpr std::int16_t kKnittingMotif = 22;
inline constexpr std::int16_t kKreuz = 23;
inline constexpr std::int16_t kDigiStitch = 24;
inline constexpr std::int16_t kQuilting = 25;
inline constexpr std::int16_t kPixelHobby = 26;
inline constexpr std::int16_t kTextPage = 98;
inline constexpr std::int16_t kOwnDesign = 99;
// Packaged Cross Stitch Pro files: recognised, not read.
inline constexpr std::int16_t kXSProXsmPackage = -13;
inline constexpr std::int16_t kXSProXspPackage = -19;
// A row of the reader table whose reader sets the family itself (UXS).
inline constexpr std::int16_t kStoredInFile = -32768;
}  // namespace family

// Libraries, borders, stitched fonts, custom stitches and Velmorin
// libraries list members instead of a pattern.
constexpr bool IsContainerFamily(std::int16_t f) {
  return (f >= family::kPCStitchLibrary && f <= family::kPCStitchCustomStitch) || f == family::kVelmorinLibrary;
}

// The family a member of a container reads as: Velmorin motifs in a
// Velmorin library, PCStitch patterns in the others; 0 for no container.
constexpr std::int16_t MemberFamily(std::int16_t container) {
  if (container == family::kVelmorinLibrary) return family::kVelmorinMotif;
  return IsContainerFamily(container) ? family::kPCStitch : std::int16_t{0};
}

// The member a click on the list reads: the row's item data + 1 in
// libraries, the one embedded pattern (2) in borders, fonts and custom
// stitches.
constexpr std::int16_t MemberIndexForRow(std::int16_t container, int item_data) {
  if (container == family::kPCStitchLibrary || container == family::kVelmorinLibrary) {
    return static_cast<std::int16_t>(item_data + 1);
  }
  return 2;
}
