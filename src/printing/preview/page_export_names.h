#pragma once
// The names and the web page of the preview's page export. Pure.
#include <cstdint>
#include <string>
#include <string_view>

// PPFmtPag values.
enum PageExportFormat : std::int16_t {
  kPageExportBmp = 0,
  kPageExportGif = 1,
  kPageExportJpg = 2,
  kPageExportTif = 3,
  kPageExportMultiTif = 4,
  kPageExportHtml = 5,
  kPageExportPdf = 6,
};

// The format's name in the question: "BMP" .. "PDF".
std::string PageExportFormatName(std::int16_t format);

// The page number in names: two digits up to 99 pages, else as many digits
// as the page count has, so that page 100 never shares a name with page 1.
std::string PageNumberText(int page, int page_count);

// N: the pattern's file name without extension, cleaned so that it cannot
// leave the export folder; the product's name when nothing is left.
std::string PageExportName(std::string_view pattern_path);
// M: N lower-cased, every character outside ()-.0-9[]a-z{} as "_".
std::string PageExportWebName(std::string_view pattern_path);

// The file a page goes to (folder ends with '/'): N-NN.ext for formats 0 to
// 3, N.tif for 4, M_files/page-NN.jpg for 5, N-print.PDF for 6.
std::string PageExportTarget(std::int16_t format, std::string_view folder, std::string_view pattern_path, int page,
                             int page_count);
// The web page (format 5): folder + M + ".html", and its picture folder.
std::string PageExportWebPagePath(std::string_view folder, std::string_view pattern_path);
std::string PageExportWebFolder(std::string_view folder, std::string_view pattern_path);

// The web page's bytes: Windows-1252, lines ended by CR LF.
std::string PageExportWebPage(std::string_view web_name, int page_count);

// The rights notice the web page carries.
inline constexpr std::string_view kRightsNotice = "Copyright \xC2\xA9 2026 the Tolvarenne developers";
