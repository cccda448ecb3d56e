/*
 * Turns the loaded pattern's fields into a one-line caption and a multi-line information text.
 * BuildPatternInfo drives both: CaptionRowOf picks a text key and a product name from the format
 * family and variant, the caption grows from that row by appended parts, and PatternInfoText lists
 * file data, titles, fabric, size and notes. The caption goes to MainState() and the information
 * text into the model. The outcome of the read (open error, size limit, unfinished read) is taken
 * from MainState(), so it must be set before BuildPatternInfo runs.
 */
#include "mainwindow/pattern_info.h"

#include <array>
#include <string_view>
#include <system_error>

#include "base/numbers.h"
#include "base/text_fields.h"
#include "base/value_helpers.h"
#include "formats/format_families.h"
#include "formats/pattern_file.h"
#include "formats/pattern_loader.h"
#include "model/format_catalog.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace {

namespace tk = text_key;

constexpr std::string_view kLineBreak = "\r\n";
constexpr char kTab = '\t';

// The product named by a one-based variant in a list; "" outside it.
template <std::size_t N>
std::string Pick(const std::array<std::string_view, N>& names, std::int16_t variant) {
  // Variants count from 1, so variant 1 is names[0]. Zero, a negative number or one past the list
  // gives an empty name instead of an access outside the array.
  if (variant < 1 || variant > static_cast<int>(N)) return "";
  return std::string(names[static_cast<std::size_t>(variant - 1)]);
}

constexpr std::array<std::string_view, 3> kChartProducts{"Stitch\u00AE 2008 | X-Stitch\u00AE", "WinStitch\u00AE 2009",
                                                         "WinStitch\u00AE 2010"};
constexpr std::array<std::string_view, 3> kBorderProducts{"WinStitch\u00AE 2009", "WinStitch\u00AE 2009",
                                                          "WinStitch\u00AE 2010"};
constexpr std::array<std::string_view, 4> kArchiveKinds{"ZIP", "7Z", "RAR", "BZ2"};
// The position in the list is the variant, so moving or dropping an entry renames those after it.
// Slot 18 is blank because CaptionRowOf answers that variant before it looks here.
constexpr std::array<std::string_view, 21> kEmbroideryKinds{
    "DST", "EXP", "PES", "KSM", "PCS", "10O", "JEF", "SEW", "JEF+", "STX", "VP3",
    "XXX", "PCD", "PCQ", "PCM", "PLT", "THR", "",    "EMD", "SHV", "PSF"};
constexpr std::array<std::string_view, 9> kQuiltingProducts{
    "HQ Pro-Stitcher\u00AE", "Compuquilter\u00AE",    "Compuquilter\u00AE",
    "PC Quilter\u00AE",      "Intelliquilter\u00AE",  "Statler Stitcher\u00AE",
    "Side Saddle\u00AE",     "ABM AutoPilot\u00AE",   "Machine Quilting Robot\u00AE"};

constexpr std::string_view kPCStitch = "PCStitch\u00AE";
constexpr std::string_view kXSPro = "XS Pro\u00AE";

std::string InfoNumber(std::int64_t value) { return FormatCount(value); }

// The break goes in front of a line and only when text is there already, so the finished text
// neither starts nor ends with an empty line.
void AddLine(std::string& text, std::string_view line) {
  if (!text.empty()) text += kLineBreak;
  text += line;
}

// The line is added even when the value is empty, so the label then stands alone. AddIfSet is the
// variant that drops the line.
void AddLabelled(std::string& text, std::uint16_t label, std::string_view value) {
  std::string line = GetText(label);
  line += kTab;
  line += value;
  AddLine(text, line);
}

void AddIfSet(std::string& text, std::uint16_t label, const std::string& value) {
  if (!value.empty()) AddLabelled(text, label, value);
}

// A file that is gone or cannot be read must not stop the information text, so the error becomes
// an empty date and the label stays.
std::string FileDateOf(const std::string& path) {
  try {
    return FormatFileDate(path);
  } catch (const std::system_error&) {
    return "";
  }
}

// The count is per inch, and dividing by 2.54 gives the count per centimetre: 14 gives 5.51, shown
// rounded to one decimal as 5.5. A count of 0 or less is still printed as it stands.
std::string CountValue(std::int16_t count) {
  return GetText(tk::kInfoCountValue, InfoNumber(count), FormatRounded(static_cast<float>(count) / 2.54f, 1));
}

// The share of its size a design was read at, in per cent.
std::string ReadScalePercent(const PatternModel& p) { return FormatRounded(p.ReadScale * 100, 1); }

void AddSize(std::string& text, const PatternModel& p) {
  // A count of 0 or less (a knitting motif may carry one) gives no physical size.
  const bool sized = p.FabricCountX > 0 && p.FabricCountY > 0;
  // Cells divided by cells per inch give inches: 140 cells at 14 are 10 inches. Charts are then
  // also told in centimetres (25.4) and machine designs in millimetres (254).
  const float w = sized ? static_cast<float>(p.PatternWidth) / static_cast<float>(p.FabricCountX) : 0;
  const float h = sized ? static_cast<float>(p.PatternHeight) / static_cast<float>(p.FabricCountY) : 0;
  const auto r = [](float v) { return FormatRounded(v, 1); };
  if (p.IsEmbroideryPattern || p.IsQuiltPattern) {
    if (sized) {
      AddLabelled(text, tk::kInfoSize, GetText(tk::kInfoDesignSize, r(w), r(h), r(w * 25.4f), r(h * 25.4f)));
    }
    // Exactly one kind of counter is read. Embroidery wins if both flags are set, and anything
    // else that gets here is a quilting design.
    const bool stitches = p.IsEmbroideryPattern;
    AddLabelled(text, tk::kInfoStitchCount, InfoNumber(stitches ? p.EmbroideryStitchCount() : p.QuiltPointCount()));
    AddLabelled(text, tk::kInfoJumpCount, InfoNumber(stitches ? p.EmbroideryJumpCount : p.QuiltJumpCount));
    // Told only for a design that was shrunk while it was read; a scale of 0.5 is shown as 50 per
    // cent.
    if (p.ReadScale < 1) AddLabelled(text, tk::kInfoReadScale, GetText(tk::kInfoReadScaleValue, ReadScalePercent(p)));
  } else if (sized) {
    AddLabelled(text, tk::kInfoSize, GetText(tk::kInfoChartSize, r(w), r(h), r(w * 2.54f), r(h * 2.54f)));
  }
}

// A board is made of plates 50 x 40 (landscape) or 40 x 50 (portrait).
std::string BasePlates(std::int16_t width, std::int16_t height) {
  // Landscape is tried first, so a width that both 50 and 40 divide, such as 200, counts as
  // landscape. A board of 100 x 80 gives 80 / 40 = 2 rows of 100 / 50 = 2 plates, which is 4.
  if (width % 50 == 0) {
    return InfoNumber(static_cast<std::int64_t>(height / 40) * (width / 50)) + " - " + GetText(tk::kLandscapeBasePlates);
  }
  // For 80 x 100 the width is no multiple of 50 but is one of 40, so the result is 100 / 50 = 2
  // rows of 80 / 40 = 2 portrait plates, again 4.
  if (width % 40 == 0) {
    return InfoNumber(static_cast<std::int64_t>(height / 50) * (width / 40)) + " - " + GetText(tk::kPortraitBasePlates);
  }
  // Any other width is taken as a single plate, and a square one counts as portrait.
  return "1 - " + GetText(width > height ? tk::kLandscapeBasePlates : tk::kPortraitBasePlates);
}

// Entry 0 is a header and not a name to list: its Name holds the hexadecimal digits of the
// heading's text key. The real entries run from 1 to Count() inclusive, and with none of them the
// whole section is left out, separator included.
void AddNameTally(std::string& text, const PatternModel& p) {
  if (p.NameTally.Count() < 1) return;
  AddLine(text, InfoSeparatorLine());
  // The "&H" prefix makes NumberAtStart read the digits as hexadecimal, so a Name of "1F" asks for
  // text 31.
  AddLine(text, GetText(static_cast<std::uint16_t>(NumberAtStart("&H" + p.NameTally[0].Name))));
  for (int i = 1; i <= p.NameTally.Count(); ++i) {
    const NameTallyEntry& entry = p.NameTally[i];
    std::string name = entry.Name;
    // A final \x01 is a flag and not part of the name. It is taken off before the name is shown
    // and becomes a remark on a line of its own, set under the name by a tab. The empty test must
    // come first, since back() on an empty string is undefined.
    const bool marked = !name.empty() && name.back() == '\x01';
    if (marked) name.pop_back();
    std::string line = InfoNumber(entry.Count) + "\u00D7" + kTab + name;
    if (marked) {
      line += kLineBreak;
      line += kTab;
      line += GetText(tk::kInfoMarkedName);
    }
    AddLine(text, line);
  }
}

}  // namespace

// Two kinds of miss are told apart. A family without a row, or a maker kind outside 1..3, returns
// key 0. A known family with a variant outside its list keeps its key but has an empty product.
// BuildPatternInfo tests for both.
CaptionRow CaptionRowOf(std::int16_t f, std::int16_t variant, std::int16_t maker_kind) {
  namespace fm = family;
  switch (f) {
    case fm::kPCStitch: return {variant >= 5 ? tk::kCaptionViewerFile : tk::kCaptionPattern, std::string(kPCStitch)};
    case fm::kPatternMakerPat:
    case fm::kPatternMakerXsd: {
      constexpr std::array<std::uint16_t, 3> keys{tk::kCaptionChart, tk::kCaptionLibrary, tk::kCaptionFont};
      if (maker_kind < 1 || maker_kind > 3) return {};
      return {keys[static_cast<std::size_t>(maker_kind - 1)], "Pattern Maker\u00AE"};
    }
    case fm::kPCStitchLibrary: return {tk::kCaptionLibrary, std::string(kPCStitch)};
    case fm::kPCStitchBorder: return {tk::kCaptionBorder, std::string(kPCStitch)};
    case fm::kPCStitchFont: return {tk::kCaptionFont, std::string(kPCStitch)};
    case fm::kPCStitchCustomStitch: return {tk::kCaptionCustomStitch, std::string(kPCStitch)};
    case fm::kStitchCraft: return {tk::kCaptionChart, "StitchCraft\u00AE"};
    case fm::kVelmorinChart: return {tk::kCaptionPattern, "Velmorin"};
    case fm::kVelmorinMotif: return {tk::kCaptionMotif, "Velmorin"};
    case fm::kVelmorinAlphabet: return {tk::kCaptionFont, "Velmorin"};
    case fm::kVelmorinLibrary: return {tk::kCaptionLibrary, "Velmorin"};
    case fm::kXSProXsm: return {tk::kCaptionMotif, std::string(kXSPro)};
    case fm::kXSProXsmPackage: return {tk::kCaptionPackagedPattern, std::string(kXSPro)};
    case fm::kStitchText: return {tk::kCaptionPattern, "Stitch"};
    case fm::kWinStitchChart: return {tk::kCaptionChart, Pick(kChartProducts, variant)};
    case fm::kArchive: return {tk::kCaptionArchive, ToTitleCase(Pick(kArchiveKinds, variant))};
    case fm::kWinStitchMotif: return {tk::kCaptionMotif, Pick(kChartProducts, variant)};
    case fm::kEmbroidery:
      // Must be asked before the list, whose entry 18 is blank; it also takes a different key, a
      // drawing instead of a design.
      if (variant == 18) return {tk::kCaptionDrawing, "AutoCAD\u00AE DXF"};
      return {tk::kCaptionDesign, Pick(kEmbroideryKinds, variant)};
    case fm::kXSProXsp: return {tk::kCaptionPattern, std::string(kXSPro)};
    case fm::kWinStitchBorder: return {tk::kCaptionBorder, Pick(kBorderProducts, variant)};
    case fm::kILSoft: {
      // Built at each call and not as a constant, because the second name is looked up in the
      // format catalogue at run time.
      const std::array<std::string, 4> names{"Stitch R-XP\u00AE", JggProductName(), "XS Designer Gold\u00AE",
                                             "XS Designer Gold\u00AE"};
      return {tk::kCaptionPattern, variant >= 1 && variant <= 4 ? names[static_cast<std::size_t>(variant - 1)] : ""};
    }
    case fm::kKnittingMotif: return {tk::kCaptionPattern, "Stitch and Motif Maker"};
    case fm::kKreuz: return {tk::kCaptionPattern, "Kreuz"};
    case fm::kDigiStitch: return {tk::kCaptionPattern, "DigiStitch"};
    case fm::kQuilting: return {tk::kCaptionDesign, Pick(kQuiltingProducts, variant)};
    case fm::kPixelHobby: return {tk::kCaptionPattern, "PixelHobby\u00AE"};
    case fm::kTextPage: return {tk::kCaptionTextPage, ""};
    case fm::kOwnDesign: return {tk::kCaptionPattern, "Tolvarenne"};
    default: return {};
  }
}

std::string JggProductName() {
  // The name the format catalogue's row of the JGG sub-format gives it.
  const FormatCatalogRow* row = FindCatalogRow(2102);
  // Without a catalogue row the name is empty, which callers see as a family with no product.
  return row != nullptr ? std::string(row->Product) : std::string();
}

std::string VersionSuffix(const PatternModel& pattern) { return MemberLabelVersionSuffix(pattern); }

std::string InfoSeparatorLine() {
  std::string line;
  // The dot takes two bytes in UTF-8, so it is appended as a string; the line is 78 characters but
  // 156 bytes long.
  for (int i = 0; i < 78; ++i) line += "\u00B7";
  return line;
}

void BuildPatternInfo(PatternModel& pattern) {
  MainWindowState& main = MainState();
  // Here just the caption is set. FormatDisplayName, SourceFormatText and the version fields keep
  // what an earlier call gave them.
  if (main.OutputTarget == 1) {
    main.PatternCaption = pattern.PatternTitle.empty() ? GetPatternDisplayName(pattern, 0) : pattern.PatternTitle;
  } else {
    CaptionRow row = CaptionRowOf(pattern.LoadedFormatFamily, pattern.LoadedFormatVariant, pattern.PatternMakerKind);
    // A file of the program's own format whose stored identity names no
    // product (a quilting path of no known maker) is named as what it is,
    // without the version of a source it does not name.
    const bool own_format = pattern.IdentityStoredInFile && pattern.LoadedFormatFamily != 0 &&
                            (row.Key == 0 || row.Product.empty());
    if (own_format) {
      // The replacement row has a key, so the unknown-format branch below is skipped and the
      // version fields are kept. Its key says pattern; a machine design gets the design key
      // instead.
      row = CaptionRowOf(family::kOwnDesign, 0, 0);
      if (pattern.IsEmbroideryPattern || pattern.IsQuiltPattern) row.Key = tk::kCaptionDesign;
    }
    std::string text;
    if (row.Key == 0) {
      // Says what the page under it says of the read.
      const bool too_large = main.ReadTooLarge || main.ReadLimitMet != ReadLimit::kNone;
      // The first cause that applies is told: a file that could not be opened comes before one
      // that is too large, and that before a damaged one. Unknown is left for a read that reported
      // none of these.
      text = GetText(main.ReadOpenError != 0 ? tk::kCaptionNotOpened
                     : too_large             ? tk::kCaptionTooLarge
                     : main.ReadNotFinished  ? tk::kCaptionDamaged
                                             : tk::kCaptionUnknown);
      // Cleared before VersionSuffix is called further down, so that no version is put behind a
      // caption that names no format.
      pattern.FileVersionReal = 0;
      pattern.FileVersionNumber = 0;
      pattern.FileVersionText.clear();
    } else {
      text = GetText(row.Key, row.Product);
    }
    // The text is copied at three stages as it grows, so the order matters: the display name has
    // no version, the source format has the version but no counts, and the caption has everything.
    main.FormatDisplayName = text;
    if (!own_format) text += VersionSuffix(pattern);
    // The short product name is replaced by the long one in the copy only; the caption keeps the
    // short form.
    pattern.SourceFormatText = ReplaceAll(kXSPro, "Cross Stitch Pro\u00AE", text);
    if (main.ArchiveMemberCount != 0) text += " - " + GetText(tk::kCaptionMembers, InfoNumber(main.ArchiveMemberCount));
    // A failed read leaves figures in the model that describe nothing shown.
    const bool figures = row.Key != 0;
    if (figures && pattern.PatternWidth > 0 && pattern.PatternHeight > 0) {
      if (pattern.IsEmbroideryPattern || pattern.IsQuiltPattern) {
        // A machine design is measured in tenths of a millimetre, so a width of 1234 is shown as
        // 123.4.
        text += " - " + FormatRounded(static_cast<float>(pattern.PatternWidth) * 0.1f, 1) + "x" +
                FormatRounded(static_cast<float>(pattern.PatternHeight) * 0.1f, 1) + " mm";
        if (pattern.ReadScale < 1) text += " - " + GetText(tk::kCaptionReadScale, ReadScalePercent(pattern));
      } else {
        text += " - " + GetText(tk::kCaptionStitches, InfoNumber(pattern.PatternWidth), InfoNumber(pattern.PatternHeight));
      }
    }
    if (figures && pattern.ColorCount != 0) text += " - " + GetText(tk::kCaptionColours, InfoNumber(pattern.ColorCount));
    main.PatternCaption = text;
  }
  // Done for both kinds of caption, so the notes are up to date while printing too.
  pattern.PatternInfoText = PatternInfoText(pattern);
}

// The date and size lines are always there, while titles and names appear only when set. The order
// of the calls is the order on the page.
std::string PatternInfoText(const PatternModel& p) {
  std::string text;
  AddLabelled(text, tk::kInfoFileDate, FileDateOf(MainState().CurrentPatternPath));
  AddLabelled(text, tk::kInfoFileSize, GetText(tk::kInfoBytes, InfoNumber(p.LibraryMemberLength)));
  AddLine(text, InfoSeparatorLine());
  AddIfSet(text, tk::kInfoTitle, p.PatternTitle);
  AddIfSet(text, tk::kInfoAuthor, p.PatternAuthor);
  AddIfSet(text, tk::kInfoCopyright, p.PatternCopyright);
  // In picture view modes 1 and 3 the company, fabric, size and tally lines are left out; the
  // notes at the end still follow.
  if (p.PictureViewMode != 1 && p.PictureViewMode != 3) {
    AddIfSet(text, tk::kInfoCompany, p.PatternCompany);
    AddIfSet(text, tk::kInfoWebPage, p.PatternWebPage);
    AddIfSet(text, tk::kInfoKeywords, p.PatternKeywords);
    if (!p.FabricColorName.empty() || !p.FabricName.empty()) {
      // Either part may be missing. Trimming takes off the joining blank that would then stand at
      // the start or the end.
      AddLabelled(text, tk::kInfoFabric, TrimBlanks(p.FabricColorName + " " + p.FabricName));
    }
    const bool same = p.FabricCountX == p.FabricCountY;
    // Equal counts share one line with a neutral label; otherwise the across and down counts get a
    // line each.
    AddLabelled(text, same ? tk::kInfoFabricCount : tk::kInfoFabricCountAcross, CountValue(p.FabricCountX));
    if (!same) AddLabelled(text, tk::kInfoFabricCountDown, CountValue(p.FabricCountY));
    AddSize(text, p);
    if (p.LoadedFormatFamily == family::kPixelHobby) {
      AddLabelled(text, tk::kInfoBasePlates, BasePlates(p.PatternWidth, p.PatternHeight));
    }
    AddNameTally(text, p);
  }
  // Trimmed before the test, so notes made of nothing but line breaks add no separator line.
  const std::string notes = TrimLineBreaks(p.PatternNotes);
  if (!notes.empty()) {
    AddLine(text, InfoSeparatorLine());
    AddLine(text, notes);
  }
  return text;
}
