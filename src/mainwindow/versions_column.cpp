#include "mainwindow/versions_column.h"

#include <charconv>
#include <utility>

#include "base/ascii_case.h"
#include "base/path_helpers.h"
#include "formats/format_families.h"
#include "formats/pattern_loader.h"
#include "formats/reader_table.h"
#include "mainwindow/browser_listing.h"
#include "mainwindow/file_browser_window.h"
#include "model/main_state.h"
#include "services/settings.h"
#include "services/status_line.h"

namespace {

bool filling = false;

// A version sits in a file's header: most files are settled by their first
// bytes, and only a file whose header runs on is read whole.
constexpr std::int32_t kVersionPrefixBytes = 64 * 1024;

// Restores what the fill changes, also when a read throws.
class FillScope {
 public:
  explicit FillScope(FileBrowserWindow& window)
      : window_(window), path_(MainState().CurrentPatternPath), status_(window.StatusLineText()) {
    filling = true;
    window_.SetBusy(true);
  }
  ~FillScope() {
    MainState().CurrentPatternPath = path_;
    window_.SetStatusLineText(status_);
    filling = false;
    window_.SetBusy(false);
  }
  FillScope(const FillScope&) = delete;
  FillScope& operator=(const FillScope&) = delete;

 private:
  FileBrowserWindow& window_;
  std::string path_;
  std::string status_;
};

std::string RealText(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace

bool FillingVersions() { return filling; }

std::string VersionCellText(const PatternModel& probed, bool recognised) {
  if (!recognised) return "-";
  std::string text = probed.FileVersionText.empty() ? RealText(probed.FileVersionReal) : probed.FileVersionText;
  return text == "0" ? "-" : text;
}

namespace {

// Reads the file's header into `scratch` as the column does; true when a
// reader recognised it. The readers take the path from CurrentPatternPath,
// which is given back as it was.
bool ProbeFile(const std::string& path, PatternModel& scratch) {
  const std::string extension = ToUpperAscii(SplitPath(kSplitFileName | kSplitExtension, path));
  // An archive would be opened by the archive tool: it has no version.
  if (ArchiveKind(extension) != 0) return false;
  const ExtensionReader* reader = FindReader(extension);
  if (reader == nullptr || !IsRegularFile(path)) return false;
  const std::string shown = std::exchange(MainState().CurrentPatternPath, path);
  scratch.ScanOnlyRead = true;
  scratch.SizeOnlyPrefix = kVersionPrefixBytes;
  LoadPatternFile(scratch);
  if (scratch.SizeOnlyPrefixRanOut && scratch.LoadedFormatFamily == 0) {
    scratch = PatternModel();
    scratch.ScanOnlyRead = true;
    LoadPatternFile(scratch);
  }
  MainState().CurrentPatternPath = shown;
  // Every reader but the own format's gives its family on success; the own
  // format sets its version only once the signature matched.
  return scratch.LoadedFormatFamily != 0 || reader->Family == family::kStoredInFile;
}

}  // namespace

std::string ProbeFileVersion(const std::string& path) {
  PatternModel scratch;
  const bool recognised = ProbeFile(path, scratch);
  return VersionCellText(scratch, recognised);
}

bool IsPatternOfItsOwn(const std::string& path) {
  PatternModel scratch;
  const bool recognised = ProbeFile(path, scratch);
  return recognised && scratch.LoadedFormatFamily != family::kTextPage;
}

std::vector<std::string> ReadVersionTexts(std::string_view folder, const std::vector<std::string>& names) {
  const std::string prefix = AddBackslash(folder);
  std::vector<std::string> rows;
  rows.reserve(names.size());
  for (const std::string& name : names) rows.push_back(ProbeFileVersion(prefix + name));
  return rows;
}

void FillVersionsList(FileBrowserWindow& window) {
  const int count = window.FileRowCount();
  if (count == 0 || filling) return;
  FillScope scope(window);
  // Shown without a turn of the events: a key taken meanwhile would load a
  // file the scope then forgets.
  ShowStatusNow(status::kListingVersions);
  window.SetVersionRows({});
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(count));
  for (int row = 0; row < count; ++row) names.push_back(window.FileRowText(row));
  window.SetVersionRows(ReadVersionTexts(Setting().ReadPath, names));
}
