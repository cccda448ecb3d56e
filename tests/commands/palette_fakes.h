#pragma once
// The palette panel and editor over plain values: the pages and the symbol
// chart are recording surfaces, the controls are fields, and the window is
// the fake main window whose DrawPalettePage runs the real page drawing.
// Palette files are written byte by byte into a temporary floss folder.
#include <map>
#include <string>
#include <vector>

#include "commands/palette_editor.h"
#include "commands/palette_panel.h"
#include "drawing/glyph_test.h"
#include "drawing/recording_surface.h"
#include "kit/byte_builder.h"
#include "mainwindow/window_controls_fixture.h"
#include "model/pattern_model.h"
#include "services/message_port.h"

namespace palette_test {

class FakePaletteView final : public PalettePanelView, public PaletteEditorView {
 public:
  RecordingSurface info_page;
  RecordingSurface editor_page;
  RecordingSurface chart;
  int info_backgrounds = 0;
  int editor_backgrounds = 0;
  int info_clears = 0;
  std::size_t info_kept = 0;
  std::size_t editor_kept = 0;
  bool chart_enabled = true;
  std::string font_item = "<none>";  // the combo's selection
  bool previous_enabled = false;
  bool next_enabled = false;
  bool page_buttons_visible = true;
  int chart_pointers = 0;

  std::vector<std::string> methods;
  int method = -1;
  bool methods_enabled = true;
  std::vector<PaletteChoice> palettes;
  int palette = -1;
  bool palettes_enabled = true;
  std::vector<PaletteListItem> colours;
  bool colours_enabled = true;
  int colour = -1;
  bool locked = false;
  bool locked_enabled = true;
  std::map<int, bool> buttons{{27, false}, {28, false}, {29, true}};
  int swatch_redraws = 0;
  float waited = 0;

  // PalettePanelView.
  DrawingSurface& PageSurface(bool information) override { return information ? info_page : editor_page; }
  ControlHandle PageControl(bool) override { return nullptr; }
  void CopyPageBackground(bool information) override {
    (information ? info_page : editor_page).Ops().clear();
    (information ? info_kept : editor_kept) = 0;
    ++(information ? info_backgrounds : editor_backgrounds);
  }
  // The page's picture is what was drawn up to the last keeping; a
  // clearing goes back to it.
  void KeepPageDrawing(bool information) override {
    (information ? info_kept : editor_kept) = (information ? info_page : editor_page).Ops().size();
  }
  void ClearPageDrawing(bool information) override {
    RecordingSurface& page = information ? info_page : editor_page;
    page.Ops().resize(information ? info_kept : editor_kept);
    if (information) ++info_clears;
  }
  void PageDrawn(bool) override {}
  DrawingSurface& SymbolChartSurface() override { return chart; }
  ControlHandle SymbolChartControl() override { return nullptr; }
  void ClearSymbolChart() override { chart.Ops().clear(); }
  void KeepSymbolChart() override {}
  bool SymbolChartEnabled() override { return chart_enabled; }
  void PointAtSymbolChart() override { ++chart_pointers; }
  void SelectFontItem(const std::string& font) override { font_item = font; }
  void SetPageButtons(bool previous, bool next, bool visible) override {
    previous_enabled = previous;
    next_enabled = next;
    page_buttons_visible = visible;
  }
  bool PageButtonEnabled(int index) override {
    return page_buttons_visible && (index == 5 ? previous_enabled : index == 6 && next_enabled);
  }

  // PaletteEditorView.
  void ShowMethods(const std::vector<std::string>& texts, int selected, bool enabled) override {
    methods = texts;
    method = selected;
    methods_enabled = enabled;
  }
  void ShowPalettes(const std::vector<PaletteChoice>& list, int selected, bool enabled) override {
    palettes = list;
    palette = selected;
    palettes_enabled = enabled;
  }
  void ShowColours(const std::vector<PaletteListItem>& list, bool enabled) override {
    colours = list;
    colours_enabled = enabled;
    colour = -1;
  }
  void SelectColour(int index) override { colour = index; }
  void ShowLocked(bool checked, bool enabled) override {
    locked = checked;
    locked_enabled = enabled;
  }
  void SetButtonEnabled(int index, bool enabled) override { buttons[index] = enabled; }
  bool ButtonEnabled(int index) override { return buttons[index]; }
  void SwatchesChanged() override { ++swatch_redraws; }
  void WaitSeconds(float seconds) override { waited += seconds; }

  // The code of the selected colour, "" for none.
  std::string ColourCode() const {
    return colour >= 0 && colour < static_cast<int>(colours.size()) ? colours[static_cast<std::size_t>(colour)].Code
                                                                   : "";
  }
};

// The fake main window with the palette views; its preview redraws are
// recorded with their highlight.
class PaletteWindow final : public FakeWindowControls {
 public:
  FakePaletteView view;
  std::vector<int> highlights;
  PalettePanelView* PaletteView() override { return &view; }
  PaletteEditorView* EditorView() override { return &view; }
  void DrawPalettePage(bool information) override {
    calls.push_back(information ? "DrawPalettePage info" : "DrawPalettePage editor");
    ::DrawPalettePage(view, Pattern(), information);
  }
  void ShowLoadedPattern(int, std::int16_t highlight) override {
    calls.push_back("ShowLoadedPattern");
    highlights.push_back(highlight);
  }
};

// Messages and questions by code; questions answer `answer`.
class PaletteMessages final : public MessagePort {
 public:
  std::vector<int> shown;
  std::vector<int> asked;
  int answer = kAnswerNo;
  int ShowMessage(int code, ControlHandle) override {
    shown.push_back(code);
    return kAnswerYes;
  }
  int AskQuestion(int code, ControlHandle) override {
    asked.push_back(code);
    return answer;
  }
};

// A font that draws every code but the ones listed.
class HoleyGlyphs final : public GlyphTestPort {
 public:
  std::vector<int> missing;
  bool FontHasGlyph(const std::string&, int code) override;
};

// The bytes of a palette file: "PLX", the display name, two empty blocks,
// the count, then each colour as a text tag, a name and the colour.
struct PlxColour {
  std::string code;
  std::string name;
  Color rgb;
};
std::string PlxBytes(const std::string& display_name, const std::vector<PlxColour>& colours);
std::string PlxBytes(const std::string& display_name, std::int16_t count, const std::vector<PlxColour>& colours);

class PaletteTest : public WindowControlsTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes Floss/Palettes/<name>.
  void WritePalette(const std::string& file_name, const std::string& bytes);
  // The standard palettes: DMC (310, B5200 ...), ANC, BRP.
  void WriteStandardPalettes();
  // A brand list with DMC and ANC (not BRP).
  void WriteBrands();
  // Loads the pattern and opens the panel (4) or the editor from it (26).
  void Load(const PatternModel& pattern);
  void Click(std::int16_t index) { ::RunCommand(win_, index); }

  FakePaletteView& view() { return win_.view; }
  PaletteEntry& Entry(int index) { return Pattern().Palette[static_cast<std::size_t>(index)]; }

  PaletteWindow win_;
  PaletteMessages messages_;
  HoleyGlyphs glyphs_;
};

}  // namespace palette_test
