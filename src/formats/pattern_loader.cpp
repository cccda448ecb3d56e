/*
 * Turns the file at CurrentPatternPath into a loaded model and, when that model is the shown
 * pattern, into what the window displays. LoadPatternFile sends an archive extension to the
 * signature check and other extensions to TryExtensionReaders, then records the family found, 0
 * standing for nothing read. A container goes on to LoadContainer, which reads its first member;
 * the shown pattern's other results go to ShowArchive or straight to the window. The steps
 * communicate through MainState() and the model, so their order matters: SelectedFileFamily must
 * name the container before LoadLibraryMember runs, and a container's label and member rows are
 * taken before the model is reset for a member.
 */
#include "formats/pattern_loader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

#include "base/ascii_case.h"
#include "base/file_helpers.h"
#include "base/path_helpers.h"
#include "formats/format_families.h"
#include "formats/loader_ports.h"
#include "formats/pattern_file.h"
#include "formats/supported_versions.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "services/busy_cursor.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "services/status_line.h"
#include "services/text_keys.h"

namespace {

// ArchiveKind returns the position here plus one, so the order is part of its contract: "ZIP"
// gives 1 and "BZ2" gives 4.
constexpr std::array<std::string_view, 4> kArchiveExtensions = {"ZIP", "7Z", "RAR", "BZ2"};

// The information pages of an archive.
constexpr int kPageInsideArchive = 16;
constexpr int kPageArchiveEmpty = 10;
constexpr int kPageArchiveNotOpened = 9;
constexpr int kPageArchiveListed = 11;
constexpr int kPageArchivesOff = 12;

// Compares addresses, not contents: a copy of the shown pattern counts as a scratch model.
bool IsShown(const PatternModel& pattern) { return &pattern == &Pattern(); }

// A single-precision version as it reads: "7", "1.33".
std::string RealText(float value) {
  char text[32];
  // For a float, to_chars writes the shortest text that reads back as the same value, so 1.33f
  // gives "1.33" and not the digits of its double. It writes no terminating null, hence the length
  // taken from result.ptr.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string HexText(std::int32_t value) {
  char text[16];
  // %X needs an unsigned argument; a negative number therefore shows its two's complement, -1 as
  // FFFFFFFF.
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
  return text;
}

const ExtensionReader* ContainerRow(std::int16_t container, std::span<const ExtensionReader> table) {
  for (const ExtensionReader& row : table) {
    // A family can have rows that cannot read members; these are passed over, and the first one
    // that can is used.
    if (row.Family == container && row.ReadMember != nullptr) return &row;
  }
  return nullptr;
}

// Reads one member with the container's member reader: the member's family,
// or 0. The model keeps the container's member list across its reset.
std::int16_t ReadMember(PatternModel& pattern, std::int16_t container, int item_data,
                        std::span<const ExtensionReader> table) {
  const ExtensionReader* row = ContainerRow(container, table);
  if (row == nullptr) return 0;
  // PatternFile finds the member's start and length through this index, so it must be set before
  // the reader opens the file.
  pattern.LibraryMemberIndex = MemberIndexForRow(container, item_data);
  const std::int16_t family = row->ReadMember(pattern) ? MemberFamily(container) : std::int16_t{0};
  pattern.LoadedFormatFamily = family;
  return family;
}

std::vector<MemberRow> MemberRows(const PatternModel& pattern) {
  std::vector<MemberRow> rows;
  // The lesser of the two counts keeps the loop inside the list: a count of 12 with 10 entries
  // gives ten rows, with item data 1 to 10.
  const int count = std::min<int>(pattern.LibraryMemberCount, pattern.LibraryMembers.Count());
  for (int i = 1; i <= count; ++i) rows.push_back({pattern.LibraryMembers[i].Name, i});
  return rows;
}

// Step 3 of a load: a container read by its reader.
void LoadContainer(PatternModel& pattern, std::int16_t container, bool load_only,
                   std::span<const ExtensionReader> table) {
  pattern.LoadedFormatFamily = container;
  // A scan-only read needs just the container's family, so neither the version is checked nor a
  // member read.
  if (pattern.ScanOnlyRead || MainState().ScanOnlyMode) return;
  if (!IsShown(pattern) || load_only) {
    // A quiet read: the version decides, then the first member is read.
    if (!IsFormatVersionSupported(pattern, false)) {
      // Family 0 reports that nothing was read, although the caller of LoadPatternFile still
      // learns the container through container_family.
      pattern.LoadedFormatFamily = 0;
      return;
    }
    if (pattern.LibraryMemberCount > 0) {
      // Clears the container's own fields before the member fills the model. Item data 1 is the
      // first row that MemberRows lists.
      ResetPattern(pattern);
      ReadMember(pattern, container, 1, table);
    }
    return;
  }
  MainWindowState& main = MainState();
  LoaderWindowPort& window = LoaderWindow();
  // Reading a member replaces LoadedFormatFamily with the member's family, so the container is
  // remembered here for LoadLibraryMember, now and at later clicks in the list.
  main.SelectedFileFamily = container;
  if (!IsFormatVersionSupported(pattern, true)) {
    window.BuildPatternInfo();
    pattern.LoadedFormatFamily = 0;
    main.PatternDisplayed = false;
    window.EnablePreview(false);
    return;
  }
  const std::vector<MemberRow> rows = MemberRows(pattern);
  window.ShowMemberList(rows);
  // A container without members is shown as it is; rows.front() below needs at least one row.
  if (rows.empty()) {
    window.ShowLoadedPattern();
    return;
  }
  // Selecting the first row loads and shows the first member.
  LoadLibraryMember(pattern, rows.front().ItemData, table);
}

// Step 6: an archive in the file list.
void ShowArchive() {
  MainWindowState& main = MainState();
  LoaderWindowPort& window = LoaderWindow();
  const std::int16_t archives = Setting().Archives;
  main.PatternDisplayed = false;
  int page = kPageArchivesOff;
  // Being inside an extracted archive outranks the setting, so no question is asked there.
  // Otherwise the empty archive is settled before the question, and a setting other than 1 or 2
  // keeps the page chosen above.
  if (!main.PreviousFolder.empty()) {
    page = kPageInsideArchive;
  } else if ((archives == 1 || archives == 2) && main.ArchiveMemberCount == 0) {
    page = kPageArchiveEmpty;
  } else if (archives == 1) {
    // The question stands over the archive's row, not over the page of the
    // file shown before. An archive that was not extracted (the user told
    // why) leaves the browser where it was, unless it is gone.
    window.ShowSelectionBeforeQuestion();
    // The archive is browsed only after a Yes. Success returns at once, without an information
    // page; a No and a failed extraction both go on to the same page.
    if (AskQuestion(question_code::kOpenArchive) == kAnswerYes && Archives().BrowseExtractedArchive()) return;
    page = kPageArchiveNotOpened;
  } else if (archives == 2) {
    window.SetPreviousFolderCaption(GetText(text_key::kPreviousFolderCaption));
    page = kPageArchiveListed;
  }
  window.BuildPatternInfo();
  window.ShowInfoPage(page, 0);
}

}  // namespace

int ArchiveKind(std::string_view extension) {
  for (std::size_t i = 0; i < kArchiveExtensions.size(); ++i) {
    if (kArchiveExtensions[i] == extension) return static_cast<int>(i) + 1;
  }
  return 0;
}

namespace {

// A reader that refuses a file at its signature leaves the reset model
// alone; one that took the file set its version or figures before failing.
bool HoldsPartOfARead(const PatternModel& pattern) {
  // One field that is set is enough: a reader that stored version 1.33 and then failed makes this
  // true, and LoadPatternFile reports it as ReadNotFinished.
  return pattern.FileVersionReal != 0 || pattern.FileVersionNumber != 0 || !pattern.FileVersionText.empty() ||
         pattern.PatternWidth > 0 || pattern.PatternHeight > 0 || pattern.ColorCount > 0;
}

}  // namespace

bool LoadAsksToOpenArchive(const std::string& path) {
  const std::string extension = ToUpperAscii(SplitPath(kSplitFileName | kSplitExtension, path));
  return ArchiveKind(extension) != 0 && MainState().PreviousFolder.empty() && Setting().Archives == 1;
}

void ShowArchiveNotOpened() {
  MainState().PatternDisplayed = false;
  LoaderWindow().ShowInfoPage(kPageArchiveNotOpened, 0);
}

std::int16_t TryExtensionReaders(PatternModel& pattern, std::string_view extension,
                                 std::span<const ExtensionReader> table) {
  bool first = true;
  bool after_probe = false;
  for (const ExtensionReader& row : table) {
    if (row.Extension != extension) continue;
    // The caller has reset the model for the first try, and what a probe row leaves is kept for
    // the row after it. With rows A, probe, B for one extension, A runs on the caller's model, the
    // probe after a reset, and B without one.
    if (!first && !after_probe) ResetPattern(pattern);
    first = false;
    if (row.Read(pattern)) {
      // Such a reader handles several families and has itself put the one it found into
      // LoadedFormatFamily.
      if (row.Family != family::kStoredInFile) return row.Family;
      pattern.IdentityStoredInFile = true;
      return pattern.LoadedFormatFamily;
    }
    // A reader that took the file and stopped at one of the program's own
    // limits has said what the file is: no later reader of the extension
    // (the text page of a TXT) shows it as something else.
    if (pattern.ReadLimitMet != ReadLimit::kNone) return 0;
    after_probe = row.IsProbe;
  }
  return 0;
}

void LoadPatternFile(PatternModel& pattern, bool load_only, std::span<const ExtensionReader> table,
                     std::int16_t* container_family) {
  MainWindowState& main = MainState();
  const bool shown = IsShown(pattern);
  const bool probing = pattern.ScanOnlyRead || pattern.SizeOnlyRead || main.ScanOnlyMode || main.SizeOnlyMode;
  if (shown && !probing) SetBusyCursor(true);
  const std::string extension = ToUpperAscii(SplitPath(kSplitFileName | kSplitExtension, main.CurrentPatternPath));
  pattern.LoadedFormatFamily = 0;
  if (shown) {
    main.PatternDisplayed = false;
    main.ArchiveSkippedInExport = false;
  }

  std::int16_t found = 0;
  // An archive extension never reaches the reader table. During an export the archive is not even
  // checked: found stays 0, and ArchiveSkippedInExport tells why.
  if (const int kind = ArchiveKind(extension); kind != 0) {
    if (ExportRun().ExportRunning) {
      if (shown) main.ArchiveSkippedInExport = true;
    } else if (Archives().CheckArchiveSignature(pattern, kind, 2)) {
      found = family::kArchive;
    }
  } else {
    found = TryExtensionReaders(pattern, extension, table);
  }
  if (shown) {
    // These four are set on success too, to false, kNone or 0, so that no reason from an earlier
    // failure survives. Size and open error are looked up only for a whole file, when
    // LibraryMemberIndex is below 1.
    main.ReadNotFinished = found == 0 && HoldsPartOfARead(pattern);
    main.ReadTooLarge = found == 0 && pattern.LibraryMemberIndex < 1 && IsTooLargeToRead(main.CurrentPatternPath);
    main.ReadLimitMet = found == 0 ? pattern.ReadLimitMet : ReadLimit::kNone;
    main.ReadOpenError = found == 0 && pattern.LibraryMemberIndex < 1 ? FileOpenError(main.CurrentPatternPath) : 0;
  }
  pattern.LoadedFormatFamily = found;
  // Must come before LoadContainer, which overwrites LoadedFormatFamily with the member's family
  // or 0.
  if (container_family != nullptr) *container_family = IsContainerFamily(found) ? found : std::int16_t{0};

  if (IsContainerFamily(found)) {
    LoadContainer(pattern, found, load_only, table);
  } else if (shown && !load_only && !pattern.ScanOnlyRead && !main.ScanOnlyMode) {
    if (found == family::kArchive) {
      ShowArchive();
    } else {
      LoaderWindow().ShowLoadedPattern();
    }
  }
  if (shown && !probing && !load_only) SetBusyCursor(false);
}

void LoadLibraryMember(PatternModel& pattern, int item_data, std::span<const ExtensionReader> table) {
  MainWindowState& main = MainState();
  LoaderWindowPort& window = LoaderWindow();
  const std::int16_t container = main.SelectedFileFamily;
  if (pattern.LibraryMemberCount > 0) {
    // The label is made from the version fields and the member count in the model, so it is set
    // before the reset below.
    window.SetMemberLabel(MemberListLabel(pattern, container));
  }
  pattern.LoadedFormatFamily = family::kLoading;
  ShowStatusNow(status::kLoading);  // no choice meanwhile loads another member inside this one
  window.ClearPreviewLabel();
  ResetPattern(pattern);
  // The result is not tested here: the window is updated after a failed read as well, when the
  // container's reader has left LoadedFormatFamily at 0.
  ReadMember(pattern, container, item_data, table);
  window.ShowLoadedPattern();
}

std::string MemberListLabel(const PatternModel& pattern, std::int16_t container_family) {
  namespace tk = text_key;
  std::uint16_t key = 0;
  std::string product = "PCStitch\u00AE";
  switch (container_family) {
    case family::kVelmorinLibrary:
      key = tk::kVelmorinLibraryLabel;
      product = "Velmorin";
      break;
    case family::kPCStitchLibrary: key = tk::kPCStitchLibraryLabel; break;
    case family::kPCStitchBorder: key = tk::kPCStitchBorderLabel; break;
    case family::kPCStitchFont: key = tk::kPCStitchFontLabel; break;
    case family::kPCStitchCustomStitch: key = tk::kPCStitchCustomStitchLabel; break;
    default: return "";
  }
  return GetText(key, " " + std::to_string(pattern.LibraryMemberCount), product) + MemberLabelVersionSuffix(pattern);
}

std::string MemberLabelVersionSuffix(const PatternModel& pattern) {
  const float real = pattern.FileVersionReal;
  const std::int32_t number = pattern.FileVersionNumber;
  // A version text wins over both numbers. Without it, real 1.33 and number 26 give " v1.33
  // (0x1A)", and real 7 alone gives " v7". A negative number fails the combined test and is shown
  // alone in hexadecimal, without the real.
  if (!pattern.FileVersionText.empty()) return " v" + pattern.FileVersionText;
  if (real > 0 && number > 0) return " v" + RealText(real) + " (0x" + HexText(number) + ")";
  if (number != 0) return " (0x" + HexText(number) + ")";
  if (real > 0) return " v" + RealText(real);
  return "";
}

bool IsFormatVersionSupported(const PatternModel& pattern, bool show_page) {
  const VersionVerdict verdict = CheckFormatVersion(pattern);
  if (verdict == VersionVerdict::kSupported) return true;
  if (show_page) LoaderWindow().ShowInfoPage(VersionInfoPage(verdict), 0);
  return false;
}
