#pragma once
// What the DXF writer's tests share: the designs they write and a plain
// reading of the drawings as group pairs and LINE entities.
#include <string>
#include <vector>

#include "base/one_based_list.h"
#include "kit/design_blocks.h"
#include "model/pattern_model.h"

// 10 x 6 mm, two threads (DMC 321 pure red, ANC 134 pure blue), a jump, a
// lock stitch on the spot and a colour change.
PatternModel SmallDxfDesign();

// The language texts the drawing's two TEXT lines come from.
void UseEnglishTexts();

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
