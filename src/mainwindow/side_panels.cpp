#include "mainwindow/side_panels.h"

#include <array>
#include <cstdlib>

#include "commands/command_dispatch.h"
#include "commands/command_state.h"
#include "drawing/sewing_state.h"
#include "formats/loader_ports.h"
#include "mainwindow/main_window_controls.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/event_sounds.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

constexpr int kSlideSteps = 20;
constexpr int kSlidePauseMs = 5;

constexpr std::array<int, 9> kHelpContext{3, 5, 6, 9, 4, 10, 13, 0, 7};
constexpr std::array<std::int16_t, 9> kOpener{0, 2, 4, 8, 10, 9, 14, 99, 4};

bool HasMoreButton(int panel) { return panel == 1 || panel == 2 || panel == 4 || panel == 5 || panel == 6; }

// Moves a panel through 21 positions from outside the top-left corner to
// 0, 0 (in) or back (out), repainting and pausing at each.
void SlidePanel(MainWindowControls& window, int panel, bool in) {
  if (!in && !window.PanelShown(panel)) return;
  const std::int16_t fx = Setting().ScrollFx;
  if (fx != 0) {
    const float w = window.PanelWidth(panel);
    const float h = window.PanelHeight(panel);
    for (int step = 0; step <= kSlideSteps; ++step) {
      const int k = in ? step : kSlideSteps - step;
      const float f = static_cast<float>(k - kSlideSteps) / kSlideSteps;
      window.MovePanel(panel, (fx & 1) != 0 ? f * w : 0, (fx & 2) != 0 ? f * h : 0);
      if (in && k == 0) window.SetPanelShown(panel, true);
      window.Refresh();
      window.Pause(kSlidePauseMs);
    }
  }
  window.SetPanelShown(panel, in);
}

}  // namespace

bool NoPanelOpen() { return ShownPanel() == 0; }

int PanelHelpContext(int panel) {
  if (panel < 0 || panel > kPanelCount) return kHelpContext[0];
  if (panel == 4 && MainState().OutputTarget == 1) return 11;
  return kHelpContext[static_cast<std::size_t>(panel)];
}

std::int16_t PanelOpener(int panel) {
  return panel >= 1 && panel <= kPanelCount ? kOpener[static_cast<std::size_t>(panel)] : 0;
}

void SlideInPanel(MainWindowControls& window, int panel) {
  for (int n = 1; n <= kPanelCount; ++n) {
    if (panel != 0) {
      window.SetPanelShown(n, false);
    } else {
      SlidePanel(window, n, false);
    }
  }
  if (Setting().ScrollFx == 0) {
    for (int n = 1; n <= kPanelCount; ++n) window.MovePanel(n, 0, 0);
  }
  MainWindowState& main = MainState();
  if (panel < 1 || panel > kPanelCount) {
    main.OpenPanelState = 0;
  } else {
    SlidePanel(window, panel, true);
    main.OpenPanelState = static_cast<std::int16_t>(panel);
  }
  window.SetHelpContext(PanelHelpContext(panel));
}

void SetPanelWide(MainWindowControls& window, int signed_panel) {
  const int panel = std::abs(signed_panel);
  if (panel < 1 || panel > kPanelCount) return;
  const bool wide = signed_panel > 0;
  MainWindowState& main = MainState();
  main.OpenPanelState = static_cast<std::int16_t>((wide ? 128 : 0) + (main.OpenPanelState & 127));
  window.SetPanelWidth(panel, wide ? window.ClientWidth() : kNarrowPanelWidth);
  if (HasMoreButton(panel)) {
    window.SetMoreCaption(panel, GetText(wide ? text_key::kLessCaption : text_key::kMoreCaption));
  }
  window.CopyPanelBackground(panel);
  window.ShowWideControls(panel, wide);
  if (panel == 2) {
    window.TakePageButtons(2);
    window.EnableSymbolControls(Setting().RenderMode[static_cast<std::size_t>(main.OutputTarget & 1)] == 1);
    window.DrawPalettePage(true);
  } else if (panel == 8) {
    window.TakePageButtons(8);
    window.FocusButton(4);
    window.DrawPalettePage(false);
  }
  if (Commands().PaletteChangesPending) {
    Commands().PaletteChangesPending = false;
    LoaderWindow().ShowLoadedPattern();
    if (!main.NoticesShown[1]) {
      ShowMessage(message_code::kPaletteSymbolsApplied);
      window.FocusButton(Commands().BlinkingButton);
      main.NoticesShown[1] = true;
    }
  }
}

void MoreButtonClick(MainWindowControls& window, int panel) {
  PlayEventSound(event_sound::kMoreButton, false);
  SetPanelWide(window, window.PanelWidth(panel) == kNarrowPanelWidth ? panel : -panel);
}

void ShowBrowsingControls(MainWindowControls& window, int mode) {
  MainWindowState& main = MainState();
  const bool v = mode != 0;
  const bool p = mode != 0 && mode != kShowWithoutPreview;
  // A size change closes the open panel, but not under a run holding the
  // window: the run works on its panel (its Stop, its progress), and the
  // layout is no click of the user's for the run to refuse.
  if (mode == kHideBrowsing) window.HoldTheControls(true);
  if (mode == kHideBrowsing && !RunHoldsTheWindow()) {
    for (int n = 1; n <= kPanelCount; ++n) {
      if (!window.PanelShown(n)) continue;
      Settings& settings = Setting();
      const std::int16_t fx = settings.ScrollFx;
      settings.ScrollFx = 0;
      window.RunCommand(PanelOpener(n));
      settings.ScrollFx = fx;
      break;
    }
  } else if (mode == kShowWithoutPreview) {
    main.InfoPageMode = -1;
  }
  const PatternModel& pattern = Pattern();
  BrowsingVisibility shown;
  // A pattern or a page drawn while a panel is open leaves the browser
  // hidden under it, as the panel's opening left it.
  shown.Browser = v && NoPanelOpen();
  shown.HidePreviousFolder = mode == kHideBrowsing;
  shown.Versions = shown.Browser && Setting().Versions;
  shown.Caption = p || !main.MainWindowReady;
  shown.Preview = p;
  // The update panel hides the command row for its download
  // (kButtonsHiddenByUpdate): a draw meanwhile leaves it hidden.
  shown.CommandRow = v && ShownPanel() != PanelOfCommand(command_index::kUpdatePanel);
  shown.SewingBar = v && main.OpenPanelState == 0 && pattern.IsEmbroideryPattern;
  shown.ThumbnailSheet = v && main.ThumbnailViewActive;
  window.SetBrowsingControls(shown);
  if (mode != kHideBrowsing) window.HoldTheControls(false);
  // Repainted once the handler returns: the pages and the pattern show the
  // browsing page from inside their drawing, where no event may be acted on.
  window.Refresh();
}
