#pragma once
// What the PDF export tests share: the print fixture with Qt pictures and
// page images installed, work files in a test folder, charts and designs
// from the model builder, and a palette routine that draws plain pages.
#include <QImage>
#include <string>

#include "../print_test_support.h"
#include "drawing/colour_key.h"
#include "model/export_state.h"
#include "platform/render/page_image_target.h"
#include "platform/render/qimage_picture_port.h"
#include "printing/pdf/pdf_export_settings.h"
#include "services/busy_port.h"

inline constexpr Color kChartRed = 0x0000FF;  // 0xBBGGRR
inline constexpr Color kChartBlue = 0xFF0000;
inline constexpr Color kFabricColor = 0xD0E0F0;
inline constexpr Color kPaletteGreen = 0x00A000;

// How the stand-in palette routine behaves.
struct FakePalette {
  static inline int Pages = 2;
  static inline bool Fail = false;  // sets PrintErrorState 3 like a failed run
  static inline bool SpoilFirstImage = false;  // leaves Prn1.bmp cut short
  static inline int Calls = 0;
  static inline PdfExportSavedSettings Seen{};  // the eight values while it ran
  static void Run();
};

class BusyRecorder : public BusyPort {
 public:
  int On = 0;
  int Off = 0;
  bool Showing = false;
  void ShowBusyCursor(bool on) override {
    (on ? On : Off) += 1;
    Showing = on;
  }
  void WaitSeconds(float) override {}
  void SetRedraw(ControlHandle, bool) override {}
};

class PdfExportTest : public PrintingTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A chart whose left half is red and right half blue, with two colours in
  // the key (none with `keyed` false).
  void LoadChart(int width, int height, bool keyed = true);
  // A stitch design of two stitches; with `textured` a fabric texture.
  void LoadDesign(bool textured);
  // A 30 x 30 chart of 30 colours, titled, through the floss palette pages
  // of the program (not the stand-in): two A4 palette pages.
  void LoadThirtyColours();
  // The user's own render and print choices, none equal to a forced value.
  void SetUserChoices();

  std::string OutputPath() const { return folder_.File("chart.pdf"); }
  std::string WorkPath(int i) const { return MainState().PreviewLayerPaths[static_cast<std::size_t>(i)]; }
  // The page images of a run of `count` pages of the given size, each a
  // different grey with a dark band at its top.
  void WritePageImages(int count, float width_twips, float height_twips);

  QImagePicturePort pictures_;
  QImagePageImagePort page_images_;
  BusyRecorder busy_;

 private:
  PatternModel saved_pattern_;
  ExportRunState saved_run_;
  ColorKeyState saved_key_;
};

// The file's bytes; "" when it cannot be read.
std::string FileBytes(const std::string& path);
