#pragma once
// Builds DXF drawings and HPGL plotter files as text, for the reader tests
// and the checked-in fixtures.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct DxfPoint {
  double x;
  double y;
};

// Group pairs: the code on one line, the value on the next.
std::string DxfPairs(const std::vector<std::pair<int, std::string>>& pairs);
// A HEADER section with the version, the extents and, when units > 0,
// $LUNITS.
std::string DxfHeader(std::string_view version, DxfPoint min, DxfPoint max, int units = 0);
// A TABLES section with one LAYER table of (name, colour) entries.
std::string DxfLayers(const std::vector<std::pair<std::string, int>>& layers);
std::string DxfLine(std::string_view layer, DxfPoint from, DxfPoint to);
std::string DxfLwPolyline(std::string_view layer, bool closed, const std::vector<DxfPoint>& vertices);
std::string DxfPolyline(std::string_view layer, bool closed, const std::vector<DxfPoint>& vertices);
std::string DxfSection(std::string_view name, std::string_view body);
inline const std::string kDxfEnd = "0\nEOF\n";

// The checked-in fixtures: file name (in fixtures/<folder>/) and text.
struct DrawingFixture {
  std::string Folder;
  std::string Name;
  std::string Text;
};
std::vector<DrawingFixture> DrawingFixtures();
