// Writes arbitrary bytes as the settings file and loads it over the defaults,
// with a password key in a data folder of its own.
#include "fuzz_files.h"
#include "model/main_state.h"
#include "services/password_protection.h"
#include "services/settings.h"
#include "services/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Settings defaults = [] {
    MainState().DataFolder = FuzzPath("data");
    WriteFuzzFile("data/.keep", "");
    ProtectPassword("made once so that protected values are opened with a key");
    return Setting();
  }();
  Setting() = defaults;
  MainState().SettingsFilePath = WriteFuzzFile("Tolvarenne.ini", FuzzBytes(data, size));
  LoadSettings();
  return 0;
}
