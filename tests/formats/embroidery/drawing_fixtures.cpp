/*
 * Assembles drawing files as plain strings from small pieces. Entity builders such as DxfLine and
 * DxfPolyline go through DxfPairs, and callers wrap the joined entities with DxfSection and finish
 * the drawing with kDxfEnd. DrawingFixtures puts these pieces together into complete DXF texts and
 * adds HPGL texts written by hand. The checked-in files are compared with these texts byte for
 * byte, so a change to number format or pair order here also changes what those files must hold.
 */
#include "drawing_fixtures.h"

#include <cstdio>

namespace {

// Six decimals every time, so 12 becomes "12.000000" and equal values give equal text.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

}  // namespace

std::string DxfPairs(const std::vector<std::pair<int, std::string>>& pairs) {
  std::string text;
  for (const auto& [code, value] : pairs) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

std::string DxfHeader(std::string_view version, DxfPoint min, DxfPoint max, int units) {
  std::string body = DxfPairs({{9, "$ACADVER"}, {1, std::string(version)},
                               {9, "$EXTMIN"}, {10, Number(min.x)}, {20, Number(min.y)}, {30, Number(0)},
                               {9, "$EXTMAX"}, {10, Number(max.x)}, {20, Number(max.y)}, {30, Number(0)}});
  if (units > 0) body += DxfPairs({{9, "$LUNITS"}, {70, std::to_string(units)}});
  return DxfSection("HEADER", body);
}

std::string DxfLayers(const std::vector<std::pair<std::string, int>>& layers) {
  std::string body = DxfPairs({{0, "TABLE"}, {2, "LAYER"}, {70, std::to_string(layers.size())}});
  for (const auto& [name, colour] : layers)
    body += DxfPairs({{0, "LAYER"}, {2, name}, {70, "0"}, {62, std::to_string(colour)}, {6, "CONTINUOUS"}});
  body += DxfPairs({{0, "ENDTAB"}});
  return DxfSection("TABLES", body);
}

std::string DxfLine(std::string_view layer, DxfPoint from, DxfPoint to) {
  return DxfPairs({{0, "LINE"}, {8, std::string(layer)}, {10, Number(from.x)}, {20, Number(from.y)},
                   {30, Number(0)}, {11, Number(to.x)}, {21, Number(to.y)}, {31, Number(0)}});
}

// Vertices are bare repeated 10/20 pairs, so group 90 must give their number beforehand. A closed
// figure sets flag 70 and does not repeat its first vertex.
std::string DxfLwPolyline(std::string_view layer, bool closed, const std::vector<DxfPoint>& vertices) {
  std::string text = DxfPairs({{0, "LWPOLYLINE"}, {8, std::string(layer)}, {90, std::to_string(vertices.size())},
                               {70, closed ? "1" : "0"}});
  for (const DxfPoint& v : vertices) text += DxfPairs({{10, Number(v.x)}, {20, Number(v.y)}});
  return text;
}

// The older form: each vertex is an entity of its own, announced by 66 = 1 and ended by SEQEND.
std::string DxfPolyline(std::string_view layer, bool closed, const std::vector<DxfPoint>& vertices) {
  std::string text = DxfPairs({{0, "POLYLINE"}, {8, std::string(layer)}, {66, "1"}, {10, Number(0)},
                               {20, Number(0)}, {30, Number(0)}, {70, closed ? "1" : "0"}});
  for (const DxfPoint& v : vertices)
    text += DxfPairs({{0, "VERTEX"}, {8, std::string(layer)}, {10, Number(v.x)}, {20, Number(v.y)}, {30, Number(0)}});
  return text + DxfPairs({{0, "SEQEND"}, {8, std::string(layer)}});
}

// The body is inserted unchanged, so it must consist of whole pairs, each ending in a newline.
std::string DxfSection(std::string_view name, std::string_view body) {
  return DxfPairs({{0, "SECTION"}, {2, std::string(name)}}) + std::string(body) + DxfPairs({{0, "ENDSEC"}});
}

std::vector<DrawingFixture> DrawingFixtures() {
  std::vector<DrawingFixture> fixtures;
  // Two thread layers, a line pair, a closed figure of each kind and a
  // block that is defined but not drawn.
  fixtures.push_back(
      {"dxf", "layers_and_figures.dxf",
       DxfHeader("AC1009", {0, 0}, {12, 8}) + DxfLayers({{"0", 7}, {"DMC-310", 7}, {"MAD-1147", 5}}) +
           DxfSection("BLOCKS", DxfPairs({{0, "BLOCK"}, {8, "0"}, {2, "COPY"}}) + DxfLine("0", {1, 1}, {2, 2}) +
                                    DxfPairs({{0, "ENDBLK"}})) +
           DxfSection("ENTITIES", DxfLine("DMC-310", {1, 1}, {5, 1}) + DxfLine("DMC-310", {5, 1}, {5, 4}) +
                                      DxfPairs({{0, "CIRCLE"}, {8, "0"}, {10, "3"}, {20, "3"}, {40, "1"}}) +
                                      DxfLwPolyline("MAD-1147", true, {{6, 6}, {9, 6}, {9, 8}}) +
                                      DxfPolyline("DMC-310", true, {{10, 2}, {12, 2}, {12, 0}})) +
           kDxfEnd});
  // No header: millimetres by default.
  fixtures.push_back({"dxf", "no_header.dxf",
                      DxfSection("ENTITIES", DxfLine("Outline", {2, 2}, {4, 2}) + DxfLine("Outline", {4, 2}, {4, 5})) +
                          kDxfEnd});
  fixtures.push_back({"plt", "two_pens.plt",
                      "IN;IP;SP1;PU400,400;PD800,400,800,800;SP2;PU1200,400;PD1200,1000;SP1;PD400,400;"
                      "PU1600,400;AA1600,800,180;EN;"});
  // The label runs up to the \x03 character, not to a semicolon. The arc's centre is relative:
  // from (400,400) it lies at (800,400), and -90 degrees leads clockwise to (800,800).
  fixtures.push_back({"plt", "label_and_arc.plt",
                      "IN;\r\nSP1;\r\nLBlabel text\x03PU0,400;\r\nPD400,400;\r\nAR400,0,-90;\r\nPU;\r\n"});
  return fixtures;
}
