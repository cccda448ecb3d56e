#pragma once
// The language text keys the program asks for, in one place: code names a key
// by its constant, and the language-file check walks kAllTextKeys so that no
// key the program uses is left without an English text.
#include <array>
#include <cstdint>

namespace text_key {

using Key = std::uint16_t;

// The language file's own two-letter language code.
inline constexpr Key kLanguageCode = 0x0FFF;

// Colour key: strand-count headings, thread length, strands of a thread.
inline constexpr Key kDefaultStrandsHeading = 0x2002;
inline constexpr Key kColourStrandsHeading = 0x2003;
inline constexpr Key kThreadLength = 0x20FC;
inline constexpr Key kStrandCount = 0x20FD;
// Names of machine threads whose colour came from the default cycle or a
// colour file.
inline constexpr Key kDefaultCycleThread = 0x20FE;
inline constexpr Key kColourFileThread = 0x20FF;

// Headings of the lettering fonts a PCStitch pattern uses and of a text box
// copied into its notes (%1 = its number).
inline constexpr Key kPCStitchFontsHeading = 0x6104;
inline constexpr Key kTextBoxHeading = 0x6106;

// Heading of the lettering fonts a Pattern Maker file uses.
inline constexpr Key kPatternMakerFontsHeading = 0x6105;

// Headings of the notes a Pattern Maker file keeps per colour, slots 1..9
// (%1 the colour's number and name).
inline constexpr Key kColourNoteSlot1 = 0x6107;
inline constexpr Key kColourNoteSlot2 = 0x6108;
inline constexpr Key kColourNoteSlot3 = 0x6109;
inline constexpr Key kColourNoteSlot4 = 0x610A;
inline constexpr Key kColourNoteSlot5 = 0x610B;
inline constexpr Key kColourNoteSlot6 = 0x610C;
inline constexpr Key kColourNoteSlot7 = 0x610D;
inline constexpr Key kColourNoteSlot8 = 0x610E;
inline constexpr Key kColourNoteSlot9 = 0x610F;

// A brand, maker or line the tables do not know.
inline constexpr Key kUnknownBrand = 0x6110;

// Message texts of the start-up.
inline constexpr Key kMissingTableFile = 0x7306;

// Descriptions of the kinds of file in the format catalogue.
inline constexpr Key kPatternFileType = 0x7501;
inline constexpr Key kChartFileType = 0x7502;
inline constexpr Key kMotifFileType = 0x7503;
inline constexpr Key kLibraryFileType = 0x7504;
inline constexpr Key kFontFileType = 0x7505;
inline constexpr Key kBorderFileType = 0x7506;
inline constexpr Key kCustomStitchFileType = 0x7507;
inline constexpr Key kArchiveFileType = 0x7508;
inline constexpr Key kPictureFileType = 0x750A;
inline constexpr Key kOwnFileType = 0x750B;
inline constexpr Key kEmbroideryFileType = 0x750C;
inline constexpr Key kViewerFileType = 0x750D;
inline constexpr Key kDrawingFileType = 0x750E;
inline constexpr Key kPdfFileType = 0x750F;
inline constexpr Key kQuiltingFileType = 0x7510;
inline constexpr Key kTextPatternFileType = 0x7511;

// The lines written before exported notes: %1 the program and its version;
// %1 the source format.
inline constexpr Key kNotesPreambleProduct = 0x7328;
inline constexpr Key kNotesPreambleSource = 0x732A;

// Progress lines of the update panel.
inline constexpr Key kDownloadProgress = 0x7344;
inline constexpr Key kChecksumProgress = 0x7345;
// Message 27: the verified setup was kept; %1 «its path».
inline constexpr Key kSetupReadyMessage = 0x7348;

// Status line.
inline constexpr Key kStatusListingVersions = 0x7601;
inline constexpr Key kStatusLoading = 0x7602;
inline constexpr Key kStatusReading = 0x7603;
inline constexpr Key kStatusEmptyingExportFolder = 0x7604;
inline constexpr Key kStatusArchiveListing = 0x7605;
inline constexpr Key kStatusArchiveEmptying = 0x7606;
inline constexpr Key kStatusArchiveExtracting = 0x7607;
inline constexpr Key kStatusCleaningUp = 0x7608;
inline constexpr Key kStatusWritingStitches = 0x7609;
inline constexpr Key kStatusConvertingCrosses = 0x760A;
inline constexpr Key kStatusConvertingBackStitches = 0x760B;
inline constexpr Key kStatusConvertingKnots = 0x760C;
inline constexpr Key kStatusMarkingHiddenStitches = 0x760D;

inline constexpr std::array kAllTextKeys{
    kLanguageCode,
    kDefaultStrandsHeading, kColourStrandsHeading, kThreadLength, kStrandCount,
    kDefaultCycleThread, kColourFileThread,
    kPCStitchFontsHeading, kTextBoxHeading,
    kPatternMakerFontsHeading,
    kColourNoteSlot1, kColourNoteSlot2, kColourNoteSlot3, kColourNoteSlot4, kColourNoteSlot5,
    kColourNoteSlot6, kColourNoteSlot7, kColourNoteSlot8, kColourNoteSlot9,
    kUnknownBrand,
    kMissingTableFile,
    kPatternFileType, kChartFileType, kMotifFileType, kLibraryFileType,
    kFontFileType, kBorderFileType, kCustomStitchFileType, kArchiveFileType,
    kPictureFileType, kOwnFileType, kEmbroideryFileType,
    kViewerFileType, kDrawingFileType, kPdfFileType, kQuiltingFileType,
    kTextPatternFileType,
    kNotesPreambleProduct, kNotesPreambleSource,
    kDownloadProgress, kChecksumProgress, kSetupReadyMessage,
    kStatusListingVersions, kStatusLoading, kStatusReading,
    kStatusEmptyingExportFolder, kStatusArchiveListing, kStatusArchiveEmptying,
    kStatusArchiveExtracting, kStatusCleaningUp, kStatusWritingStitches,
    kStatusConvertingCrosses, kStatusConvertingBackStitches,
    kStatusConvertingKnots, kStatusMarkingHiddenStitches,
};

}  // namespace text_key
