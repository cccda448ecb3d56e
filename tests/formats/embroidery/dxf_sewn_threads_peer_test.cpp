// ezdxf reads a drawing of a design that sews 2 of its 16 palette entries
// with the two threads' layers in sewing order and no other.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dxf_writer_support.h"
#include "formats/embroidery/embroidery_export.h"
#include "kit/test_files.h"
#include "model/export_state.h"

namespace {

using DxfSewnThreadsPeer = DxfTestState;

TEST_F(DxfSewnThreadsPeer, EzdxfReadsTheSewnThreadsLayersInSewingOrder) {
  TempFolder folder;
  PatternModel design = SixteenThreadsTwoSewn();
  EmbroideryExportRequest request;
  request.OutputPath = folder.File("design.dxf");
  ASSERT_EQ(ExportEmbroidery(design, 2305, request), kStageIdle);

  std::string report;
  const std::map<std::string, EzdxfFindings> findings = AuditWithEzdxf({request.OutputPath}, report);
  ASSERT_EQ(findings.count(request.OutputPath), 1u) << report;
  const EzdxfFindings& f = findings.at(request.OutputPath);
  EXPECT_EQ(f.problem, "") << report;
  EXPECT_EQ(f.errors, 0) << report;
  EXPECT_EQ(f.lines, 10u);
  std::vector<std::string> layers;
  for (const std::string& name : f.layer_order)
    if (name != "Defpoints") layers.push_back(name);  // ezdxf adds it on reading
  EXPECT_EQ(layers, (std::vector<std::string>{"0", "DMC-309", "DMC-304"}));
}

}  // namespace
