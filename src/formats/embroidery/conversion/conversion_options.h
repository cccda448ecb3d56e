#pragma once
// What a chart-to-embroidery conversion is asked to do. The caller fills it
// from the settings (conversion_settings.h does so for the export).
#include <array>
#include <string>

struct ConversionOptions {
  int SizeIndex = 1;  // millimetres per chart cell, 1..10 (lowered until the chart fits)
  // Repetitions of the cross shape, the back-stitch passes and the knot
  // stars; a value below 1 counts as 1.
  std::array<int, 3> Passes{1, 1, 1};
  int CrossStyle = 0;  // 0..4 built-in shapes, 5 the user shape
  bool RemoveHiddenBackStitches = false;
  std::string UserShape;  // "<folder digit>:<name>" of the user shape
  std::string ShapesFolder;
  std::string DataFolder;
  bool AddTrimMarkers = false;  // the tie-offs get trim markers (DST)
};

enum ConversionPass : int {
  kCrossPass = 0,
  kBackStitchPass = 1,
  kKnotPass = 2,
};
