#include "dxf_writer_support.h"

#include <cstdlib>

#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "services/language_texts.h"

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

void UseEnglishTexts() {
  Languages().LanguageTexts =
      ParseLanguageFile(ReadWholeFile(SourceFolder() / "resources" / "Languages" / "English.lng"));
}

std::vector<DxfPair> DxfPairs(const std::string& file) {
  std::vector<DxfPair> pairs;
  std::size_t at = 0;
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
  return pairs;
}

std::string DxfValueAfter(const std::vector<DxfPair>& pairs, int after_code, const std::string& after_value, int code,
                          int skip) {
  bool anchored = false;
  for (const DxfPair& p : pairs) {
    if (!anchored) {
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
