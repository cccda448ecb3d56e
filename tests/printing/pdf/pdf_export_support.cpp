#include "pdf_export_support.h"

#include <QColor>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../page_routine_support.h"
#include "kit/model_builder.h"
#include "model/display_colors.h"
#include "model/print_state.h"
#include "printing/pdf/pdf_export_palette.h"
#include "printing/print_target.h"
#include "services/settings.h"

namespace {

// Color holds blue in the high byte and QRgb holds red there, so the ends swap: 0xFF0000 becomes
// qRgb(0, 0, 255).
QRgb Rgb(Color c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

void FakePalette::Run() {
  ++Calls;
  Seen = CurrentExportSettings();
  for (int page = 1; page <= Pages; ++page) {
    // Two pages take one NewPrintPage between them and one SavePageImage at the end. A print
    // target must already be in place when the routine is called.
    if (page > 1) NewPrintPage();
    DrawingSurface& surface = PrintTarget()->Surface();
    surface.FilledBox(1000, 1000, 4000, 4000, kPaletteGreen);
  }
  if (Fail) PrintPage().PrintErrorState = 3;
  SavePageImage();
  if (SpoilFirstImage) {
    // The bytes must be read first, because opening the stream with trunc empties the file.
    const std::string bytes = FileBytes(PageImagePath(1));
    std::ofstream(PageImagePath(1), std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
  }
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void PdfExportTest::SetUp() {
  PrintingTest::SetUp();
  saved_pattern_ = Pattern();
  saved_run_ = ExportRun();
  saved_key_ = ColorKey();
  MainState().OutputTarget = 0;
  // Index 0 is Prv1.bmp, so WorkPath(2), the chart in colour, is Prv3.bmp and WorkPath(3) is
  // Prv4.bmp.
  for (int i = 0; i < 4; ++i)
    MainState().PreviewLayerPaths[static_cast<std::size_t>(i)] = folder_.File("Prv" + std::to_string(i + 1) + ".bmp");
  MainState().MachineTexturesFolder = folder_.Path().string();
  ExportRun().ExportOutputPath = OutputPath();
  SetPictureSurfacePort(&pictures_);
  SetPageImagePort(&page_images_);
  SetBusyPort(&busy_);
  // These are static and outlive a test, so each test has to start from the same values.
  FakePalette::Pages = 2;
  FakePalette::Fail = false;
  FakePalette::SpoilFirstImage = false;
  FakePalette::Calls = 0;
  SetExportPalettePagesRoutine(&FakePalette::Run);
}

void PdfExportTest::TearDown() {
  SetExportPalettePagesRoutine(nullptr);
  SetBusyPort(nullptr);
  SetPageImagePort(nullptr);
  SetPictureSurfacePort(nullptr);
  Pattern() = saved_pattern_;
  ExportRun() = saved_run_;
  ColorKey() = saved_key_;
  PrintingTest::TearDown();
}

// An odd width puts the middle column in blue: for 81, column 41 gives 82 > 81. With keyed false
// the chart has no stitches either.
void PdfExportTest::LoadChart(int width, int height, bool keyed) {
  ModelBuilder b;
  b.Chart(width, height).Fabric(kFabricColor);
  if (keyed) b.AddColor(1, "DMC", "321", kChartRed).AddColor(2, "DMC", "820", kChartBlue);
  if (keyed)
    for (int x = 1; x <= width; ++x)
      for (int y = 1; y <= height; ++y) b.Full(x, y, 2 * x <= width ? 1 : 2);
  b.Texts("Sampler", "A. Stitcher");
  Pattern() = b.Build();
  UpdateDisplayColors(Pattern(), -1, 0);
  MainState().CurrentPatternPath = folder_.File("sampler.uxs");
}

void PdfExportTest::LoadThirtyColours() {
  Pattern() = ChartWithColours(30, 30, 30);
  Pattern().PatternTitle = "Thirty";
  UpdateDisplayColors(Pattern(), -1, 0);
  // With no routine set, the export uses the program's own palette pages.
  SetExportPalettePagesRoutine(nullptr);
}

void PdfExportTest::LoadDesign(bool textured) {
  ModelBuilder b;
  b.Embroidery(400, 300).Fabric(kFabricColor).AddColor(1, "", "1", kChartRed);
  b.Stitch(100, 100, 1).Stitch(300, 200, 1);
  b.Texts("Rose", "");
  Pattern() = b.Build();
  UpdateDisplayColors(Pattern(), -1, 0);
  // The setting takes the bare name; the file goes to the test folder, where SetUp points
  // MachineTexturesFolder.
  Setting().EmbBckTx = textured ? "linen.bmp" : "";
  if (textured) {
    QImage texture(16, 16, QImage::Format_RGB32);
    texture.fill(QColor(0x30, 0xC0, 0xC0));
    texture.save(QString::fromStdString(folder_.File("linen.bmp")), "BMP");
  }
}

// The display colours are not derived again here; tests that compare them call UpdateDisplayColors
// afterwards.
void PdfExportTest::SetUserChoices() {
  Settings& s = Setting();
  s.RenderMode[0] = 3;
  s.GridLines[0] = 10;
  s.EmbossEffect[0] = 2;
  s.WideBackStitches[0] = false;
  s.EmbossEnhanced[0] = false;
  s.PrMargin = 5;
  s.PrExtMrg = 3;
  s.PrintFlags = 0x0B;
  s.TransparentBackground[0] = false;
}

void PdfExportTest::WritePageImages(int count, float width_twips, float height_twips) {
  // 15 twips a pixel, rounded to the nearest: 16838 gives 1123 and 11906 gives 794.
  const int width = static_cast<int>(width_twips / 15 + 0.5f);
  const int height = static_cast<int>(height_twips / 15 + 0.5f);
  for (int page = 1; page <= count; ++page) {
    QImage image(width, height, QImage::Format_RGB32);
    // Page 1 is 40 and page 5 is 200; a count above 6 would pass 255.
    image.fill(QColor(40 * page, 40 * page, 40 * page));
    for (int y = 0; y < height / 10; ++y)
      for (int x = 0; x < width; ++x) image.setPixel(x, y, Rgb(kChartBlue));
    image.save(QString::fromStdString(PageImagePath(page)), "BMP");
  }
}
