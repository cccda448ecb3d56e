// Drawings as ezdxf writes them unless asked otherwise, with the header's
// extents "not computed" (1e+20 and -1e+20), are read at their size,
// measured by their entities. The script runs on the system's Python 3,
// where Debian installs ezdxf; without it the test fails.
#include <gtest/gtest.h>

#include <string>

#include "formats/embroidery/dxf_reader.h"
#include "kit/run_program.h"
#include "kit/test_files.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "services/settings.h"

// A namespace of its own: the tests are built in one unit with others.
namespace dxf_reader_peer {

TEST(DxfReaderPeer, EzdxfDrawingsWithExtentsNotComputedAreReadAtTheirSize) {
  MainState().FlossFolder = (ProgramFolder() / "Floss").string();
  LoadAciColourTable();
  LoadFlossBrands();
  Setting().RdUntDXF = 0;
  TempFolder folder;
  const ProgramResult run = RunProgram(
      {"/usr/bin/python3", "-X", "utf8",
       (SourceFolder() / "tests" / "formats" / "embroidery" / "ezdxf_drawings.py").string(), folder.Path().string()});
  ASSERT_EQ(run.Status, 0) << run.Output << run.Errors;

  const struct {
    const char* name;
    int width;  // tenths of a millimetre
    int height;
  } drawings[] = {{"pantograph.dxf", 1000, 2450}, {"far_lines.dxf", 5000, 2450}, {"closed.dxf", 1000, 2450}};
  for (const auto& d : drawings) {
    SCOPED_TRACE(d.name);
    MainState().CurrentPatternPath = folder.File(d.name);
    // The drawing is the case: its header says its extents were never
    // worked out.
    const std::string text = ReadWholeFile(MainState().CurrentPatternPath);
    ASSERT_NE(text.find("$EXTMIN\n 10\n1e+20\n"), std::string::npos);
    ASSERT_NE(text.find("$EXTMAX\n 10\n-1e+20\n"), std::string::npos);
    PatternModel pattern;
    ResetPattern(pattern);
    ASSERT_TRUE(ReadDXFFile(pattern));
    EXPECT_EQ(pattern.PatternWidth, d.width);
    EXPECT_EQ(pattern.PatternHeight, d.height);
    EXPECT_EQ(pattern.ReadScale, 1);
    EXPECT_EQ(pattern.ReadLimitMet, ReadLimit::kNone);
  }
  MainState().CurrentPatternPath.clear();
}

}  // namespace dxf_reader_peer
