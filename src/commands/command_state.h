#pragma once
// The command layer's own program-wide values.
#include <array>
#include <cstdint>
#include <string>

// Where the preview stood after the last display: the top of the line
// under it, then its left, top, width and height, and the top of the
// sewing bar.
struct PreviewPlacement {
  float LegendTop = 0;
  float Left = 0;
  float Top = 0;
  float Width = 0;
  float Height = 0;
  float SewingBarTop = 0;
};

struct CommandState {
  std::int16_t ActivePanel = 0;     // the panel a command opened last, 0 after a close
  std::int16_t BlinkingButton = 0;  // the opener that blinks, 0 none
  bool SourceDiffersFromExport = false;
  bool PreviewReplaced = false;  // the preview shows something other than the pattern
  PreviewPlacement SavedPreviewPlacement;
  bool PaletteChangesPending = false;  // a symbol change in the palette panel not yet drawn
  // The selected row (from 1) of the palette page; its entry is LegendList
  // element PalettePageFirst + PaletteSelectedRow.
  std::int16_t PaletteSelectedRow = 1;
  // The status line says why an input was refused while a run held the
  // window, over what it showed before (put back when the run has ended).
  bool RunRefusalShown = false;
  std::string StatusBeforeRunRefusal;
};

CommandState& Commands();

// Command indexes of the button array that the dispatcher itself knows.
namespace command_index {
inline constexpr std::int16_t kQuit = 0;
inline constexpr std::int16_t kInformation = 1;
inline constexpr std::int16_t kExport = 2;
inline constexpr std::int16_t kLogoPicture = 3;
inline constexpr std::int16_t kPalette = 4;
inline constexpr std::int16_t kStartExport = 7;
inline constexpr std::int16_t kNotes = 8;
inline constexpr std::int16_t kPrint = 9;
inline constexpr std::int16_t kOptions = 10;
inline constexpr std::int16_t kStartPrinting = 12;
inline constexpr std::int16_t kPrintPreview = 17;
inline constexpr std::int16_t kSearch = 14;
inline constexpr std::int16_t kStartSearch = 13;
inline constexpr std::int16_t kSearchReport = 15;
inline constexpr std::int16_t kNameFilterHelp = 16;
inline constexpr std::int16_t kPreviousFolder = 11;
inline constexpr std::int16_t kSymbolFont = 18;
inline constexpr std::int16_t kFavoriteFolders = 19;
inline constexpr std::int16_t kSew = 20;
inline constexpr std::int16_t kTurnLeft = 21;
inline constexpr std::int16_t kMirrorDown = 24;
inline constexpr std::int16_t kOpenDocument = 25;
inline constexpr std::int16_t kCrossShape = 30;
inline constexpr std::int16_t kExpandFolders = 33;
inline constexpr std::int16_t kEditor = 26;
inline constexpr std::int16_t kThumbnails = 31;
inline constexpr std::int16_t kThumbnailSize = 32;
inline constexpr std::int16_t kUpdatePanel = 99;
}  // namespace command_index
