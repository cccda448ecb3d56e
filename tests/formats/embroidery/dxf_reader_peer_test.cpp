// Drawings as ezdxf writes them unless asked otherwise, with the header's
// extents "not computed" (1e+20 and -1e+20), are read at their size,
// measured by their entities, also when the first entity starts at the
// drawing's origin. The scripts run on the system's Python 3, where Debian
// installs ezdxf; without it the test fails.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "formats/embroidery/dxf_reader.h"
#include "formats/embroidery/embroidery_export.h"
#include "kit/run_program.h"
#include "kit/test_files.h"
#include "model/export_state.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "services/settings.h"

// A namespace of its own: the tests are built in one unit with others.
namespace dxf_reader_peer {

constexpr int kDxfCode = 2305;

std::string Script(const char* name) { return (SourceFolder() / "tests" / "formats" / "embroidery" / name).string(); }

class DxfReaderPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_main_ = MainState();
    MainState().FlossFolder = (ProgramFolder() / "Floss").string();
    LoadAciColourTable();
    LoadFlossBrands();
    Setting().RdUntDXF = 0;
    Setting().WrUntDXF = 0;
    const ProgramResult run = RunProgram({"/usr/bin/python3", "-X", "utf8", Script("ezdxf_drawings.py"), Folder()});
    ASSERT_EQ(run.Status, 0) << run.Output << run.Errors;
  }
  void TearDown() override { MainState() = saved_main_; }

  std::string Folder() const { return folder_.Path().string(); }

  // The drawing as the window reads it: the header is the case, its
  // extents were never worked out.
  void Read(PatternModel& pattern, const std::string& name) {
    MainState().CurrentPatternPath = folder_.File(name);
    const std::string text = ReadWholeFile(MainState().CurrentPatternPath);
    ASSERT_NE(text.find("$EXTMIN\n 10\n1e+20\n"), std::string::npos);
    ASSERT_NE(text.find("$EXTMAX\n 10\n-1e+20\n"), std::string::npos);
    ResetPattern(pattern);
    ASSERT_TRUE(ReadDXFFile(pattern));
  }

  TempFolder folder_;

 private:
  MainWindowState saved_main_;
};

TEST_F(DxfReaderPeer, EzdxfDrawingsAreReadAtTheirSize) {
  const struct {
    std::string name;
    int width;  // tenths of a millimetre
    int height;
    int points;  // a jump to each figure, a closing stitch
  } drawings[] = {
      {"pantograph.dxf", 1000, 2450, 9},          {"far_lines.dxf", 5000, 2450, 9},
      {"closed.dxf", 1000, 2450, 10},             {"origin_lines_R12.dxf", 2500, 1000, 9},
      {"origin_lines_R2000.dxf", 2500, 1000, 9},  {"origin_lines_R2004.dxf", 2500, 1000, 9},
      {"origin_lines_R2007.dxf", 2500, 1000, 9},  {"origin_lines_R2010.dxf", 2500, 1000, 9},
      {"origin_lines_R2013.dxf", 2500, 1000, 9},  {"origin_lines_R2018.dxf", 2500, 1000, 9},
      {"origin_polyline.dxf", 2500, 1000, 9},     {"origin_lwpolyline.dxf", 2500, 1000, 9},
      {"origin_l.dxf", 100, 100, 3},
  };
  for (const auto& d : drawings) {
    SCOPED_TRACE(d.name);
    PatternModel pattern;
    Read(pattern, d.name);
    EXPECT_EQ(pattern.PatternWidth, d.width);
    EXPECT_EQ(pattern.PatternHeight, d.height);
    EXPECT_EQ(pattern.EmbroideryStitchCount(), d.points);
    EXPECT_EQ(pattern.EmbroideryJumpCount, 1);
    EXPECT_EQ(pattern.ReadScale, 1);
    EXPECT_EQ(pattern.ReadLimitMet, ReadLimit::kNone);
  }
}

// The L from the origin, exported as a drawing, is the same L to ezdxf.
TEST_F(DxfReaderPeer, AnLFromTheOriginExportsAtItsSize) {
  PatternModel pattern;
  Read(pattern, "origin_l.dxf");
  EmbroideryExportRequest request;
  request.OutputPath = folder_.File("out.dxf");
  ASSERT_EQ(ExportEmbroidery(pattern, kDxfCode, request), kStageIdle);
  const ProgramResult run =
      RunProgram({"/usr/bin/python3", "-X", "utf8", Script("dxf_audit.py"), request.OutputPath});
  ASSERT_EQ(run.Status, 0) << run.Output << run.Errors;
  std::istringstream lines(run.Output);
  std::string line;
  double width = 0;
  double height = 0;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string key;
    fields >> key;
    if (key == "errors") EXPECT_EQ(line, "errors 0");
    if (key == "lines") EXPECT_EQ(line, "lines 2");
    if (key == "span") fields >> width >> height;
  }
  EXPECT_NEAR(width, 10, 0.01) << run.Output;
  EXPECT_NEAR(height, 10, 0.01) << run.Output;
}

}  // namespace dxf_reader_peer
