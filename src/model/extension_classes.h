#pragma once
// Which file names the program offers: the extensions it can open (the file
// list, dropped files, the command line and archive members) and the types
// chosen for the current search. These lists decide which files appear at
// all.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The class argument of ClassifyFileName.
enum ExtensionClass : std::int16_t {
  kClassOpenable = 1,         // the file list, drops and the command line
  kClassArchiveMember = 2,    // members of a listed archive (same list as 1)
  kClassSearched = 3,         // every search mask, archives included
  kClassSearchedPattern = 4,  // the pattern masks of the search only
};

// The extensions the program can open, in the order they are tried: those of
// the catalogue's import rows together with UXS and XSU.
inline constexpr std::array<std::string_view, 63> SupportedExtensions = {
    "UXS",   "PAT", "BPT", "PVF", "XSD", "PLB", "BDR",    "STF", "CXS", "SCC", "XSM",
    "XSP",   "CRX", "MCX", "ACX", "MLX", "SPF", "CHART",  "MOTIF", "ZIP", "7Z", "RAR",
    "BZ2",   "DST", "EXP", "PES", "KSM", "PCS", "10O",    "JEF", "SEW", "JEF+", "STX",
    "VP3",   "XXX", "PCD", "PCQ", "PCM", "PLT", "BORDER", "PT7", "JGG", "SMM", "PT6",
    "THR",   "DXF", "KRZ", "PTN", "HQF", "CQP", "CMD",    "TXT", "IQP", "QLI", "EMD",
    "XSU",   "SSD", "SHV", "PT5", "PSF", "RXT", "PHD",    "MQR"};

// "*." followed by the extension in lower case.
std::string MakeExtensionMask(std::string_view extension);

// True when the name (bare or a full path) ends with "." and one of the
// class's extensions. Classes 1 and 2 compare case-blind against
// SupportedExtensions; classes 3 and 4 against MainState().SearchMasks (all of
// them, or the first SearchPatternMaskCount). Any other class: false.
bool ClassifyFileName(std::string_view name, std::int16_t extension_class);
