#pragma once
// Language text keys of the format descriptions: one per kind of file. Their
// English texts are in resources/Languages/English-catalog.txt; a text only
// refers to the parameters its rows fill, because an empty parameter leaves
// its mark in the text.
#include <cstdint>

namespace catalog_text {

inline constexpr std::uint16_t kPattern = 0x7501;          // %1 product, %2 versions
inline constexpr std::uint16_t kChart = 0x7502;            // %1 product, %2 versions
inline constexpr std::uint16_t kMotif = 0x7503;            // %1 product, %2 versions
inline constexpr std::uint16_t kLibrary = 0x7504;          // %1 product, %2 versions
inline constexpr std::uint16_t kStitchedFont = 0x7505;     // %1 product, %2 versions
inline constexpr std::uint16_t kBorder = 0x7506;           // %1 product, %2 versions
inline constexpr std::uint16_t kCustomStitches = 0x7507;   // %1 product, %2 versions
inline constexpr std::uint16_t kArchive = 0x7508;          // no parameters
inline constexpr std::uint16_t kBitmapPicture = 0x750A;    // %1 pixels per stitch
inline constexpr std::uint16_t kOwnDesign = 0x750B;        // %1 product, %2 version
inline constexpr std::uint16_t kMachineEmbroidery = 0x750C;  // no parameters
inline constexpr std::uint16_t kPatternViewer = 0x750D;    // %1 product, %2 versions
inline constexpr std::uint16_t kDrawing = 0x750E;          // %1 product, %2 versions
inline constexpr std::uint16_t kPdfDocument = 0x750F;      // %1 product, %2 paper, %3 version
inline constexpr std::uint16_t kQuilting = 0x7510;         // no parameters
inline constexpr std::uint16_t kTextPattern = 0x7511;      // %1 product, %2 versions

// Every key above, for the check that the language file holds them all.
inline constexpr std::uint16_t kAll[] = {
    kPattern, kChart, kMotif, kLibrary, kStitchedFont, kBorder, kCustomStitches, kArchive,
    kBitmapPicture, kOwnDesign, kMachineEmbroidery, kPatternViewer, kDrawing, kPdfDocument,
    kQuilting, kTextPattern};

}  // namespace catalog_text
