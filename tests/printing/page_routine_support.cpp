/*
 * Builds what the palette, notes and print-run tests feed in: charts with a given number of
 * colours, one-page run requests and page images whose saving fails. A page made by the port draws
 * on a recording surface and accepts new pages and the end of the run, so a run can fail at Save
 * alone. Each page counts its saves in the port that made it, which must therefore outlive it.
 */
#include "page_routine_support.h"

#include <string>

#include "kit/model_builder.h"
#include "printing/printer_backend.h"

namespace {

class UnsavablePage : public PrintTargetPort {
 public:
  UnsavablePage(UnsavablePageImages& port, float w, float h) : port_(port), page_(w, h, 15), w_(w), h_(h) {}
  float PageWidthTwips() const override { return w_; }
  float PageHeightTwips() const override { return h_; }
  float TwipsPerPixelX() const override { return 15; }
  float TwipsPerPixelY() const override { return 15; }
  DrawingSurface& Surface() override { return page_; }
  void StretchCopy(const DrawingSurface&, const PixelRect&, const PixelRect&) override {}
  bool NewPage() override { return true; }
  bool Save(const std::string&) override {
    ++port_.Saves;
    return false;
  }
  bool End() override { return true; }
  void Cancel() override {}

 private:
  UnsavablePageImages& port_;
  RecordingSurface page_;
  float w_;
  float h_;
};

}  // namespace

// Entry 1 gives 57, 101, 53. 37 shares no factor with 200, so the red part alone differs for 200
// entries running, and no part reaches 0 or 255.
Color SwatchColour(int i) { return MakeColor((i * 37) % 200 + 20, (i * 71) % 200 + 30, (i * 13) % 200 + 40); }

PatternModel ChartWithColours(int colours, int width, int height) {
  ModelBuilder b;
  b.Chart(width, height);
  for (int i = 1; i <= colours; ++i) b.AddColor(i, "DMC", std::to_string(100 + i), SwatchColour(i));
  // Three colours on four columns give 1, 2, 3, 1; with more colours than columns the later
  // entries stay in the palette unstitched. The test for colours > 0 comes before the remainder is
  // taken, so a count of 0 leaves the chart empty instead of dividing by zero.
  for (int x = 1; x <= width; ++x)
    for (int y = 1; y <= height && colours > 0; ++y) b.Full(x, y, 1 + (x - 1) % colours);
  PatternModel& model = b.Model();
  model.Palette[0].FillColor = 0xEEEEEE;
  for (int i = 1; i <= colours; ++i) model.Palette[static_cast<std::size_t>(i)].FillColor = SwatchColour(i);
  return b.Build();
}

std::unique_ptr<PrintTargetPort> UnsavablePageImages::CreatePageImage(float width_twips, float height_twips) {
  return std::make_unique<UnsavablePage>(*this, width_twips, height_twips);
}

PrintRunRequest OnePageRequest(bool preview, const DrawingSurface* preview_picture) {
  PrintRunRequest request;
  request.Preview = preview;
  request.PaperSizeCode = 9;
  request.Orientation = kPortrait;
  request.PageCount = 1;
  request.StitchesPerInch = 10;
  request.PreviewPicture = preview_picture;
  return request;
}
