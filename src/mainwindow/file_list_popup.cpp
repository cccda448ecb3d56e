/*
 * Runs the right-click menu of the pattern file list, from the mouse press to the entry chosen.
 * The press first selects the line, which loads its file, and only then reads the program-wide
 * state and the loaded pattern to work out what the menu offers. The entry handlers work later
 * from that same state, above all CurrentPatternPath and PopupProgramList, so the list has to be
 * rebuilt before each menu opens. Line arithmetic, information text and case renames are kept in
 * functions that take plain values, apart from the window. Renaming and reopening both turn on
 * whether CurrentPatternPath still names the selected file when its line is selected again.
 */
#include "mainwindow/file_list_popup.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "base/ascii_case.h"
#include "base/path_helpers.h"
#include "base/replacement/file_rename.h"
#include "base/text_fields.h"
#include "base/utf8_characters.h"
#include "base/value_helpers.h"
#include "commands/command_dispatch.h"
#include "formats/embroidery/colour_companions.h"
#include "mainwindow/desktop_wallpaper.h"
#include "mainwindow/external_programs.h"
#include "mainwindow/versions_column.h"
#include "model/main_state.h"
#include "services/dialog_state.h"
#include "services/external_program_options.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/program_start_port.h"
#include "services/settings.h"
#include "services/system_reasons.h"
#include "services/text_keys.h"

namespace tk = text_key;

namespace {

constexpr std::int16_t kPixelHobbyFamily = 26;

std::string Number(std::int64_t value) { return FormatCount(value); }

// The shortest decimal form of a single-precision value, without exponent.
std::string ShortestDecimal(float value) {
  // Without a precision the digits are only as many as identify the float, so 64 characters hold
  // any finite value: the largest takes 39 digits, the smallest about 50 characters with the
  // leading zeros. That is why the error code of the result is not looked at.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

std::string FileName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Works character by character, not byte by byte, so a multi-byte UTF-8 letter is never cut. The
// result is built afresh because a letter's other case may take a different number of bytes.
std::string CaseOf(const std::string& text, bool upper) {
  std::string out;
  for (std::string_view character : SplitCharacters(text))
    out += upper ? UpperCharacter(character) : LowerCharacter(character);
  return out;
}
std::string LowerCaseText(const std::string& text) { return CaseOf(text, false); }
std::string UpperCaseText(const std::string& text) { return CaseOf(text, true); }

std::string PopupFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

// Captions beyond the limit are cut from the end, so the remaining ones keep their positions:
// caption n still belongs to entry n of PopupProgramList, which ProgramEntryClick relies on. The
// folder test compares plain strings, so ReadPath and SamplesFolder must be spelled alike to count
// as the same folder.
PopupMenuState PopupMenuStateOf(const PopupMenuInputs& inputs, const std::vector<std::string>& program_captions) {
  PopupMenuState state;
  state.ProgramCaptions = program_captions;
  if (static_cast<int>(state.ProgramCaptions.size()) > kMaxPopupPrograms)
    state.ProgramCaptions.resize(kMaxPopupPrograms);
  state.RenamesEnabled = inputs.PreviousFolder.empty() && inputs.ReadPath != inputs.SamplesFolder;
  state.WallpaperEnabled = inputs.PictureViewMode == 0;
  return state;
}

int FileListLineAt(float y, int top_index, int line_count) {
  // Tested before the division: with the list scrolled, a small negative y would otherwise give a
  // valid line just above the visible ones.
  if (y < 0) return -1;
  const int line = static_cast<int>(std::floor(y / kFileListLineHeight)) + top_index;
  return line >= 0 && line < line_count ? line : -1;
}

bool OffersExternalPrograms(std::int16_t selected_file_family, const std::string& path) {
  return selected_file_family <= 0 && ToUpperAscii(SplitPath(kSplitFileName | kSplitExtension, path)) != "UXS";
}

std::string PixelHobbyBoardsText(std::int16_t width, std::int16_t height) {
  const int w = width;
  const int h = height;
  // A width that is a multiple of neither 50 nor 40 keeps this count of 1, and the shape alone
  // picks the text; a square counts as portrait.
  int count = 1;
  std::uint16_t key = w > h ? tk::kLandscapeBasePlates : tk::kPortraitBasePlates;
  // The 50 test comes first, so a width such as 200, which both divide, is counted in boards 50
  // wide. 100 x 80 cells give (80 / 40) * (100 / 50) = 4 landscape boards; 80 x 100 fail this test
  // and give (100 / 50) * (80 / 40) = 4 portrait ones.
  if (w % 50 == 0) {
    count = (h / 40) * (w / 50);
    key = tk::kLandscapeBasePlates;
  } else if (w % 40 == 0) {
    count = (h / 50) * (w / 40);
    key = tk::kPortraitBasePlates;
  }
  return std::to_string(count) + " - " + GetText(key);
}

std::string FileInfoTextOf(const PatternModel& pattern, const FileInfoInputs& inputs) {
  const std::string name =
      inputs.ArchivePath.empty() ? inputs.Path : inputs.ArchivePath + "->" + FileName(inputs.Path);
  // The text read from the file wins over the number. A missing version leaves the number at 0,
  // which prints as "0" and is shown as a dash.
  std::string version = pattern.FileVersionText;
  if (version.empty()) version = ShortestDecimal(pattern.FileVersionReal);
  if (version == "0") version = "-";
  std::string date;
  // A file whose date cannot be read still gets its information text, with a dash for the date;
  // likewise a failed size query below shows 0 instead of the huge value file_size returns on
  // error.
  try {
    date = FormatFileDate(inputs.Path);
  } catch (const std::exception&) {
    date = "-";
  }
  std::error_code error;
  const auto length = std::filesystem::file_size(inputs.Path, error);
  std::string text = QuoteText(name, true) + "\n\n" +
                     GetText(tk::kInfoFileLine, inputs.FormatName, version, date,
                             Number(error ? 0 : static_cast<std::int64_t>(length))) +
                     "\n";
  if (pattern.IsEmbroideryPattern || pattern.IsQuiltPattern) {
    // No physical size from a count of 0 or less.
    if (pattern.FabricCountX > 0 && pattern.FabricCountY > 0) {
      // The casts keep the fraction that integer division would drop. The counts are per inch,
      // hence the 25.4 below: 140 stitches at count 14 are 10 inches, or 254 mm.
      const float width = static_cast<float>(pattern.PatternWidth) / static_cast<float>(pattern.FabricCountX);
      const float height = static_cast<float>(pattern.PatternHeight) / static_cast<float>(pattern.FabricCountY);
      text += "\n" + GetText(tk::kPopupDesignSize, FormatRounded(width, 1), FormatRounded(height, 1),
                             FormatRounded(width * 25.4f, 1), FormatRounded(height * 25.4f, 1));
    }
    const std::int64_t stitches =
        pattern.IsEmbroideryPattern ? pattern.EmbroideryStitchCount() : pattern.QuiltPointCount();
    const std::int64_t jumps = pattern.IsEmbroideryPattern ? pattern.EmbroideryJumpCount : pattern.QuiltJumpCount;
    text += "\n" + GetText(tk::kInfoDesignCounts, Number(pattern.ColorCount), Number(stitches), Number(jumps));
  } else if (pattern.PictureViewMode == 0) {
    text += "\n" + GetText(tk::kPopupChartSize, Number(pattern.PatternWidth), Number(pattern.PatternHeight));
    if (pattern.LoadedFormatFamily == kPixelHobbyFamily) {
      text += "\n" + GetText(tk::kInfoBoardCounts, Number(pattern.ColorCount),
                             PixelHobbyBoardsText(pattern.PatternWidth, pattern.PatternHeight));
    } else {
      text += "\n" + GetText(tk::kInfoChartCounts, Number(pattern.ColorCount), Number(pattern.BackStitchCount()),
                             Number(pattern.KnotCount()), Number(pattern.BeadCount()));
    }
  } else if (pattern.PictureViewMode == 2) {
    text += "\n" + GetText(tk::kPopupChartSize, Number(pattern.PatternWidth), Number(pattern.PatternHeight));
  }
  return text;
}

std::string CaseRenamedName(int kind, const std::string& name) {
  switch (kind) {
    case kRenameLowerCase: return LowerCaseText(name);
    case kRenameUpperCase: return UpperCaseText(name);
    case kRenameTitleCase: {
      // Only the last dot separates the extension, which goes to lower case while the rest takes
      // title case: for "ROSE.BIG.PAT", "ROSE.BIG" is title-cased and ".pat" follows.
      const std::size_t dot = name.rfind('.');
      if (dot == std::string::npos) return ToTitleCase(name);
      return ToTitleCase(name.substr(0, dot)) + "." + LowerCaseText(name.substr(dot + 1));
    }
    // An unknown kind returns the name unchanged, which RenameEntryClick takes as nothing to
    // rename.
    default: return name;
  }
}

void FileListMouseDown(FileListPopupWindow& window, int button, float y) {
  MainWindowState& main = MainState();
  // The run check stands last, so it is asked only for a right click that would otherwise be acted
  // on.
  if (button != 2 || main.EventsMuted || RefusedForRun(RefusedInput::kOther)) return;
  const int line = FileListLineAt(y, window.FileTopLine(), window.FileLineCount());
  if (line < 0) return;
  window.SelectFileLine(line);
  // Read after the selection, because loading the line's file decides it. With no pattern
  // displayed there is nothing for the entries to act on, and no menu opens.
  if (!main.PatternDisplayed) return;
  // Cleared even when no programs will be offered, or ProgramEntryClick would still accept the
  // entries built for an earlier file.
  main.PopupProgramList.Clear();
  std::vector<std::string> captions;
  if (OffersExternalPrograms(main.SelectedFileFamily, main.CurrentPatternPath)) {
    LoadExternalPrograms();
    BuildPopupProgramList(Pattern());
    for (const PopupProgram& program : main.PopupProgramList)
      captions.push_back(ExternalProgramRowText(program.Label, program.VersionLabel));
  }
  PopupMenuInputs inputs;
  inputs.PreviousFolder = main.PreviousFolder;
  inputs.ReadPath = Setting().ReadPath;
  inputs.SamplesFolder = main.SamplesFolder;
  inputs.PictureViewMode = Pattern().PictureViewMode;
  window.OpenPopupMenu(PopupMenuStateOf(inputs, captions));
}

void InformationEntryClick(FileListPopupWindow& window, int index) {
  MainWindowState& main = MainState();
  if (index == 0) {
    FileInfoInputs inputs;
    inputs.Path = main.CurrentPatternPath;
    inputs.ArchivePath = main.BrowsedArchivePath;
    // The format as the caption names it (as the reader did, before any display).
    inputs.FormatName = main.FormatDisplayName.empty() ? Pattern().SourceFormatText : main.FormatDisplayName;
    main.FileInfoText = FileInfoTextOf(Pattern(), inputs);
    ShowMessage(message_code::kFileInformation);
    PointCursorAtSelectedFile(window);
  } else if (index == 1) {
    // The list's click skips a file that is already loaded; forgetting the path makes selecting
    // the same line load it again.
    main.CurrentPatternPath.clear();
    const int line = window.SelectedFileLine();
    if (line >= 0) window.SelectFileLine(line);
  }
}

void RenameEntryClick(FileListPopupWindow& window, int index) {
  if (index < kRenameByDialog || index > kRenameTitleCase) return;
  MainWindowState& main = MainState();
  const std::string old_name = FileName(main.CurrentPatternPath);
  // Stays empty when the dialog is cancelled or a case rename changes nothing; empty means no
  // rename from here on.
  std::string new_name;
  if (index == kRenameByDialog) {
    window.ShowRenameDialog();
    window.Repaint();
    if (Dialog().DialogResult == 1) new_name = Dialog().DialogResultText;
  } else {
    new_name = CaseRenamedName(index, old_name);
    if (new_name == old_name) new_name.clear();
  }
  if (!new_name.empty() && !main.CurrentPatternPath.empty()) {
    // The file is renamed where it lies, which is the folder listed.
    const std::string folder = PopupFolderOf(main.CurrentPatternPath);
    // A machine-embroidery design takes the files its threads are read
    // from along, all or none; never a design of its own name in another
    // format, nor a file of such a name that a reader takes for a pattern
    // of its own (a quilting .txt beside a DST).
    std::vector<std::string> companions;
    if (Pattern().IsEmbroideryPattern) {
      for (const std::string& extension : ColourFileExtensionsOf(main.CurrentPatternPath)) {
        const std::string companion = FindCompanionFile(main.CurrentPatternPath, extension);
        // An extension with no file at present is passed on too; only one whose file is a pattern
        // in its own right is held back.
        if (companion.empty() || !IsPatternOfItsOwn(companion)) companions.push_back(extension);
      }
    }
    std::string taken;
    int why = 0;
    std::vector<std::string> left;
    // A copy of the old path, since CurrentPatternPath is overwritten after a successful rename
    // and the last message still has to name the old file.
    const std::string renamed = main.CurrentPatternPath;
    const RenameSetResult result = RenameFileSet(renamed, new_name, companions, &taken, &why, &left);
    if (result == RenameSetResult::kRenamed) {
      // Set before the list is refilled and the line selected, so the click finds this file
      // already loaded and does not read it again.
      main.CurrentPatternPath = AddBackslash(folder) + new_name;
      window.ListRenamedFolder();
      // The new name may sort to another place, so its line is looked up by text.
      for (int line = 0; line < window.FileLineCount(); ++line) {
        if (window.FileLineText(line) == new_name) {
          window.SelectFileLine(line);
          break;
        }
      }
    } else if (result == RenameSetResult::kTargetExists) {
      // The file in the way: the new name's, or a colour file's.
      Dialog().DialogResultText = taken.empty() ? new_name : FileName(taken);
      ShowMessage(message_code::kRenameTargetExists);
    } else {
      // Nothing was renamed; the user is told why rather than left to
      // find the old names listed again.
      MessageState& message = MessageGlobals();
      message.MessageArgument = main.CurrentPatternPath;
      message.MessageFigures = {SystemErrorReason(why), ""};
      ShowMessage(message_code::kRenameFailed);
    }
    // Another program's file saved at an old name meanwhile stays, and the
    // user is told where.
    if (result == RenameSetResult::kRenamed && !left.empty()) {
      MessageState& message = MessageGlobals();
      message.MessageArgument = renamed;
      message.MessageFigures = {new_name, ""};
      message.MessageNames = left;
      ShowMessage(message_code::kRenameLeftSavedFile);
    }
  }
  PointCursorAtSelectedFile(window);
}

void ProgramEntryClick(FileListPopupWindow& window, int index) {
  MainWindowState& main = MainState();
  // Entries count from 1, as in PopupProgramList itself, so the count is a valid index.
  if (index < 1 || index > main.PopupProgramList.Count()) return;
  const ProgramStart start = ProgramStartOf(main.PopupProgramList.at(index), main.CurrentPatternPath);
  if (start.MinimizeFirst) window.MinimizeWindow();
  const DetachedOutcome started = ProgramStarter().StartDetached(start.Program, start.Arguments);
  // A refusal over the account has its own message and is tested first, so that it is not reported
  // as an ordinary failed start.
  if (started.AccountRefused) {
    ShowNotStartedAsAccount(start.Program, started.StartError);
  } else if (!started.Started) {
    MessageGlobals().MessageArgument = start.Program;
    ShowMessage(message_code::kProgramNotStarted);
  }
}

void ProgramOptionsEntryClick(FileListPopupWindow& window) {
  window.ShowProgramOptionsDialog();
  window.Repaint();
}

void WallpaperEntryClicked(FileListPopupWindow& window, int arrangement) {
  if (arrangement < 1 || arrangement > 7) return;
  WallpaperEntryClick(arrangement, Pattern());
  PointCursorAtSelectedFile(window);
}

void PointCursorAtSelectedFile(FileListPopupWindow& window) {
  const MainWindowState& main = MainState();
  const int selected = window.SelectedFileLine();
  if (selected < 0) return;
  const float y = (static_cast<float>(selected - window.FileTopLine()) + 0.5f) * kFileListLineHeight;
  const int x_pixels = static_cast<int>(std::lround(150.0f / main.TwipsPerPixelX));
  const int y_pixels = static_cast<int>(std::lround(y / main.TwipsPerPixelY));
  window.PointAtFileList(x_pixels, y_pixels);
}
