/*
 * Builds the designs the DXF tests write, sets up and restores the shared state they run in, and
 * reads finished drawings in two independent ways. The plain way splits the text into group pairs,
 * and both the value lookup and the LINE list work on those pairs. The other way hands the files
 * to a Python script and turns its printed lines into findings by path. The fixture changes
 * program-wide state, so its SetUp and TearDown have to stay a matching pair.
 */
#include "dxf_writer_support.h"

#include <cstdlib>
#include <sstream>

#include "kit/model_builder.h"
#include "kit/run_program.h"
#include "kit/test_files.h"
#include "services/language_texts.h"
#include "services/settings.h"

PatternModel SmallDxfDesign() {
  ModelBuilder b;
  b.Embroidery(100, 60);
  b.AddColor(1, "DMC", "321", MakeColor(255, 0, 0)).AddColor(2, "ANC", "134", MakeColor(0, 0, 255));
  b.Stitch(0, 0, 1).Stitch(40, 20, 1).Stitch(100, 20, 1, 1).Stitch(120, 40, 1).Stitch(120, 40, 1, 4);
  b.Stitch(130, 50, 2).Stitch(200, 120, 2);
  PatternModel design = b.Build();
  design.SourceFormatText = "PCStitch\xC2\xAE v8.03";
  return design;
}

PatternModel SixteenThreadsTwoSewn(bool back_to_first) {
  ModelBuilder b;
  b.Embroidery(400, 300);
  for (int c = 1; c <= 16; ++c) b.AddColor(c, "DMC", std::to_string(300 + c), MakeColor(15 * c, 240 - 15 * c, 60));
  // One run is a jump to its start and five stitches. The jump draws nothing but the first stitch
  // starts from it, so a run gives five lines: 10 for two runs, 15 for three.
  const auto run = [&b](int thread, int x, int y) {
    b.Stitch(x, y, thread, 1);
    for (int i = 1; i <= 5; ++i) b.Stitch(x + 40 * i, y + 20 * (i % 2), thread);
  };
  // Thread 9 is sewn before thread 4, so that sewing order and palette order differ and a test can
  // tell them apart.
  run(9, 100, 100);
  run(4, 300, 400);
  if (back_to_first) run(9, 100, 500);
  return b.Build();
}

void UseEnglishTexts() {
  Languages().LanguageTexts =
      ParseLanguageFile(ReadWholeFile(SourceFolder() / "resources" / "Languages" / "English.lng"));
}

void DxfTestState::SetUp() {
  saved_main_ = MainState();
  saved_tables_ = FlossTables();
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  MainState().CurrentPatternPath.clear();
  MainState().FlossFolder = (ProgramFolder() / "Floss").string();
  // Starts from empty tables so that nothing an earlier test loaded or changed remains; the old
  // tables were saved above.
  FlossTables() = FlossTableState{};
  LoadFlossBrands();
  Setting().WrUntDXF = 0;
  Setting().RdUntDXF = 0;
  UseEnglishTexts();
}

void DxfTestState::TearDown() {
  MainState() = saved_main_;
  FlossTables() = saved_tables_;
  Setting().WrUntDXF = 0;
  Setting().RdUntDXF = 0;
  Languages() = LanguageTextState{};
}

std::vector<DxfPair> DxfPairs(const std::string& file) {
  std::vector<DxfPair> pairs;
  std::size_t at = 0;
  // Gives the next line without its CR LF, and false at the end of the file. An empty line counts
  // as a line, and a last line without CR LF is taken whole.
  auto next_line = [&](std::string& line) {
    if (at >= file.size()) return false;
    const std::size_t end = file.find("\r\n", at);
    line = file.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? file.size() : end + 2;
    return true;
  };
  std::string code;
  std::string value;
  while (next_line(code) && next_line(value)) pairs.push_back({std::atoi(code.c_str()), value});
  // A code line left without a value line at the end is dropped. Values keep their blanks, so " 0
  // " and "0" differ.
  return pairs;
}

std::string DxfValueAfter(const std::vector<DxfPair>& pairs, int after_code, const std::string& after_value, int code,
                          int skip) {
  bool anchored = false;
  for (const DxfPair& p : pairs) {
    if (!anchored) {
      // The count in skip goes down only at a matching pair, because the comparisons before it cut
      // the test short. With skip 1 and the anchor (0, TEXT), the search starts after the second
      // TEXT and runs on to the end of the file.
      if (p.Code == after_code && p.Value == after_value && skip-- == 0) anchored = true;
      continue;
    }
    if (p.Code == code) return p.Value;
  }
  return "(none)";
}

std::vector<DxfLineEntity> DxfLineEntities(const std::string& file) {
  std::vector<DxfLineEntity> lines;
  bool in_line = false;
  for (const DxfPair& p : DxfPairs(file)) {
    // Group 0 starts a new entity, so anything other than LINE closes the current one and its
    // groups are passed over. A group a LINE lacks leaves the field's default.
    if (p.Code == 0) {
      in_line = p.Value == "LINE";
      if (in_line) lines.emplace_back();
      continue;
    }
    if (!in_line) continue;
    DxfLineEntity& line = lines.back();
    switch (p.Code) {
      case 8: line.Layer = p.Value; break;
      case 10: line.X1 = std::atof(p.Value.c_str()); break;
      case 20: line.Y1 = std::atof(p.Value.c_str()); break;
      case 11: line.X2 = std::atof(p.Value.c_str()); break;
      case 21: line.Y2 = std::atof(p.Value.c_str()); break;
      default: break;
    }
  }
  return lines;
}

std::map<std::string, EzdxfFindings> AuditWithEzdxf(const std::vector<std::string>& paths, std::string& report) {
  std::vector<std::string> arguments = {"/usr/bin/python3", "-X", "utf8",
                                        (SourceFolder() / "tests" / "formats" / "embroidery" / "dxf_audit.py").string()};
  arguments.insert(arguments.end(), paths.begin(), paths.end());
  const ProgramResult run = RunProgram(arguments);
  report = "status " + std::to_string(run.Status) + "\n" + run.Output + run.Errors;
  std::map<std::string, EzdxfFindings> findings;
  EzdxfFindings* current = nullptr;
  std::istringstream lines(run.Output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t blank = line.find(' ');
    const std::string key = line.substr(0, blank);
    const std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (key == "file") {
      // The pointer stays good while further files are added, since a std::map does not move its
      // entries.
      current = &findings[value];
      continue;
    }
    if (current == nullptr) continue;
    if (key == "unreadable" || key == "error") current->problem += line + "\n";
    if (key == "errors") current->errors = std::stoi(value);
    if (key == "lines") current->lines = std::stoul(value);
    if (key == "outside") current->outside = std::stoi(value);
    if (key == "span") {
      const std::size_t blank = value.find(' ');
      current->span_width = std::stod(value.substr(0, blank));
      current->span_height = std::stod(value.substr(blank + 1));
    }
    if (key == "text") current->texts.push_back(value);
    if (key == "layer") {
      // The colour comes first and the name is the rest of the line, so a name with blanks stays
      // whole. The list is kept beside the map because the map sorts by name.
      const std::size_t name = value.find(' ');
      current->layers[value.substr(name + 1)] = std::stoi(value.substr(0, name));
      current->layer_order.push_back(value.substr(name + 1));
    }
  }
  return findings;
}
