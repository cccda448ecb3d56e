// Our drawings as ezdxf sees them: read, audited without an error, every
// LINE there, each thread layer in the colour we chose, and the header's
// extents around every line. The script runs on the system's Python 3,
// where Debian installs ezdxf; without it the test fails.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dxf_writer_support.h"
#include "formats/embroidery/dxf_writer.h"
#include "formats/embroidery/embroidery_export.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "model/conversion_state.h"
#include "model/export_state.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "services/language_texts.h"
#include "services/settings.h"

namespace {

// What one exported drawing must hold, worked out when it is written and later set against what
// ezdxf reports for the same path. The layers are keyed by name, so this comparison ignores their
// order in the table.
struct Drawing {
  std::string path;
  std::size_t lines = 0;
  std::map<std::string, int> layers;  // name: AutoCAD colour index
};

class DxfWriterPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_main_ = MainState();
    MainState().FlossFolder = (ProgramFolder() / "Floss").string();
    Setting().WrUntDXF = 0;
    UseEnglishTexts();
  }
  // Only the main window state goes back to what it was; the unit setting returns to 0 and the
  // texts to an empty state.
  void TearDown() override {
    MainState() = saved_main_;
    Setting().WrUntDXF = 0;
    Languages() = LanguageTextState{};
  }

  // Writes the pattern through the export as the user would and notes what
  // the drawing must hold.
  void Export(PatternModel pattern, const std::string& name, DxfUnits units) {
    Setting().WrUntDXF = static_cast<std::int16_t>(units);
    EmbroideryExportRequest request;
    request.OutputPath = folder_.File(name);
    ASSERT_EQ(ExportEmbroidery(pattern, 2305, request), kStageIdle) << name;
    Drawing d;
    d.path = request.OutputPath;
    // Counted by our own reading of the file's text, so ezdxf's count is checked against the file
    // and not against the stitches.
    d.lines = DxfLineEntities(ReadWholeFile(d.path)).size();
    // Palette indices from the shared conversion state, read after this pattern's export and
    // before the next one. An index listed twice would only write the same key again.
    for (const std::int16_t index : Conversion().ExportColorOrder) {
      const PaletteEntry& thread = pattern.Palette[static_cast<std::size_t>(index)];
      d.layers[DxfLayerName(thread)] = NearestAciColor(thread.Rgb[0]);
    }
    d.layers["0"] = 7;
    drawings_.push_back(d);
  }

  TempFolder folder_;
  std::vector<Drawing> drawings_;

 private:
  MainWindowState saved_main_;
};

TEST_F(DxfWriterPeer, EzdxfReadsAndAuditsOurDrawings) {
  ModelBuilder chart;
  chart.Chart(9, 6).AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "666", MakeColor(227, 29, 66));
  chart.Full(1, 1, 1).Full(2, 1, 1).Full(9, 6, 2).Full(5, 3, 2).Back(0, 0, 18, 12, 1).Knot(7, 4, 2);

  ModelBuilder names;
  names.Embroidery(400, 300);
  names.AddColor(1, "DMC", "3 1/2", MakeColor(255, 255, 255)).AddColor(2, "ANC", "a\r\nb", MakeColor(10, 200, 30));
  names.AddColor(3, "MAD", std::string(300, 'x') + "/", MakeColor(90, 60, 200));
  // Ten stitches for each of the three threads (1 + i / 10), with jumps at i = 3, 10, 17 and 24.
  for (int i = 0; i < 30; ++i) names.Stitch(25 * i, (i * 37) % 600, 1 + i / 10, i % 7 == 3 ? 1 : 0);
  PatternModel unsafe = names.Build();
  // The length is passed because the text holds a zero byte, at which a plain literal would end;
  // the registered sign's two bytes are the last of the 15.
  unsafe.SourceFormatText = std::string("Odd\r\nformat\0 \xC2\xAE", 15);

  ModelBuilder many;
  many.Embroidery(32767, 32767);
  // 65793 is 0x010101, so thread c gets the value c in all three colour bytes: 255 different
  // greys.
  for (int c = 1; c <= 255; ++c) many.AddColor(c, "CUS", std::to_string(c), c * 65793);
  for (int c = 1; c <= 255; ++c) many.Stitch(c % 2 == 0 ? 0 : 32767, c % 3 == 0 ? 32767 : 0, c);

  ModelBuilder largest;
  largest.Embroidery(32767, 2450).AddColor(1, "MAD", "1000", MakeColor(20, 40, 60));
  // 32 steps take X from 0 to 65534, which is 3276.7 mm at 0.05 mm a unit, while Y swings between
  // 4900 (245 mm) and 0.
  for (int k = 0; k <= 32; ++k) largest.Stitch(65534 * k / 32, k % 2 == 0 ? 4900 : 0, 1, k == 0 ? 1 : 0);

  // This order fixes the indices used at the end: 0 to 4 are the millimetre drawings and 5 to 9
  // the same five in inches, so 2 is the names design and 4 and 9 are the largest.
  for (DxfUnits units : {DxfUnits::kMillimetres, DxfUnits::kInches}) {
    const std::string suffix = units == DxfUnits::kInches ? "-in.dxf" : "-mm.dxf";
    Export(SmallDxfDesign(), "small" + suffix, units);
    Export(chart.Build(), "chart" + suffix, units);
    Export(unsafe, "names" + suffix, units);
    Export(many.Build(), "many" + suffix, units);
    Export(largest.Build(), "largest" + suffix, units);
  }

  std::vector<std::string> paths;
  for (const Drawing& d : drawings_) paths.push_back(d.path);
  std::string report;
  const std::map<std::string, EzdxfFindings> findings = AuditWithEzdxf(paths, report);
  // Must hold before the loop, where findings.at would throw for a path the script did not report.
  ASSERT_EQ(findings.size(), drawings_.size()) << report;
  for (const Drawing& d : drawings_) {
    SCOPED_TRACE(d.path);
    const EzdxfFindings& f = findings.at(d.path);
    EXPECT_EQ(f.problem, "") << report;
    EXPECT_EQ(f.errors, 0);
    EXPECT_EQ(f.lines, d.lines);
    EXPECT_GT(f.lines, 0u);
    std::map<std::string, int> layers = f.layers;
    layers.erase("Defpoints");  // ezdxf adds it on reading
    EXPECT_EQ(layers, d.layers);
    EXPECT_EQ(f.outside, 0);
    ASSERT_EQ(f.texts.size(), 2u);
    EXPECT_EQ(f.texts[0], "Exported by \xC2\xABTolvarenne v1.18.00\xC2\xBB");
  }
  // Seven stitches would join into six lines; the jump and the lock stitch each take one away.
  EXPECT_EQ(findings.at(drawings_[0].path).lines, 4u);
  // The largest design, 3,276.7 mm wide, whole: no line cut at 1.64 m.
  for (const std::size_t largest : {4u, 9u}) {
    const double mm = largest == 4 ? 1 : 25.4;
    EXPECT_NEAR(findings.at(drawings_[largest].path).span_width * mm, 3276.7, 0.01);
    EXPECT_NEAR(findings.at(drawings_[largest].path).span_height * mm, 245, 0.01);
  }
  EXPECT_EQ(findings.at(drawings_[0].path).texts[1], "Source: PCStitch(r) v8.03");
  EXPECT_EQ(findings.at(drawings_[2].path).texts[1], "Source: Oddformat (r)");
}

}  // namespace
