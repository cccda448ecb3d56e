#pragma once
// The main window's layout rules as a pure function: from the window's size,
// the work area, the caption's height difference and ExpFoldr to the places
// of the controls that depend on them, in twips. The window applies the
// result (LayoutMainWindow, main_layout_run.h); controls not named here keep
// their design places.
#include <cstdint>

#include "base/twips_geometry.h"
#include "services/long_rect.h"

struct LayoutInputs {
  float Width = 0;    // the window's outer size and place
  float Height = 0;
  float Left = 0;
  float Top = 0;
  LongRect WorkArea;  // the desktop's work area
  float ScreenWidth = 0;
  float ScreenHeight = 0;
  float MinWidth = 0;   // MinWindowWidth, MinWindowHeight
  float MinHeight = 0;
  float CaptionHeightDelta = 0;  // caption taller (+) or lower (-) than designed
  float ClientWidth = 0;
  float ClientHeight = 0;
  float ThumbnailSheetHeight = 0;  // its current height
  bool ExpFoldr = false;
};

struct MainLayout {
  // The window after the limits (moved only in the normal state).
  float W = 0, Hw = 0, L = 0, T = 0;
  // The height the design assumed, and what derives from it.
  float H = 0;
  float PanelButtonTop = 0;  // B: the buttons at the foot of the side panels
  float PanelHeight = 0;     // P
  float CommandRowTop = 0;   // R

  TwipsRect ThumbnailSheet;
  float UpdatePanelHeight = 0;
  float PrintPreviewButtonTop = 0;  // cBtn(17)
  float ProgressBarTop = 0;         // cD1Bar, cD6Bar
  float StatusLabelTop = 0;         // eD1Lgd(3), eD5Lgd(3)
  float NotesBoxHeight = 0;         // cD3Txt
  float FoundFilesHeight = 0;       // cD6Fil
  float EditorListHeight = 0;       // cD8Lst and cD8Prv
  std::int16_t PalettePageRows = 0;

  // The browser column.
  TwipsRect FolderList;       // cD0Dir
  float BrowserButtonTop = 0;  // cBtn(31), cBtn(11)
  TwipsRect VersionsLabel;    // eD0Lgd(5): left and top only
  TwipsRect FileList;         // cD0Fil
  TwipsRect VersionsList;     // cD0Ver
  float MemberLabelTop = 0;   // eD0Lgd(2)
  float MemberListTop = 0;    // cD0Lib

  // The command row.
  float InformationLeft = 0;  // cBtn(1)
  float QuitLeft = 0;         // cBtn(0)

  float PreviewAreaWidth = 0;
  float PreviewAreaHeight = 0;
};

inline constexpr float kFileRowTwips = 195;
inline constexpr float kFolderRowTwips = 225;
inline constexpr float kListBorderTwips = 90;

MainLayout ComputeMainLayout(const LayoutInputs& in);

// The top row that keeps the selection (-1 none) of a list whose top row is
// top_index and that is height twips high (rows of 195) in view.
int KeepSelectionInView(int selection, int top_index, float height);
