/*
 * Turns a page number into lines of text and prints them as a centred block on the preview.
 * ShowInfoPage drives it: InfoPageLines collects the lines from the language texts and the current
 * pattern, archive or export state, and the result is compared with the lines drawn last. Only if
 * a redraw is due is the preview placed, cleared and framed, after which PrintInfoLines breaks
 * long lines with FitInfoLine and prints them. The state a page reports on must therefore be set
 * before the page is asked for.
 */
#include "mainwindow/info_pages.h"

#include <algorithm>
#include <cmath>

#include "base/path_helpers.h"
#include "base/text_fields.h"
#include "base/value_helpers.h"
#include "commands/export_panel.h"
#include "commands/format_choice.h"
#include "drawing/control_drawing.h"
#include "drawing/drawing_surface.h"
#include "drawing/skin_colors.h"
#include "formats/unshown_file_reason.h"
#include "mainwindow/archives.h"
#include "mainwindow/side_panels.h"
#include "model/format_catalog.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/language_texts.h"
#include "services/message_layout.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

namespace tk = text_key;

// Colours hold red in the lowest byte and blue in the third, the reverse of the usual web order.
constexpr Color kRed = 0x0000FF;
constexpr Color kBlue = 0xFF0000;

void Add(std::vector<InfoLine>& lines, std::uint16_t key, int kind = kInfoLinePlain) {
  lines.push_back({GetText(key), kind});
}

void AddEmpty(std::vector<InfoLine>& lines) { lines.push_back({}); }

// The catalogued versions of a family, one description a line.
void AddVersions(std::vector<InfoLine>& lines, std::int16_t family) {
  CatalogState().TypeLabelSeparator = " - ";
  // The family's code times 100 asks for the number of its versions, and adding v asks for version
  // v: for family 13, 1300 gives the count and 1301 the first version. If the answer is not a
  // count, nothing is added.
  const CatalogEntry count = GetFormatCatalogEntry(static_cast<std::int16_t>(family * 100));
  if (count.EntryKind != CatalogEntry::Kind::kRowCount) return;
  for (int v = 1; v <= count.RowCount; ++v) {
    const CatalogEntry row = GetFormatCatalogEntry(static_cast<std::int16_t>(family * 100 + v));
    // A number without a catalogue row is passed over, so gaps in the numbering leave no empty
    // lines.
    if (row.EntryKind == CatalogEntry::Kind::kRow && row.Row != nullptr) {
      lines.push_back({CatalogDescription(*row.Row), kInfoLinePlain});
    }
  }
}

// Cuts the list to the preview's height, keeping three rows for the heading, the empty line and a
// spare. At 3,900 twips there are 20 rows, so 17 names fit. With 17 members all are listed; with
// 40, 16 are listed and the line about further members takes the seventeenth place.
void AddMemberList(std::vector<InfoLine>& lines, const std::string& heading, float preview_height) {
  const MainWindowState& main = MainState();
  const int count = std::max<int>(main.ArchiveMemberCount, 0);
  const int fit = static_cast<int>(std::floor(preview_height / kInfoLineHeight)) - 3;
  const bool cut = fit < count;
  const int shown = cut ? std::max(fit - 1, 0) : count;
  lines.push_back({heading, kInfoLinePlain});
  AddEmpty(lines);
  for (int i = 0; i < shown; ++i) {
    // The count and the names are separate fields, so a count larger than the list yields empty
    // lines instead of a read past its end.
    const std::string name =
        static_cast<std::size_t>(i) < main.ArchiveMembers.size() ? main.ArchiveMembers[static_cast<std::size_t>(i)] : "";
    lines.push_back({name, kInfoLinePlain, false});
  }
  if (cut) Add(lines, tk::kPageMoreMembers);
}

// The room a page line has: the preview less a margin at each side.
constexpr float kInfoLineMargin = 120;

}  // namespace

std::vector<std::string> FitInfoLine(const DrawingSurface& surface, const std::string& text) {
  const float room = surface.Width() - 2 * kInfoLineMargin;
  // With no room between the margins no break could help, so the text is returned whole, as is a
  // text that fits. The result has at least one line here, and an empty text stays one empty line
  // that keeps its height on the page.
  if (text.empty() || room <= 0 || surface.TextWidth(text) <= room) return {text};
  // Broken as a message's lines are; they double "&", which a page does not.
  const std::string broken =
      BreakLongLines(DoubledAmpersands(text), room, [&surface](const std::string& shown) { return surface.TextWidth(shown); });
  std::vector<std::string> lines = LinesOf(broken);
  // Undoes the doubling done for the breaking; without it "A & B" would be printed as "A && B".
  for (std::string& line : lines) line = ShownAmpersands(line);
  return lines;
}

namespace {

Color LineColor(int kind) {
  switch (kind) {
    case kInfoLineRed: return kRed;
    case kInfoLineBlue: return kBlue;
    default: return GetSkinTextColor();
  }
}

}  // namespace

// The height matters only to the member lists, modes 11 and 16. A mode without a case returns no
// lines, and ShowInfoPage then draws just the empty frame.
std::vector<InfoLine> InfoPageLines(int mode, float preview_height) {
  std::vector<InfoLine> lines;
  const MainWindowState& main = MainState();
  switch (mode) {
    case 0: Add(lines, tk::kPageNoFile, kInfoLineRed); break;
    case 1:
      Add(lines, tk::kPageVersionUnsupported, kInfoLineRed);
      AddEmpty(lines);
      Add(lines, tk::kPageSupportedVersions);
      AddEmpty(lines);
      AddVersions(lines, Pattern().LoadedFormatFamily);
      break;
    case 2:
      Add(lines, tk::kPageFormatDisabled, kInfoLineRed);
      AddEmpty(lines);
      Add(lines, tk::kPageWebLine);
      lines.push_back({Setting().ProductWebAddress, kInfoLineBlue});
      break;
    case 3:
    case 15:
      Add(lines, tk::kPagePackagedFile, kInfoLineRed);
      Add(lines, tk::kPageCannotShow, kInfoLineRed);
      AddEmpty(lines);
      Add(lines, tk::kPageSupportedVersions);
      AddEmpty(lines);
      // Both modes share this page and differ only in the family whose versions are listed: 13 for
      // mode 3, 19 for mode 15.
      AddVersions(lines, mode == 3 ? 13 : 19);
      break;
    case 5:
      Add(lines, tk::kPageCannotShow, kInfoLineRed);
      AddEmpty(lines);
      lines.push_back({UnshownFileReason(Pattern()), kInfoLinePlain});
      if (!main.PreviousFolder.empty()) Add(lines, tk::kPageInsideArchive);
      break;
    case 6: Add(lines, tk::kPagePreviewSkipped, kInfoLineRed); break;
    case 9: Add(lines, tk::kPageArchiveNotOpened); break;
    case 10:
      Add(lines, tk::kPageCannotShow, kInfoLineRed);
      AddEmpty(lines);
      if (main.ArchiveUnreadable) {
        // Why the tool did not list it, a line of the page for each line of
        // the text.
        std::string why = ListingTroubleText(ArchiveTool().MemberListing);
        // When the tool gave no reason, a general text stands in, so the page does not end with an
        // empty line where the reason belongs.
        if (why.empty()) why = GetText(tk::kPageArchiveUnreadable);
        for (std::string& line : LinesOf(why)) lines.push_back({std::move(line), kInfoLinePlain});
      } else {
        Add(lines, tk::kPageArchiveEmpty);
        Add(lines, tk::kPageArchiveEmptyHint);
      }
      break;
    case 11:
      // The heading quotes the caption of the previous-folder button. Its "&" is removed because a
      // page prints that character as it is.
      AddMemberList(lines,
                    GetText(tk::kPageArchiveMembers, ReplaceAll("&", "", GetText(tk::kPreviousFolderCaption))),
                    preview_height);
      break;
    case 12:
      Add(lines, tk::kPageArchivesOff, kInfoLineRed);
      AddEmpty(lines);
      Add(lines, tk::kPageArchivesOffHint);
      break;
    case 16: AddMemberList(lines, GetText(tk::kPageExtractedMembers), preview_height); break;
    case 17:
      Add(lines, tk::kPageCannotShow, kInfoLineRed);
      AddEmpty(lines);
      Add(lines, tk::kPageUnreadStitches);
      break;
    // The export format choice: a format whose table or palette is missing,
    // a pattern outside the limits of the format list's item, an archive met
    // in a run, a pattern the format's file would sew nothing of.
    case 4: {
      Add(lines, tk::kPageFormatDisabled, kInfoLineRed);
      // Modes 4 and 8 describe the item in ExportPanel().InfoPageItem, which must be set before
      // the page is shown.
      const std::string palette = MissingExportPalette(ExportPanelItem(ExportPanel().InfoPageItem).ExportCode);
      // The page names the file; the report's line gives its whole path.
      if (!palette.empty()) {
        AddEmpty(lines);
        lines.push_back({GetText(tk::kPagePixelPaletteMissing, QuoteText(SplitPath(kSplitFileName, palette), true)),
                         kInfoLinePlain});
      }
      break;
    }
    case 8: {
      const ExportListItem item = ExportPanelItem(ExportPanel().InfoPageItem);
      Add(lines, tk::kPageOutsideLimits, kInfoLineRed);
      AddEmpty(lines);
      lines.push_back({GetText(tk::kPageFormatLimits, std::to_string(item.MaxSize), std::to_string(item.MinColors),
                               std::to_string(item.MaxColors)),
                       kInfoLinePlain});
      break;
    }
    case 13: Add(lines, tk::kPageArchiveNotOpened, kInfoLineRed); break;
    case 18: Add(lines, tk::kPageNothingToSew, kInfoLineRed); break;
    default: break;
  }
  return lines;
}

void PrintInfoLines(DrawingSurface& surface, const std::vector<InfoLine>& given) {
  std::vector<InfoLine> lines;
  for (const InfoLine& line : given) {
    if (!line.Breaks) {
      lines.push_back(line);
      continue;
    }
    // Lines are broken before anything is printed, since the block can be centred only when the
    // final number of lines is known. Each part keeps the colour of the line it came from.
    for (std::string& part : FitInfoLine(surface, line.Text)) lines.push_back({std::move(part), line.Kind});
  }
  const float n = static_cast<float>(lines.size());
  // Four lines on a surface 3,900 twips high take 780, so the first starts at 1,560.
  float y = (surface.Height() - n * kInfoLineHeight) / 2;
  for (const InfoLine& line : lines) {
    if (!line.Text.empty()) {
      surface.SetForeColor(LineColor(line.Kind));
      surface.SetCurrentPoint((surface.Width() - surface.TextWidth(line.Text)) / 2, y);
      surface.PrintText(line.Text);
    }
    // Empty lines print nothing but still take their row, which is how the gaps on a page arise.
    y += kInfoLineHeight;
  }
}

void ShowInfoPage(InfoPageWindow& window, int mode) {
  MainWindowState& main = MainState();
  // The page shown is not drawn again unless what it says has changed: why
  // the next file or archive could not be shown, the next item's limits.
  // Pages 1 and 11 are always drawn again.
  static std::vector<InfoLine> last_drawn;
  std::vector<InfoLine> lines = InfoPageLines(mode, main.PreviewAreaHeight);
  // Equal lines alone are not enough to skip the drawing: all modes without a page give the same
  // empty list, and InfoPageMode would keep the old number.
  if (mode == main.InfoPageMode && mode != 1 && mode != 11 && lines == last_drawn) return;
  last_drawn = lines;
  main.InfoPageMode = static_cast<std::int16_t>(mode);
  // A negative mode changes InfoPageMode only, so the last real page stays on record.
  if (mode >= 0) main.LastInfoPageMode = static_cast<std::int16_t>(mode);

  window.PlacePreview(4260, 300, main.PreviewAreaWidth, main.PreviewAreaHeight);
  window.SetLegendTop(main.PreviewAreaHeight + 330);
  window.ClearPreview(GetSkinBackColor());
  window.ShowBrowsingControls(kShowWithPreview);
  // Taken once the preview is placed and shown, and drawn on at once.
  DrawingSurface& surface = window.PreviewSurface();
  Draw3DBorder(surface,
               SunkenBorderRect(surface.Width(), surface.Height(), surface.TwipsPerPixelX(), surface.TwipsPerPixelY()),
               kBorderSunken);
  if (!lines.empty()) PrintInfoLines(surface, lines);
  window.EnablePreview(false);
}
