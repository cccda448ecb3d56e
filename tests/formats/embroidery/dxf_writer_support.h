#pragma once
// What the DXF writer's tests share: the designs they write, a plain
// reading of the drawings as group pairs and LINE entities, and what ezdxf
// makes of them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/one_based_list.h"
#include "kit/design_blocks.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "model/pattern_model.h"

// 10 x 6 mm, two threads (DMC 321 pure red, ANC 134 pure blue), a jump, a
// lock stitch on the spot and a colour change.
PatternModel SmallDxfDesign();

// A palette of 16 threads (DMC 301 to 316) of which the design sews two:
// five stitches of DMC 309, then five of DMC 304 (each run after a jump),
// then, when `back_to_first`, five more of DMC 309.
PatternModel SixteenThreadsTwoSewn(bool back_to_first = false);

// The language texts the drawing's two TEXT lines come from.
void UseEnglishTexts();

// The state a DXF test writes and reads in, put back afterwards: both short
// modes off, no design path, the shipped floss tables' folder with the
// brands loaded, millimetres both ways, English texts.
class DxfTestState : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  MainWindowState saved_main_;
  FlossTableState saved_tables_;
};

struct DxfPair {
  int Code = 0;
  std::string Value;
};
// The file's lines taken two by two; the code line read as a number.
std::vector<DxfPair> DxfPairs(const std::string& file);

// The value of the first group `code` after the pair (after_code,
// after_value); "(none)" when there is none.
std::string DxfValueAfter(const std::vector<DxfPair>& pairs, int after_code, const std::string& after_value, int code,
                          int skip = 0);

struct DxfLineEntity {
  std::string Layer;
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};
std::vector<DxfLineEntity> DxfLineEntities(const std::string& file);

// What ezdxf (the system's Python 3, tests/.../dxf_audit.py) finds in a
// drawing.
struct EzdxfFindings {
  std::string problem;  // unreadable, or the audit's errors
  int errors = -1;
  std::size_t lines = 0;
  std::map<std::string, int> layers;       // name: AutoCAD colour index
  std::vector<std::string> layer_order;    // names as the table lists them
  int outside = -1;                        // line ends outside the extents
  double span_width = -1;                  // of the line ends, in drawing units
  double span_height = -1;
  std::vector<std::string> texts;
};
// Runs the audit over the drawings; the findings by path, and the script's
// whole output in `report`. Without ezdxf every drawing is missing.
std::map<std::string, EzdxfFindings> AuditWithEzdxf(const std::vector<std::string>& paths, std::string& report);
