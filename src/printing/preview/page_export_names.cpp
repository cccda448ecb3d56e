/*
 * Builds the file names of a page export and the bytes of its web page from strings alone,
 * touching no disk. Two base names are cut from the same pattern path: one for files placed
 * straight in the export folder, one for the web page and its picture folder. The picture links
 * inside the web page repeat the names PageExportTarget builds, so both must get the same page
 * count and web name, or the links miss their files.
 */
#include "printing/preview/page_export_names.h"

#include "base/day_and_version.h"
#include "base/path_helpers.h"
#include "base/text_codec.h"
#include "model/export_names.h"
#include "model/format_catalog.h"

#include "services/update_check.h"

using catalog_detail::kOwnProduct;

std::string PageExportFormatName(std::int16_t format) {
  switch (format) {
    case kPageExportBmp: return "BMP";
    case kPageExportGif: return "GIF";
    case kPageExportJpg: return "JPG";
    case kPageExportTif: return "TIF";
    case kPageExportMultiTif: return "TIF (multipage)";
    case kPageExportHtml: return "HTML";
    case kPageExportPdf: return "PDF";
    default: return "";
  }
}

// With 5 pages, page 7 becomes "07"; with 120 pages it becomes "007", so names sort in page order.
// A number that is already long enough is left uncut.
std::string PageNumberText(int page, int page_count) {
  std::size_t digits = 2;
  if (page_count > 99) digits = std::to_string(page_count).size();
  std::string text = std::to_string(page);
  if (text.size() < digits) text.insert(0, digits - text.size(), '0');
  return text;
}

std::string PageExportName(std::string_view pattern_path) {
  std::string name = SafeExportBaseName(SplitPath(kSplitFileName | kSplitNoExtension, pattern_path));
  return name.empty() ? std::string(kOwnProduct) : name;
}

// The product name goes through the same clean-up as the pattern, so the fallback also obeys the
// web name's character set.
std::string PageExportWebName(std::string_view pattern_path) {
  const std::string name = SplitPath(kSplitFileName | kSplitNoExtension | kSplitSafeName, pattern_path);
  return name.empty() ? SplitPath(kSplitFileName | kSplitNoExtension | kSplitSafeName, kOwnProduct) : name;
}

std::string PageExportWebPagePath(std::string_view folder, std::string_view pattern_path) {
  return std::string(folder) + PageExportWebName(pattern_path) + ".html";
}

std::string PageExportWebFolder(std::string_view folder, std::string_view pattern_path) {
  return std::string(folder) + PageExportWebName(pattern_path) + "_files/";
}

std::string PageExportTarget(std::int16_t format, std::string_view folder, std::string_view pattern_path, int page,
                             int page_count) {
  const std::string base = std::string(folder) + PageExportName(pattern_path);
  const std::string number = PageNumberText(page, page_count);
  switch (format) {
    case kPageExportBmp: return base + "-" + number + ".bmp";
    case kPageExportGif: return base + "-" + number + ".gif";
    case kPageExportJpg: return base + "-" + number + ".jpg";
    case kPageExportTif: return base + "-" + number + ".tif";
    // One file takes the whole run here, as with the PDF below, so the page number is left out and
    // each page gives the same path.
    case kPageExportMultiTif: return base + ".tif";
    case kPageExportHtml: return PageExportWebFolder(folder, pattern_path) + "page-" + number + ".jpg";
    case kPageExportPdf: return base + "-print.PDF";
    default: return "";
  }
}

std::string PageExportWebPage(std::string_view web_name, int page_count) {
  const std::string product(kOwnProduct);
  // The links are relative, so the page and its picture folder can be moved together.
  const std::string r = "./" + std::string(web_name) + "_files/";
  auto q = [](const std::string& text) { return "\"" + text + "\""; };
  std::string page;
  auto line = [&page](const std::string& text) { page += text + "\r\n"; };
  line("<html><head><title>" + product + "</title></head>");
  line("<body bgcolor=#c0c0c0 background=" + q(r + "background.png") + " bgproperties=fixed>");
  line("<br/><div align=center><img src=" + q(r + "logo.png") + " border=0 title=" + q("") + " alt=" + q("") +
       "/></div><br/>");
  for (int n = 1; n <= page_count; ++n)
    line("<br/><div align=center><img src=" + q(r + "page-" + PageNumberText(n, page_count) + ".jpg") +
         " border=1 title=" + q("") + " alt=" + q("") + "/></div><br/>");
  line("<br/><div align=center>" + product + " version " + FormatVersionNumber(kRunningVersion) + " - " +
       std::string(kRightsNotice) + "</div>");
  line("</html>");
  return EncodeWindows1252(page);
}
