#pragma once
// The catalogue of every file format the program reads or writes. Rows are
// numbered family x 100 + version: import families 1..26 and 99 (our own
// designs), family 0 the own-format exports and families 33..42 the exports
// of export families 1..10 (catalogue family = export family + 32). Export
// rows carry their export code (export family x 256 + variant, the value of
// ExportAs) and the limits a pattern must keep to be written. The export
// format list, the information pages, the about box and the export run all
// read this one table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "services/text_keys.h"

struct FormatCatalogRow {
  std::int16_t Code = 0;     // family x 100 + version
  std::int16_t Variant = 0;  // the reader's FormatVariant, or the export code's low byte
  std::string_view Extension;  // upper case, without the dot
  std::uint16_t TextKey = 0;   // 0: FixedText is the whole description
  std::string_view Product;    // %1
  std::string_view Versions;   // %2
  std::string_view Extra;      // %3
  std::string_view FixedText;
  // Export rows only (ExportCode 0 marks an import row).
  std::int16_t ExportCode = 0;
  std::int16_t MaxSize = 0;  // largest width and height in stitches
  std::int16_t MinColors = 0;
  std::int16_t MaxColors = 0;

  constexpr std::int16_t Family() const { return Code / 100; }
  constexpr bool IsExportRow() const { return ExportCode != 0; }
};

namespace catalog_detail {

constexpr FormatCatalogRow Import(std::int16_t code, std::int16_t variant, std::string_view ext,
                                  std::uint16_t key, std::string_view product = {},
                                  std::string_view versions = {}) {
  return {code, variant, ext, key, product, versions, {}, {}, 0, 0, 0, 0};
}

constexpr FormatCatalogRow Export(std::int16_t code, std::int16_t export_code, std::string_view ext,
                                  std::uint16_t key, std::string_view product,
                                  std::string_view versions, std::string_view extra,
                                  std::int16_t max_size, std::int16_t min_colors,
                                  std::int16_t max_colors) {
  return {code,     static_cast<std::int16_t>(export_code & 0xFF),
          ext,      key,
          product,  versions,
          extra,    {},
          export_code, max_size,
          min_colors, max_colors};
}

inline constexpr std::string_view kPcsStd = "PCStitch® Std";
inline constexpr std::string_view kPcsPro = "PCStitch® Pro";
inline constexpr std::string_view kPcs = "PCStitch®";
inline constexpr std::string_view kPm3 = "Pattern Maker® 3";
inline constexpr std::string_view kPm4 = "Pattern Maker® 4";
inline constexpr std::string_view kCraft = "StitchCraft®";
inline constexpr std::string_view kVelmorin = "Velmorin";
inline constexpr std::string_view kCsPro = "Cross Stitch Pro®";
inline constexpr std::string_view kStudio = "Stitch® 2008 | X-Stitch®";
inline constexpr std::string_view kWin2009 = "WinStitch® 2009";
inline constexpr std::string_view kWin2010 = "WinStitch® 2010";
inline constexpr std::string_view kDesignerGold = "X-Stitch Designer Gold®";
inline constexpr std::string_view kPixelHobby = "PixelHobby®";
inline constexpr std::string_view kAutoCad = "AutoCAD®";
inline constexpr std::string_view kOwnProduct = "Tolvarenne";
// The own format's current version 10800 as a version text.
inline constexpr std::string_view kOwnVersion = "v1.08.00";

}  // namespace catalog_detail

// Ascending by code.
inline constexpr auto FormatCatalog = [] {
  using namespace catalog_detail;
  using namespace text_key;
  return std::to_array<FormatCatalogRow>({
      // Own format exports.
      Export(1, 1, "UXS", kOwnFileType, kOwnProduct, kOwnVersion, "", 32767, 0, 999),
      Export(2, 2, "UXS", kPatternFileType, kOwnProduct, kOwnVersion, "", 32767, 0, 999),
      // PCStitch patterns.
      Import(101, 1, "PAT", kPatternFileType, kPcsStd, "v4->7"),
      Import(102, 2, "PAT", kPatternFileType, kPcsPro, "v8.00.00->v8.00.28"),
      Import(103, 2, "PAT", kPatternFileType, kPcsPro, "v8.01.00->v8.01.03"),
      Import(104, 2, "PAT", kPatternFileType, kPcsPro, "v8.02.00->v8.02.06"),
      Import(105, 2, "PAT", kPatternFileType, kPcsPro, "v8.03.00->v8.03.08"),
      Import(106, 3, "PAT", kPatternFileType, kPcs, "v9->10"),
      Import(107, 4, "BPT", kPatternFileType, kPcs, "v9->10"),
      Import(108, 5, "PVF", kViewerFileType, kPcs, "v1.00.00->?"),
      // Pattern Maker.
      Import(201, 1, "PAT", kChartFileType, kPm3, "v3.06, v3.08, v4.07, v4.11"),
      Import(202, 2, "PAT", kChartFileType, kPm4, "v4.12"),
      Import(301, 1, "XSD", kChartFileType, kPm4, "v4.07, v4.11"),
      Import(302, 1, "XSD", kChartFileType, kPm4, "v4.12, v5.15, v5.16"),
      // PCStitch libraries, borders, stitched fonts, custom stitches.
      Import(401, 1, "PLB", kLibraryFileType, kPcsStd, "v6->7"),
      Import(402, 2, "PLB", kLibraryFileType, kPcsPro, "v8"),
      Import(403, 3, "PLB", kLibraryFileType, kPcsPro, "v9 (v8)"),
      Import(501, 1, "BDR", kBorderFileType, kPcsStd, "v7"),
      Import(502, 2, "BDR", kBorderFileType, kPcsPro, "v8.02.02"),
      Import(503, 3, "BDR", kBorderFileType, kPcsPro, "v9.00.00->?"),
      Import(601, 1, "STF", kFontFileType, kPcsStd, "v5->7"),
      Import(602, 2, "STF", kFontFileType, kPcsPro, "v8.03.01->8.03.08"),
      Import(603, 2, "STF", kFontFileType, kPcsPro, "v9.00.00->?"),
      Import(701, 1, "CXS", kCustomStitchFileType, kPcsStd, "v5->7"),
      Import(702, 2, "CXS", kCustomStitchFileType, kPcsPro, "v8.02.06"),
      Import(703, 2, "CXS", kCustomStitchFileType, kPcsPro, "v8.03.01->v8.03.08"),
      Import(704, 3, "CXS", kCustomStitchFileType, kPcsPro, "v9.00.00->?"),
      // StitchCraft.
      Import(801, 1, "SCC", kChartFileType, kCraft, "v3.00"),
      Import(802, 1, "SCC", kChartFileType, kCraft, "v3.30.02"),
      Import(803, 1, "SCC", kChartFileType, kCraft, "v3.30.10"),
      Import(804, 1, "SCC", kChartFileType, kCraft, "v4.0.0.5"),
      // Velmorin.
      Import(901, 1, "CRX", kPatternFileType, kVelmorin, "v1.09->1.11"),
      Import(1001, 1, "MCX", kMotifFileType, kVelmorin, "v1.09->1.11"),
      Import(1101, 1, "ACX", kFontFileType, kVelmorin, "v1.09->1.11"),
      Import(1201, 1, "MLX", kLibraryFileType, kVelmorin, "v1.10->1.11"),
      // Cross Stitch Pro motifs.
      Import(1301, 1, "XSM", kMotifFileType, kCsPro, "v1.32.115"),
      Import(1302, 1, "XSM", kMotifFileType, kCsPro, "v1.33.003"),
      Import(1303, 1, "XSM", kMotifFileType, kCsPro, "v1.33.004"),
      Import(1304, 1, "XSM", kMotifFileType, kCsPro, "v1.33.005"),
      Import(1305, 1, "XSM", kMotifFileType, kCsPro, "v1.33.008"),
      Import(1306, 1, "XSM", kMotifFileType, kCsPro, "v1.33.016"),
      Import(1307, 1, "XSM", kMotifFileType, kCsPro, "v1.33.026"),
      Import(1308, 1, "XSM", kMotifFileType, kCsPro, "v1.33.027"),
      // Stitch text format.
      Import(1401, 1, "SPF", kPatternFileType, "Stitch", "v1"),
      // WinStitch/MacStitch charts.
      Import(1501, 1, "CHART", kChartFileType, kStudio, "v1->2"),
      Import(1502, 2, "CHART", kChartFileType, kWin2009, "v3"),
      Import(1503, 3, "CHART", kChartFileType, kWin2010, "v3"),
      // Archives.
      Import(1601, 1, "ZIP", kArchiveFileType),
      Import(1602, 2, "7Z", kArchiveFileType),
      Import(1603, 3, "RAR", kArchiveFileType),
      Import(1604, 4, "BZ2", kArchiveFileType),
      // WinStitch/MacStitch motifs.
      Import(1701, 1, "MOTIF", kMotifFileType, kStudio, "v1"),
      Import(1702, 2, "MOTIF", kMotifFileType, kWin2009, "v2"),
      Import(1703, 3, "MOTIF", kMotifFileType, kWin2010, "v2"),
      // Machine embroidery.
      Import(1801, 1, "DST", kEmbroideryFileType),
      Import(1802, 2, "EXP", kEmbroideryFileType),
      Import(1803, 3, "PES", kEmbroideryFileType),
      Import(1804, 4, "KSM", kEmbroideryFileType),
      Import(1805, 5, "PCS", kEmbroideryFileType),
      Import(1806, 6, "10O", kEmbroideryFileType),
      Import(1807, 7, "JEF", kEmbroideryFileType),
      Import(1808, 8, "SEW", kEmbroideryFileType),
      Import(1809, 9, "JEF+", kEmbroideryFileType),
      Import(1810, 10, "STX", kEmbroideryFileType),
      Import(1811, 11, "VP3", kEmbroideryFileType),
      Import(1812, 12, "XXX", kEmbroideryFileType),
      Import(1813, 13, "PCD", kEmbroideryFileType),
      Import(1814, 14, "PCQ", kEmbroideryFileType),
      Import(1815, 15, "PCM", kEmbroideryFileType),
      Import(1816, 16, "PLT", kEmbroideryFileType),
      Import(1817, 17, "THR", kEmbroideryFileType),
      Import(1818, 18, "DXF", kDrawingFileType, kAutoCad, "v12->?"),
      Import(1819, 19, "EMD", kEmbroideryFileType),
      Import(1820, 20, "SHV", kEmbroideryFileType),
      Import(1821, 21, "PSF", kEmbroideryFileType),
      // Cross Stitch Pro patterns.
      Import(1901, 1, "XSP", kPatternFileType, kCsPro, "v1.32, v1.33"),
      // WinStitch/MacStitch borders.
      Import(2001, 1, "BORDER", kBorderFileType, kWin2009, "v1->2"),
      Import(2002, 2, "BORDER", kBorderFileType, kWin2009, "v3"),
      Import(2003, 3, "BORDER", kBorderFileType, kWin2010, "v3"),
      // I.L.SOFT / X-Stitch Designer Gold.
      Import(2101, 1, "PT7", kPatternFileType, "Stitch R-XP®", "v4.1"),
      Import(2102, 2, "JGG", kPatternFileType, "Jane Greenoff CS Designer Gold®", "v4, v4.1"),
      Import(2103, 3, "PT6", kPatternFileType, kDesignerGold, "v3"),
      Import(2104, 4, "PT5", kPatternFileType, kDesignerGold, "v2"),
      Import(2105, 5, "RXT", kTextPatternFileType, kDesignerGold, "v2->v4.1"),
      // Knitting motifs, Kreuzstich, DigiStitch.
      Import(2201, 1, "SMM", kPatternFileType, "Stitch and Motif Maker", "v3"),
      Import(2301, 1, "KRZ", kPatternFileType, "Kreuz", "v2.0->v2.2"),
      Import(2401, 1, "PTN", kPatternFileType, "DigiStitch", "v3, v4"),
      // Quilting robots.
      Import(2501, 1, "HQF", kQuiltingFileType),
      Import(2502, 2, "CQP", kQuiltingFileType),
      Import(2503, 3, "CMD", kQuiltingFileType),
      Import(2504, 4, "TXT", kQuiltingFileType),
      Import(2505, 5, "IQP", kQuiltingFileType),
      Import(2506, 6, "QLI", kQuiltingFileType),
      Import(2507, 7, "SSD", kQuiltingFileType),
      Import(2508, 8, "PAT", kQuiltingFileType),
      Import(2509, 9, "MQR", kQuiltingFileType),
      // PixelHobby boards.
      Import(2601, 1, "PHD", kPatternFileType, kPixelHobby, "v1, v2"),
      // Exports: PCStitch.
      Export(3301, 257, "PAT", kPatternFileType, kPcsStd, "v7.00.22", "", 999, 1, 200),
      Export(3302, 258, "PAT", kPatternFileType, kPcsPro, "v8.03.08", "", 999, 1, 200),
      Export(3303, 260, "PAT", kPatternFileType, kPcsPro, "v9.00.01", "", 999, 1, 200),
      // Pattern Maker and PixelHobby.
      Export(3401, 513, "PAT", kChartFileType, kPm3, "v4.07", "", 999, 0, 150),
      Export(3402, 514, "XSD", kChartFileType, kPm4, "v4.07", "", 999, 0, 150),
      Export(3403, 515, "PHD", kChartFileType, kPixelHobby, "v2", "", 999, 0, 254),
      Export(3404, 516, "PHD", kChartFileType, kPixelHobby, "v1", "", 999, 0, 254),
      // StitchCraft, Velmorin.
      Export(3501, 769, "SCC", kChartFileType, kCraft, "v3.00", "", 4000, 0, 999),
      Export(3601, 1025, "CRX", kPatternFileType, kVelmorin, "v1.11", "", 999, 0, 254),
      // Chart pictures at 8 and 16 pixels per stitch.
      Export(3701, 1281, "BMP", kPictureFileType, "8", "", "", 9999, 1, 999),
      Export(3702, 1282, "BMP", kPictureFileType, "16", "", "", 9999, 1, 999),
      // WinStitch/MacStitch.
      Export(3801, 1537, "MOTIF", kMotifFileType, kStudio, "v1", "", 999, 1, 90),
      Export(3802, 1538, "CHART", kPatternFileType, kStudio, "v1", "", 999, 1, 90),
      Export(3803, 1539, "MOTIF", kMotifFileType, kWin2009, "v2", "", 999, 1, 255),
      Export(3804, 1540, "CHART", kPatternFileType, kWin2009, "v3", "", 999, 1, 255),
      // Cross Stitch Pro.
      Export(3901, 1793, "XSM", kMotifFileType, kCsPro, "v1.33.16", "", 999, 1, 219),
      Export(3902, 1794, "XSP", kPatternFileType, kCsPro, "v1.33.16", "", 999, 1, 219),
      // Machine embroidery (2051, variant 3, is read but not written).
      Export(4001, 2049, "DST", kEmbroideryFileType, "", "", "", 32767, 1, 255),
      Export(4002, 2050, "EXP", kEmbroideryFileType, "", "", "", 32767, 1, 255),
      Export(4003, 2052, "KSM", kEmbroideryFileType, "", "", "", 32767, 1, 255),
      Export(4004, 2053, "PCS", kEmbroideryFileType, "", "", "", 32767, 1, 16),
      Export(4005, 2054, "10O", kEmbroideryFileType, "", "", "", 32767, 1, 255),
      Export(4006, 2055, "JEF", kEmbroideryFileType, "", "", "", 32767, 1, 255),
      // AutoCAD, PDF.
      Export(4101, 2305, "DXF", kDrawingFileType, kAutoCad, "v12", "", 32767, 1, 255),
      Export(4201, 2561, "PDF", kPdfFileType, "Adobe®", "A4", "v1.3", 32767, 1, 255),
      Export(4202, 2562, "PDF", kPdfFileType, "Adobe®", "A3", "v1.3", 32767, 1, 255),
      // Designs saved in the own format as our own.
      FormatCatalogRow{9901, 1, "UXS", 0, {}, {}, {}, "Tolvarenne version 1.00.00->1.08.00"},
  });
}();

// The export codes (the values ExportAs may take), in catalogue order; each
// names its catalogue row and so its writer version and extension.
struct ExportCodeEntry {
  std::int16_t ExportCode = 0;
  const FormatCatalogRow* Row = nullptr;
};

inline constexpr auto ExportCodes = [] {
  constexpr std::size_t kCount = [] {
    std::size_t n = 0;
    for (const auto& row : FormatCatalog) n += row.IsExportRow() ? 1 : 0;
    return n;
  }();
  std::array<ExportCodeEntry, kCount> codes{};
  std::size_t i = 0;
  for (const auto& row : FormatCatalog) {
    if (row.IsExportRow()) codes[i++] = {row.ExportCode, &row};
  }
  return codes;
}();

// The default export file name of each export family (ExportAs / 256).
inline constexpr std::array<std::string_view, 11> ExportFamilyNames = {
    "Tolvarenne", "PCStitch", "Pattern Maker", "StitchCraft", "Velmorin", "Picture",
    "X-Stitch Studio", "Cross Stitch Pro", "Machine", "AutoCAD", "Adobe"};

// Values the last catalogue look-up left for the export panel and the export
// run, and the separator the caller chooses for descriptions.
struct FormatCatalogState {
  std::int16_t ExportVersionIndex = 0;
  std::int16_t ExportMaxSize = 0;
  std::int16_t ExportMinColors = 0;
  std::int16_t ExportMaxColors = 0;
  std::string TypeLabelSeparator = " - ";  // " - " or a tab
};

FormatCatalogState& CatalogState();

// The catalogue row of a code, or nullptr.
const FormatCatalogRow* FindCatalogRow(std::int16_t code);
// The catalogue row of an export code, or nullptr.
const FormatCatalogRow* FindExportRow(std::int16_t export_code);
// The number of rows of a family; -1 for a family the catalogue does not know
// (families 0..48 and 99 exist, some of them without rows).
std::int16_t CatalogRowCount(std::int16_t family);

// What a catalogue code names: a family's row count (row 0), a row, or
// nothing. Asking for a row sets ExportVersionIndex, and for an export row the
// three limits too; anything else leaves CatalogState() unchanged.
struct CatalogEntry {
  enum class Kind { kNone, kRowCount, kRow };
  Kind EntryKind = Kind::kNone;
  std::int16_t RowCount = 0;
  const FormatCatalogRow* Row = nullptr;
};
CatalogEntry GetFormatCatalogEntry(std::int16_t code);

// "." + the extension in lower case + TypeLabelSeparator + the language text
// of key with %1..%3 filled in.
std::string FormatTypeLabel(std::string_view extension, std::uint16_t key, std::string_view p1,
                            std::string_view p2, std::string_view p3);
// A row's description: its FormatTypeLabel, or its fixed text.
std::string CatalogDescription(const FormatCatalogRow& row);

// The lower-case extension an export code writes; "" for a code not in the table.
std::string GetExportExtension(std::int16_t export_as);
