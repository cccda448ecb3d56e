#pragma once
// What a cached layer picture was drawn from, so that a picture of another
// pattern, zoom, origin or render setting is never taken for the current one.
#include <array>
#include <cstdint>
#include <string>

#include "model/pattern_model.h"

struct LayerKey {
  bool Valid = false;
  std::string Path;
  std::uint64_t PatternFingerprint = 0;
  float SurfaceWidth = 0;
  float SurfaceHeight = 0;
  float CellSize = 0;
  float OriginX = 0;  // after the page shift
  float OriginY = 0;
  std::int16_t OutputTarget = 0;
  std::int16_t RenderMode = 0;
  std::int16_t EmbossEffect = 0;
  bool EmbossEnhanced = false;
  bool QuartersAsThreeQuarters = false;
  bool ThreeQuartersAsQuarters = false;
  std::int16_t ShowStitchMarks = 0;
  // Only the finished picture depends on the width of lines.
  std::int16_t BaseLineWidth = 0;
  friend bool operator==(const LayerKey&, const LayerKey&) = default;
};

// A digest of everything of the pattern that the chart drawing reads: size,
// kind, grid, display colours and symbols, marks, blocks and stitch lists.
std::uint64_t PatternFingerprint(const PatternModel& pattern);

// The key of a drawing with the current render settings; base_line_width 0
// for the background layer.
LayerKey MakeLayerKey(const std::string& path, std::uint64_t fingerprint, float surface_width, float surface_height,
                      float cell_size, float origin_x, float origin_y, std::int16_t base_line_width);
