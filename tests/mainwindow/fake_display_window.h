/*
 * Stands in for the window that the pattern display draws on. Code under test places the preview,
 * which creates a new recording surface, then draws on that surface, and the test reads the
 * surface and the public fields afterwards. The call list gives the order of the larger steps,
 * while simple settings such as the legend or the option states keep just their last value. The
 * glyph fake answers font questions by a fixed rule and counts them, so tests can see whether
 * answers are reused.
 */
#pragma once
// A main window of plain values for the display and the information pages:
// the preview is a recording surface of the size placed last, and every
// other request is recorded. A glyph test that draws every code of 33..255
// except those a test marks blank, and counts what it is asked.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "drawing/chart_drawing.h"
#include "drawing/glyph_test.h"
#include "drawing/recording_surface.h"
#include "mainwindow/pattern_display.h"

class FakeGlyphs final : public GlyphTestPort {
 public:
  std::set<std::pair<std::string, int>> blank;
  std::map<std::pair<std::string, int>, int> asked;
  int prepared = 0;

  bool FontHasGlyph(const std::string& font, int code) override {
    // Code -1 is not a question about a glyph: it is counted in `prepared`, kept out of `asked`,
    // and answered with false.
    if (code == -1) {
      ++prepared;
      return false;
    }
    // Counted before the range check, so codes outside 33..255 show up in `asked` too.
    ++asked[{font, code}];
    if (code < 33 || code > 255) return false;
    return blank.count({font, code}) == 0;
  }
};

struct PlacedBox {
  float Left = 0;
  float Top = 0;
  float Width = 0;
  float Height = 0;
};

class FakeDisplayWindow final : public PatternDisplayWindow {
 public:
  std::vector<std::string> calls;
  std::vector<int> pages;
  std::vector<PlacedBox> placed;
  std::vector<Color> clears;
  std::string caption;
  std::string legend;
  // The -1 here and in the pairs below means that the item has not been placed yet.
  float legend_top = -1;
  std::pair<float, float> sewing_bar{-1, -1};
  std::pair<float, float> open_button{-1, -1};
  std::vector<int> focused;
  // The starting text tells a list that was never set from one that was set to empty.
  std::vector<std::string> fonts{"(untouched)"};
  std::map<int, bool> options;
  std::map<int, bool> commands;
  bool preview_enabled = true;
  std::unique_ptr<RecordingSurface> surface = std::make_unique<RecordingSurface>(4000, 3000);
  // Pictures every new preview surface finds: path -> size in twips.
  std::map<std::string, std::pair<float, float>> pictures;

  int Count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
  }

  void ShowPatternCaption(const std::string& text) override {
    calls.push_back("ShowPatternCaption");
    caption = text;
  }
  void ShowInfoPage(int mode) override {
    calls.push_back("ShowInfoPage");
    pages.push_back(mode);
  }
  void PlacePreview(float left, float top, float width, float height) override {
    calls.push_back("PlacePreview");
    placed.push_back({left, top, width, height});
    // The new surface starts without the drawing recorded so far, and a reference taken earlier
    // from PreviewSurface() is no longer valid. The pictures are added again because they belong
    // to the surface.
    surface = std::make_unique<RecordingSurface>(width, height);
    for (const auto& [path, size] : pictures) surface->AddPicture(path, size.first, size.second);
  }
  // Kept as a state only; it leaves no entry in `calls`.
  void EnablePreview(bool enabled) override { preview_enabled = enabled; }
  DrawingSurface& PreviewSurface() override { return *surface; }
  PictureView PreviewView() override { return {}; }
  void ClearPreview(Color back_color) override {
    calls.push_back("ClearPreview");
    clears.push_back(back_color);
    // Clearing drops the recorded operations but keeps the same surface, its size and its
    // pictures, unlike PlacePreview.
    surface->Ops().clear();
    surface->State().BackColor = back_color;
  }
  void CopyTextureBehindPreview(float, float, float, float) override { calls.push_back("CopyTexture"); }
  // The size is written even when picture_loads is false, so a caller has to go by the returned
  // value.
  bool LoadWorkPicture(const std::string&, float& width, float& height) override {
    calls.push_back("LoadWorkPicture");
    width = picture_width;
    height = picture_height;
    return picture_loads;
  }
  void StretchWorkPicture(float, float) override { calls.push_back("StretchWorkPicture"); }
  void SetLegendTop(float top) override { legend_top = top; }
  void SetLegendText(const std::string& text) override { legend = text; }
  float SewingBarWidth() override { return 2790; }
  void MoveSewingBar(float left, float top) override { sewing_bar = {left, top}; }
  void PlaceNeedleMarker() override { calls.push_back("PlaceNeedleMarker"); }
  void MoveOpenButton(float left, float top) override { open_button = {left, top}; }
  void FocusButton(int index) override { focused.push_back(index); }
  // The mode is part of the entry, as in "ShowBrowsingControls2" with no blank, and Count compares
  // whole texts.
  void ShowBrowsingControls(int mode) override { calls.push_back("ShowBrowsingControls" + std::to_string(mode)); }
  void SetSymbolFontList(const std::vector<std::string>& list) override { fonts = list; }
  void EnableOption(int index, bool enabled) override { options[index] = enabled; }
  void SetCommandEnabled(int index, bool enabled) override { commands[index] = enabled; }

  float picture_width = 1500;
  float picture_height = 3000;
  bool picture_loads = true;
};
