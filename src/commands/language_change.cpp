/*
 * Switches the interface to another language while it is running. ChangeLanguage stores the choice
 * and loads its texts first, because the tool tips and whatever is drawn after them are worded
 * from those texts. It then draws the preview or its information page again and reopens the
 * options panel through its own command.
 */
#include "commands/language_change.h"

#include <array>
#include <cstdint>
#include <utility>

#include "commands/command_dispatch.h"
#include "commands/command_state.h"
#include "commands/command_window.h"
#include "commands/options_panel_view.h"
#include "model/main_state.h"
#include "services/help_file.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/text_keys.h"

void SetCodeToolTips(CommandWindow& window) {
  namespace tk = text_key;
  static constexpr std::array<std::pair<const char*, std::uint16_t>, 6> kToolTips{{
      {"cD0Prv", tk::kPreviewToolTip},
      {"cBtn(21)", tk::kTurnLeftToolTip},
      {"cBtn(22)", tk::kTurnRightToolTip},
      {"cBtn(23)", tk::kMirrorAcrossToolTip},
      {"cBtn(24)", tk::kMirrorDownToolTip},
      {"cBtn(32)", tk::kThumbnailSizeToolTip},
  }};
  for (const auto& [control, key] : kToolTips) window.SetToolTip(control, GetText(key, "", "", "", "", false, true));
}

void ChangeLanguage(CommandWindow& window, OptionsPanelView& view, const std::string& language) {
  MainWindowState& main = MainState();
  if (main.EventsMuted) return;
  // The name can be a reference into the panel's own language list, so it is copied here, before
  // the panel is reopened.
  Setting().Language = language;
  LoadLanguage();
  ApplicationHelpFile() = GetHelpFilePath();
  window.SetCaption("Tolvarenne");
  SetCodeToolTips(window);
  window.FocusButton(10);
  // Hidden, the panel is opened again by its command rather than closed.
  window.SetPanelShown(kOptionsPanel, false);
  window.ApplySkin();
  if (!main.PatternDisplayed) {
    const std::int16_t mode = main.InfoPageMode;
    // The page number is saved before -1 overwrites it, and the saved one is shown.
    main.InfoPageMode = -1;
    window.ShowInfoPage(mode, 0);
  } else {
    window.ShowLoadedPattern();
  }
  main.SearchResultsShown = false;
  std::int16_t options = command_index::kOptions;
  RunCommand(window, options);
  view.FocusList(OptionList::kLanguage);
}
