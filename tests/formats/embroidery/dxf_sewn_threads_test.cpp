// A drawing declares a layer for each thread the design sews, in sewing
// order, as the colour companions of the other machine files list them (a
// thread sewn again keeps its layer); an unsewn palette entry is no layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dxf_writer_support.h"
#include "formats/embroidery/dst_reader.h"
#include "formats/embroidery/dxf_reader.h"
#include "formats/embroidery/embroidery_export.h"
#include "kit/model_builder.h"
#include "model/color.h"
#include "kit/test_files.h"
#include "model/export_state.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "services/language_texts.h"
#include "services/settings.h"

namespace {

class DxfSewnThreads : public DxfTestState {
 protected:
  // Exports the design with the export code as the user would; the path.
  std::string Export(PatternModel design, int code, const std::string& name) {
    EmbroideryExportRequest request;
    request.OutputPath = folder_.File(name);
    EXPECT_EQ(ExportEmbroidery(design, code, request), kStageIdle) << name;
    return request.OutputPath;
  }
  // Reads the file back as the loader would, with its companions.
  static PatternModel ReadBack(bool (*reader)(PatternModel&), const std::string& path) {
    MainState().CurrentPatternPath = path;
    PatternModel read;
    ResetPattern(read);
    EXPECT_TRUE(reader(read)) << path;
    MainState().CurrentPatternPath.clear();
    return read;
  }

  TempFolder folder_;
};

// The names of the LAYER table's entries, in order, and its count.
std::vector<std::string> LayerTable(const std::string& file, std::string& count) {
  const std::vector<DxfPair> pairs = DxfPairs(file);
  count = DxfValueAfter(pairs, 2, "LAYER", 70);
  std::vector<std::string> names;
  for (std::size_t i = 0; i + 1 < pairs.size(); ++i)
    if (pairs[i].Code == 0 && pairs[i].Value == "LAYER" && pairs[i + 1].Code == 2) names.push_back(pairs[i + 1].Value);
  return names;
}

TEST_F(DxfSewnThreads, SixteenEntriesTwoSewnGiveTwoLayersInSewingOrder) {
  const std::string dxf = Export(SixteenThreadsTwoSewn(), 2305, "design.dxf");
  const std::string file = ReadWholeFile(dxf);
  std::string count;
  EXPECT_EQ(LayerTable(file, count), (std::vector<std::string>{"0", "DMC-309", "DMC-304"}));
  EXPECT_EQ(count, "3");
  std::vector<std::string> line_layers;
  for (const DxfLineEntity& line : DxfLineEntities(file)) line_layers.push_back(line.Layer);
  EXPECT_EQ(line_layers, (std::vector<std::string>{"DMC-309", "DMC-309", "DMC-309", "DMC-309", "DMC-309", "DMC-304",
                                                   "DMC-304", "DMC-304", "DMC-304", "DMC-304"}));

  // Our reader: layer "0", then the two threads, not a 17-entry palette;
  // the DST of the same design has the same two threads in its companions.
  const PatternModel design = SixteenThreadsTwoSewn();
  const PatternModel drawing = ReadBack(ReadDXFFile, dxf);
  ASSERT_EQ(drawing.ColorCount, 3);
  EXPECT_EQ(drawing.Palette[2].FlossNumber[0], "309");
  EXPECT_EQ(drawing.Palette[3].FlossNumber[0], "304");
  const PatternModel dst = ReadBack(ReadDSTFile, Export(design, 2049, "design.dst"));
  ASSERT_EQ(dst.ColorCount, 2);
  EXPECT_EQ(dst.Palette[1].Rgb[0], design.Palette[9].Rgb[0]);
  EXPECT_EQ(dst.Palette[2].Rgb[0], design.Palette[4].Rgb[0]);
}

TEST_F(DxfSewnThreads, AThreadSewnAgainDrawsOnItsLayer) {
  const std::string file = ReadWholeFile(Export(SixteenThreadsTwoSewn(true), 2305, "twice.dxf"));
  std::string count;
  EXPECT_EQ(LayerTable(file, count), (std::vector<std::string>{"0", "DMC-309", "DMC-304"}));
  EXPECT_EQ(count, "3");
  const std::vector<DxfLineEntity> lines = DxfLineEntities(file);
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[10].Layer, "DMC-309");
}

TEST_F(DxfSewnThreads, ManyThreadChangesStayWithinWhatOurReaderHolds) {
  // 300 runs of two threads: two layers, and a drawing our reader reads.
  ModelBuilder b;
  b.Embroidery(400, 300).AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "321", MakeColor(200, 0, 0));
  for (int run = 0; run < 300; ++run) b.Stitch(run, 0, 1 + run % 2).Stitch(run, 100, 1 + run % 2);
  const std::string path = Export(b.Build(), 2305, "changes.dxf");
  std::string count;
  EXPECT_EQ(LayerTable(ReadWholeFile(path), count), (std::vector<std::string>{"0", "DMC-310", "DMC-321"}));
  EXPECT_EQ(ReadBack(ReadDXFFile, path).ColorCount, 3);
}

}  // namespace
