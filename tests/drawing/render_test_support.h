#pragma once
// Shared by the drawing tests: a clean drawing state and a compact view of
// what a recording surface received.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "drawing/recording_surface.h"

// One recorded operation reduced to its kind, corners and colour.
struct Stroke {
  SurfaceOp Op;
  float X1, Y1, X2, Y2;
  Color Colour;
};
bool operator==(const Stroke& a, const Stroke& b);  // corners within 0.01 twip
std::ostream& operator<<(std::ostream& out, const Stroke& s);

std::vector<Stroke> Strokes(const RecordingSurface& surface);

// Resets settings, main-window state and primitive state around each test.
class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};
