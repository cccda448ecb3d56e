#pragma once
// Thread colours for designs whose files store none: the colour companion
// files beside the design (.00o, .edr, .rgb, .col) or the default cycle.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/color.h"
#include "model/pattern_model.h"

// The files beside a design its threads are read from, by extension: the
// design worksheet, the .00o colour file of a 10O design, the colour lists
// tried in this order, and the colour text.
inline constexpr std::string_view kWorksheetExtension = ".txt";
inline constexpr std::string_view kTenOColoursExtension = ".00o";
inline constexpr std::array<std::string_view, 2> kColourListExtensions{".edr", ".rgb"};
inline constexpr std::string_view kColourTextExtension = ".col";

// The extensions of the files beside the design its threads are read from:
// the worksheet, the .00o for a 10O design, .edr, .rgb and .col. They
// belong to the design and follow it when it is renamed; a design of the
// same name in another format (rose.10o beside rose.dst) never does.
std::vector<std::string> ColourFileExtensionsOf(const std::string& design_path);

// The file beside the design with the design's name and this extension
// (".edr"), matched without regard to case; "" when there is none. Among
// several names that differ only in case the exact one wins, else the first
// in sorted order.
std::string FindCompanionFile(const std::string& design_path, std::string_view extension);

// The names of the regular files of the folder that match the mask (letters
// of either case), in sorted order.
std::vector<std::string> SortedFolderFiles(const std::string& folder, std::string_view mask);

// The 32 colours that entries 1..32, 33..64 and 65..96 get when no companion
// gives any.
extern const std::array<Color, 32> kDefaultThreadCycle;

// Gives palette entries 1.. their colours from the first companion that
// applies, else the default cycle. Sets neither BrandCode nor ColorCount.
void ReadColorCompanions(PatternModel& pattern, const std::string& design_path);
