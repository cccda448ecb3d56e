/*
 * Holds the one Settings object that callers of Setting() share and fills it with its start-up
 * values. SetSettingsDefaults replaces the whole object, so a settings file has to be read after
 * it, not before. The grid functions translate between a mode and its place in kGridModes.
 */
#include "services/settings.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "base/numbers.h"
#include "base/path_helpers.h"
#include "model/main_state.h"
#include "services/animation_delay.h"
#include "services/desktop_port.h"

Settings& Setting() {
  static Settings settings;
  return settings;
}

// Any target other than 1 gives 0, so the result always fits the two-entry arrays.
int OutputEntry() { return MainState().OutputTarget == 1 ? 1 : 0; }

std::int16_t GridModeAtPosition(int position) {
  if (position < 0) position = 0;
  if (position > 6) position = 6;
  return kGridModes[position];
}

// Mode -1 is found at index 4; an unknown mode such as 7 gives 0, so it comes back as no grid.
std::int16_t GridModePosition(std::int16_t mode) {
  for (std::size_t i = 0; i < kGridModes.size(); ++i)
    if (kGridModes[i] == mode) return static_cast<std::int16_t>(i);
  return 0;
}

void SetSettingsDefaults() {
  MainWindowState& main = MainState();
  Settings& s = Setting();
  // Also resets the fields not set below, such as Password, to their member initialisers.
  s = Settings{};

  s.ReadPath = main.SamplesFolder;
  s.ExportTo = main.ExportsFolder;
  s.BckImage = "_Default.jpg";
  s.EmbBckTx = "_Default.bmp";

  // The window starts at its smallest size, centred in the work area.
  const LongRect area = Desktop().WorkAreaTwips();
  s.WindowWidth = main.MinWindowWidth;
  s.WindowHeight = main.MinWindowHeight;
  s.WindowLeft = static_cast<std::int32_t>(
      RoundHalfEven(area.Left + (static_cast<double>(area.Right) - main.MinWindowWidth) * 0.5));
  s.WindowTop = static_cast<std::int32_t>(
      RoundHalfEven(area.Top + (static_cast<double>(area.Bottom) - main.MinWindowHeight) * 0.5));

  s.CvQuaPCS = true;
  s.Versions = true;
  s.PrintFlags = 1;
  // Both bits set: horizontal and vertical.
  s.ScrollFx = 3;
  s.LogoPCS8 = "internal";
  s.Language = "English";

  const std::string current_folder = CurrentFolder();
  main.SearchFolders = {current_folder, current_folder};
  // Every one of the 49 search types: 31 in the first word, 18 in the second.
  s.SearchTypeBits = {2147483647, 262143};
  s.SearchSizeCriterion = {0, 1, 4000};
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  // tm_mon counts from 0 and tm_year from 1900: March 2024 arrives as 2 and 124.
  s.SearchDateCriterion = {0, static_cast<std::int16_t>(today.tm_mon + 1),
                           static_cast<std::int16_t>(today.tm_year + 1900)};

  s.ShwHKeys = true;
  s.PPVisPag = 1;
  s.PPGlsMgn = 1;
  s.PPGlsSiz = 1;
  s.PPGlsBar = true;
  s.PrMargin = 4;
  s.PlaySnds = true;
  s.SewDelay = 1;
  s.SewDelayMs = GetAnimationDelay(1, s.SewDelay);  // derived with it, as reading the file does
  s.SrcQuick = true;
  s.EmbLarge = 1;
  s.ConversionPasses = {1, 1, 1};
  s.ThumbSiz = 3;
}
