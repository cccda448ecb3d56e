/*
 * Builds charts, motifs and symbol maps byte by byte, and runs the readers on them under a
 * controlled global state. The byte builders are independent of the program's writers, so reader
 * tests do not rest on writer code. SetUp gives each test a new program state with two brands and
 * a floss folder without a map, and TearDown clears that state again. WinStitchFixtures joins both
 * sides: hand-built files and files our writers make, in a form that can be compared with those
 * checked in.
 */
#include "winstitch_test_files.h"

#include "formats/winstitch/winstitch_chart_reader.h"
#include "formats/winstitch/winstitch_chart_writer.h"
#include "formats/winstitch/winstitch_format.h"
#include "formats/winstitch/winstitch_motif_reader.h"
#include "formats/winstitch/winstitch_motif_writer.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "model/export_state.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "services/language_texts.h"
#include "services/settings.h"

namespace {

// Longer text is cut to the width as well, which keeps the fields after it in place.
std::string Padded(const std::string& text, std::size_t width, char fill) {
  std::string out = text;
  out.resize(width, fill);
  return out;
}

// A record takes 341 bytes: 14 for the numbers, 20 for brand and number, 50 for the name and 257
// zeros. Readers find a colour by multiplying by this size, so a change here moves the colours
// after it.
void PutColor(ByteBuilder& b, const ChartColorRecord& c) {
  b.I32(c.Rgb).I16(c.Symbol).I32(c.Rgb).I32(c.Strands);
  // Whole fills the 20 bytes as a single text, in place of the split into 6 for the brand and 14
  // for the number.
  if (!c.Whole.empty()) {
    b.FixedText(c.Whole, 20);
  } else {
    b.Bytes(Padded(c.Brand, 6, ' ')).FixedText(c.Number, 14);
  }
  b.FixedText(c.Name, 50).Zeros(257);
}

}  // namespace

std::string BuildChart(const ChartFields& s) {
  ByteBuilder b;
  // The first four bytes are a placeholder for the palette's position, which is not known until
  // the variable lists are written.
  b.I32(0).Bytes(Padded(s.Identification, 21, ' ')).I32(s.Version);
  b.Bytes(Padded(s.Notes, 512, ' '));
  // Versions 2.00 and 3.00 both have 150 more bytes here, zeros in one and two text fields in the
  // other. With empty lists this puts the palette at 711 instead of 561.
  if (s.Version == 200) b.Zeros(150);
  if (s.Version == 300) b.Bytes(std::string(100, ' ')).FixedText(s.Copyright, 50);
  b.F32(s.FabricCount).I16(s.Width).I16(s.Height).I32(0x808080);
  b.I32(static_cast<std::int32_t>(s.Backs.size()));
  // Charts store both X values before both Y values, unlike motifs, which store one end after the
  // other.
  for (const ChartBackRecord& r : s.Backs) b.F32(r.X1).F32(r.X2).F32(r.Y1).F32(r.Y2).I16(r.Color);
  b.I32(static_cast<std::int32_t>(s.Stitches.size()));
  for (const ChartStitchRecord& r : s.Stitches) b.F32(r.X).F32(r.Y).I16(r.Color).I16(r.Kind);
  // This has to come before anything of the palette is appended, as the current size is the
  // palette's position.
  b.PatchU32(0, static_cast<std::uint32_t>(b.Size()));
  // A test can set ColorCount to make the stated count differ from the records that follow.
  const std::int16_t count = s.ColorCount.value_or(static_cast<std::int16_t>(s.Colors.size()));
  b.I32(34102).I16(count);
  // The fabric is record 0: its colour and 337 zeros make up the usual 341 bytes.
  b.I32(s.FabricRgb).Zeros(337);
  // Before 3.00 the palette has a fixed 99 colours after the fabric, so the grid starts at a fixed
  // distance, and colours past the 99th are not written. In 3.00 the grid follows the last given
  // colour directly.
  const std::size_t records = s.Version == 300 ? s.Colors.size() : 99;
  for (std::size_t i = 0; i < records; ++i) {
    if (i < s.Colors.size()) {
      PutColor(b, s.Colors[i]);
    } else {
      b.Zeros(341);
    }
  }
  b.Bytes(s.Grid);
  return b.Data();
}

// The outer list holds columns and the inner ones their cells from the top. A column takes 3000
// bytes whatever the chart's height, so three columns give 4 + 9000 bytes. No column may have more
// than 1000 codes, because the rest is computed unsigned.
std::string FixedColumns(const std::vector<std::vector<CellCodeBytes>>& codes) {
  ByteBuilder b;
  b.I32(static_cast<std::int32_t>(codes.size() * 3000));
  for (const auto& column : codes) {
    for (const CellCodeBytes& code : column) b.U8(code[0]).U8(code[1]).U8(code[2]);
    b.Zeros((1000 - column.size()) * 3);
  }
  return b.Data();
}

// The record holds one layer of one row, a byte for each column, and a closing zero. For a chart
// three wide that is 2 + 2 + 3 + 1 = 8 bytes.
std::string RowRecord(std::int16_t row, std::int16_t layer, const std::vector<std::uint8_t>& values) {
  ByteBuilder b;
  b.I16(row).I16(layer);
  for (std::uint8_t v : values) b.U8(v);
  b.U8(0);
  return b.Data();
}

std::string MotifLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The program's code comes first in a pair and the file's number second. The count is taken from
// the list, so tests of a wrong count build their bytes by hand.
std::string SymbolMapFile(const std::vector<std::pair<std::uint8_t, std::uint8_t>>& pairs) {
  ByteBuilder b;
  b.I16(static_cast<std::int16_t>(pairs.size()));
  for (const auto& [program, file] : pairs) b.U8(program).U8(file);
  return b.Data();
}

// The readers and writers use global state, so it is reset before the test's own values go in. The
// floss folder is set after MainState is replaced, as it would be lost otherwise.
void WinStitchTest::SetUp() {
  MainState() = MainWindowState{};
  ExportRun() = ExportRunState{};
  Setting() = Settings{};
  std::filesystem::create_directories(temp_.Path() / "Floss");
  MainState().FlossFolder = temp_.File("Floss");
  FlossTables() = FlossTableState{};
  FlossTableState& t = FlossTables();
  t.FlossBrands.Add({"ANC", 2, 3, 4, "Anchor Stranded Cotton", "Anchor"});
  t.FlossBrands.Add({"DMC", 0, 1, 1, "DMC Stranded Cotton", "DMC"});
  // The order list holds brand positions counted from 1, so the brands keep the order in which
  // they were added.
  for (int i = 1; i <= t.FlossBrands.Count(); ++i) t.FlossBrandOrder.Add(static_cast<std::int16_t>(i));
  Languages().LanguageTexts = ParseLanguageFile("6110\nUnknown\n7328\nExported by %1\n732A\nSource: %1\n");
}

void WinStitchTest::TearDown() {
  MainState() = MainWindowState{};
  ExportRun() = ExportRunState{};
  Setting() = Settings{};
  FlossTables() = FlossTableState{};
  Languages() = LanguageTextState{};
}

// Writes into the temporary folder that SetUp made, so it can be called in the middle of a test to
// compare results without and with a map.
void WinStitchTest::WriteSymbolMap(const std::vector<std::pair<std::uint8_t, std::uint8_t>>& pairs) {
  ByteBuilder().Bytes(SymbolMapFile(pairs)).WriteTo((temp_.Path() / "Floss" / "UrsaSmb.tbl").string());
}

PatternModel WinStitchTest::Fresh() { return ModelBuilder().Build(); }

namespace {
// The mode reaches the reader through two global flags. A text other than "scan" or "size" leaves
// both off and gives a full read. They are cleared afterwards so that the next read starts from a
// full one.
bool ReadBytes(const std::string& bytes, PatternModel& into, const char* mode, PatternReadContent content) {
  const std::string m = mode;
  MainState().ScanOnlyMode = m == "scan";
  MainState().SizeOnlyMode = m == "size";
  const bool result = ReadPatternBytes(into, bytes, content);
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  return result;
}
}  // namespace

bool ReadChartBytes(const std::string& bytes, PatternModel& into, const char* mode) {
  return ReadBytes(bytes, into, mode, ReadUrsaChartContent);
}
bool ReadMotifBytes(const std::string& bytes, PatternModel& into, const char* mode) {
  return ReadBytes(bytes, into, mode, ReadUrsaMotifContent);
}

namespace {

// A 3 x 2 chart of each version: two colours, a back stitch, a knot and a
// bead, a quarter-stitch block and every kind of cell code.
ChartFields SmallChart(std::int32_t version) {
  ChartFields s;
  // Both texts have exactly 21 characters, the width of the identification field.
  s.Identification = version == 300 ? "An Ursa Software File" : "X-Stitch Studio Chart";
  s.Version = version;
  s.Notes = "First line\rSecond line";
  s.Copyright = "(c) Someone";
  s.Width = 3;
  s.Height = 2;
  s.Backs = {{0, 3, 0, 2, 1}};
  s.Stitches = {{1.5f, 0.5f, 2, 0}, {2, 1, 1, 1}, {0.5f, 0.5f, 2, 2}};
  s.Colors = {{0x0000FF, 40, 2, "DMC", "321", "Red"}, {0x00FF00, 41, 3, "ANC", "245", "Green"}};
  // Only version 1.50 gets a colour whose brand and number are one text.
  s.Colors[1].Whole = version == 150 ? "Ecru" : "";
  if (version == 300) {
    // The three layers of a row supply the three parts of a cell code: the middle cell of row 1
    // gets 1, 2 and 1, the same code as in the fixed columns below. Row 0 has a first layer only,
    // so its other parts are absent from the file.
    s.Grid = RowRecord(0, 1, {1, 0, 2}) + RowRecord(1, 1, {2, 1, 0}) + RowRecord(1, 2, {0, 2, 0}) +
             RowRecord(1, 3, {0, 1, 0});
  } else {
    s.Grid = FixedColumns({{{1, 1, 0}, {2, 2, 0}}, {{0, 0, 0}, {1, 2, 1}}, {{2, 0, 2}, {0, 1, 2}}});
  }
  return s;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> WinStitchFixtures() {
  std::vector<std::pair<std::string, std::string>> files;
  // 99 and 301 lie just outside the range from 1.00 to 3.00, next to the four versions within it.
  for (std::int32_t version : {99, 100, 150, 200, 300, 301})
    files.emplace_back("version_" + std::to_string(version) + ".chart", BuildChart(SmallChart(version)));
  // The bytes equal those of version_300.chart; only the extension differs.
  files.emplace_back("version_300.border", BuildChart(SmallChart(300)));
  // The three cell records have types 0, 1 and 2 in turn, and the fourth cell of the 2 by 2 grid
  // has no record.
  files.emplace_back("motif_v1.motif",
                     MotifLines({"\"Studio Motif V1\"", " 2 ", " 2 ", " 3 ", " 0 ", " 0 ", " 1 ", " 1 ", " 0 ", " 1 ",
                                 " 0 ", " 1 ", " 2 ", " 1 ", " 1 ", " 1 ", " 0 ", " 2 ", " 2 ", " 1 ", ".5", "1.5",
                                 " 2 ", "#TRUE#", " 1 ", "0", "0", "2", "2", " 1 ", " 2 ", "\"Black\"",
                                 "\"DMC 310\"", " 0 ", "#TRUE#", "\"Green\"", "\"ANC 245\"", " 65280 ", "#TRUE#"}));
  // The colour is DMC 1, a number that is replaced on reading, so this file also covers that rule.
  files.emplace_back("motif_v2.motif",
                     MotifLines({"\"Stitch Motif V2\"", " 1 ", " 1 ", " 1 ", " 0 ", " 0 ", " 1 ", " 0 ", " 0 ", " 0 ",
                                 " 0 ", " 1 ", "\"White\"", "\"DMC 1\"", " 16777215 ", "#TRUE#"}));
  // What our writers make of a small chart.
  ModelBuilder m;
  // One model serves all four written files, so their differences come from the format and version
  // alone. Changing it changes the bytes of all four, and the checked-in copies must then be
  // written again.
  m.Chart(3, 2).AddColor(1, "DMC", "321", 0x0000FF, "Red").AddColor(2, "ANC", "245", 0x00FF00, "Green");
  m.Full(1, 1, 1).Cell(2, 1, {1, 1, 1, 2, 0}).Cell(3, 2, {0, 2, 2, 2, 0}).Back(0, 0, 6, 4, 1).Knot(3, 1, 2).Bead(1, 3, 1);
  m.Texts("", "", "Notes\r\nof two lines");
  m.Model().PatternCopyright = "(c) Someone";
  m.Model().SourceFormatText = "WinStitch chart v3";
  files.emplace_back("written_100.chart", EncodeWinStitchChart(m.Model(), winstitch::kChartVersion100));
  files.emplace_back("written_300.chart", EncodeWinStitchChart(m.Model(), winstitch::kChartVersion300));
  files.emplace_back("written_v1.motif", EncodeWinStitchMotif(m.Model(), winstitch::kMotifV1));
  files.emplace_back("written_v2.motif", EncodeWinStitchMotif(m.Model(), winstitch::kMotifV2));
  return files;
}
