/*
 * Sets up the options panel tests on real files in a temporary folder and on the program's global
 * state. SetUp clears that state, writes textures and languages, and then points the main state's
 * folders at them, so the panel code reads them as it would a real installation. The window's
 * methods here note the call first and then, for the More button and the texture, run the
 * program's own function.
 */
#include "options_fakes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/ascii_case.h"
#include "drawing/window_texture.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/language_texts.h"
#include "services/settings.h"

namespace fs = std::filesystem;

void OptionsWindow::ReloadSelectedFile() {
  calls.push_back("ReloadSelectedFile");
  // Copied at the moment of the call, so a test can still see the flag if it is changed
  // afterwards.
  force_reload_seen = MainState().ForceReload;
}

void OptionsWindow::ClickMoreButton(int panel) {
  calls.push_back("ClickMoreButton " + std::to_string(panel));
  MoreButtonClick(*this, panel);
}

// A picture loads when its file has bytes.
void OptionsWindow::LoadWindowTexture() {
  calls.push_back("LoadWindowTexture");
  ::LoadWindowTexture([](const std::string& path) {
    // With an error code file_size does not throw but returns the largest value of its type, which
    // would pass the test for more than 0; the check of error, read after the call, rejects a
    // missing file.
    std::error_code error;
    return !path.empty() && fs::file_size(path, error) > 0 && !error ? TexturePicture::kLoaded : TexturePicture::kNone;
  });
}

void OptionsPanelTest::WriteFile(const std::string& relative, const std::string& bytes) {
  const fs::path path = temp_.Path() / relative;
  // Makes the parent folders first, because opening a stream for writing does not create them.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

int OptionsPanelTest::IndexOf(OptionList list, const std::string& text) {
  const std::vector<std::string>& texts = view().List(list).texts;
  const auto found = std::find(texts.begin(), texts.end(), text);
  // The match is exact, case included; -1 means absent, the same value the fake lists use for no
  // selection.
  return found == texts.end() ? -1 : static_cast<int>(found - texts.begin());
}

void OptionsPanelTest::SetUp() {
  WindowControlsTest::SetUp();
  OptionsPanel() = OptionsPanelState{};
  Pattern() = PatternModel{};
  ExportRun().BackStitchWidthsStale = false;
  WindowTexture() = WindowTextureState{};
  // The handlers run on win_, not on the base fixture's window_, so it needs the same inputs.
  win_.inputs = window_.inputs;
  Setting().ScrollFx = 0;

  // Textures: with and without a BACKCOLOR companion, one that does not load.
  textures_ = (temp_.Path() / "Textures").string();
  machine_ = (temp_.Path() / "Textures" / "Machine").string();
  languages_ = (temp_.Path() / "Languages").string();
  WriteFile("Textures/_Default.jpg", "JPEG");
  WriteFile("Textures/marble.bmp", "BM");
  WriteFile("Textures/marble.bmp.txt", "BACKCOLOR=00D0E0F0\r\n");
  WriteFile("Textures/Linen.gif", "GIF8");
  WriteFile("Textures/broken.jpg", "");
  WriteFile("Textures/notes.txt", "not a picture");
  fs::create_directories(temp_.Path() / "Textures" / "folder.jpg");  // a folder is no entry
  WriteFile("Textures/Machine/denim.jpg", "JPEG");
  WriteFile("Textures/Machine/Aida.bmp", "BM");
  // Two languages: English and one whose texts are in capitals.
  const std::string english = ReadWholeFile(SourceFolder() / "resources" / "Languages" / "English.lng");
  WriteFile("Languages/English.lng", english);
  std::string capitals;
  std::size_t start = 0;
  while (start < english.size()) {
    std::size_t end = english.find('\n', start);
    // A last line without a line break still counts; start then passes the end and the loop stops.
    // Lines keep their order and number, so each capital text stands where its English one does.
    if (end == std::string::npos) end = english.size();
    std::string line = english.substr(start, end - start);
    if (!line.empty() && line[0] != ';' && line != "\\N") line = ToUpperAscii(line);
    capitals += line + "\n";
    start = end + 1;
  }
  WriteFile("Languages/Capitals.lng", capitals);

  MainWindowState& main = MainState();
  main.TexturesFolder = textures_;
  main.MachineTexturesFolder = machine_;
  main.LanguagesFolder = languages_;
  main.DataFolder = temp_.Path().string();
  Setting().Language = "English";
}

// The panel, pattern and texture states are global and would otherwise carry over into the next
// test.
void OptionsPanelTest::TearDown() {
  OptionsPanel() = OptionsPanelState{};
  Pattern() = PatternModel{};
  WindowTexture() = WindowTextureState{};
  WindowControlsTest::TearDown();
}
