/*
 * Describes what a cached layer picture was drawn from, as a key that can be compared for
 * equality. PatternFingerprint feeds the pattern's size, kind, cells, palette and lists to a
 * Digest in a fixed order and returns one 64-bit number. MakeLayerKey joins that number with the
 * file path, the drawing's geometry and the render settings of the current output entry. A change
 * in one of the values fed in, or in their order, gives a different key, so the picture counts as
 * stale.
 */
#include "drawing/chart_layer_cache.h"

#include <cstring>
#include <type_traits>

#include "model/main_state.h"
#include "services/settings.h"

namespace {

// FNV-1a over the values' bytes.
class Digest {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      value_ ^= p[i];
      value_ *= 0x100000001B3ull;
    }
  }
  template <typename T>
  void Add(const T& v) {
    // Only plain numbers are hashed by their raw bytes; a struct could carry padding bytes that
    // differ between equal values.
    static_assert(std::is_arithmetic_v<T>);
    Bytes(&v, sizeof v);
  }
  void Add(const std::string& text) {
    // The length goes in first, so that "ab" followed by "c" does not feed the same bytes as "a"
    // followed by "bc".
    Add(text.size());
    Bytes(text.data(), text.size());
  }
  std::uint64_t Value() const { return value_; }

 private:
  std::uint64_t value_ = 0xCBF29CE484222325ull;
};

}  // namespace

std::uint64_t PatternFingerprint(const PatternModel& pattern) {
  Digest d;
  d.Add(pattern.PatternWidth);
  d.Add(pattern.PatternHeight);
  d.Add(pattern.IsEmbroideryPattern);
  d.Add(pattern.IsQuiltPattern);
  // Every cell of a virtual grid (a machine design's) reads as empty: the
  // size above says all there is of it, where a design of the largest size
  // would cost a billion steps here at each drawing.
  if (!pattern.Grid.IsVirtual()) {
    for (int y = 1; y <= pattern.PatternHeight; ++y)
      for (int x = 1; x <= pattern.PatternWidth; ++x) {
        const StitchCell c = pattern.Grid.Get(x, y);
        // The five members are copied out one by one, so nothing else a cell may hold, padding
        // included, reaches the digest.
        const unsigned char bytes[5] = {c.TopLeft, c.TopRight, c.BottomLeft, c.BottomRight, c.FormFlags};
        d.Bytes(bytes, sizeof bytes);
      }
  }
  for (const PaletteEntry& e : pattern.Palette) {
    for (Color c : {e.FillColor, e.BlendFillColor, e.SymbolColor, e.SymbolEdgeColor, e.LightEdgeColor,
                    e.DarkEdgeColor})
      d.Add(c);
    d.Add(e.SymbolCode);
    d.Add(e.DisplaySymbolCode);
    d.Add(e.SymbolFont);
  }
  for (const ShapeMark& m : pattern.ShapeMarks) {
    for (std::int16_t v : {m.X1, m.X2, m.Y1, m.Y2}) d.Add(v);
    d.Add(m.ShapeKind);
  }
  for (const ColorBlock& b : pattern.ColorBlocks) {
    for (std::int16_t v : {b.X1, b.X2, b.Y1, b.Y2}) d.Add(v);
    d.Add(b.DisplayColor);
  }
  for (const BackStitch& s : pattern.BackStitches) {
    for (std::int16_t v : {s.X1, s.X2, s.Y1, s.Y2}) d.Add(v);
    d.Add(s.ColorIndex);
    d.Add(s.Style);
  }
  for (const auto* list : {&pattern.FrenchKnots, &pattern.Beads, &pattern.EmbroideryStitches})
    for (const PointStitch& p : *list) {
      d.Add(p.X);
      d.Add(p.Y);
      d.Add(p.ColorIndex);
      d.Add(p.Style);
    }
  for (const QuiltPoint& q : pattern.QuiltPoints) {
    d.Add(q.X);
    d.Add(q.Y);
    d.Add(q.Jump);
  }
  return d.Value();
}

LayerKey MakeLayerKey(const std::string& path, std::uint64_t fingerprint, float surface_width, float surface_height,
                      float cell_size, float origin_x, float origin_y, std::int16_t base_line_width) {
  const Settings& s = Setting();
  // The settings are arrays with one entry per kind of output; this index picks the entry in force
  // now.
  const int e = OutputEntry();
  LayerKey key;
  // A default key has Valid false, so a key made here never equals a slot that was not filled yet.
  key.Valid = true;
  key.Path = path;
  key.PatternFingerprint = fingerprint;
  key.SurfaceWidth = surface_width;
  key.SurfaceHeight = surface_height;
  key.CellSize = cell_size;
  key.OriginX = origin_x;
  key.OriginY = origin_y;
  key.OutputTarget = MainState().OutputTarget;
  key.RenderMode = s.RenderMode[e];
  key.EmbossEffect = s.EmbossEffect[e];
  key.EmbossEnhanced = s.EmbossEnhanced[e];
  key.QuartersAsThreeQuarters = s.QuartersAsThreeQuarters[e];
  key.ThreeQuartersAsQuarters = s.ThreeQuartersAsQuarters[e];
  key.ShowStitchMarks = s.ShowStitchMarks[e];
  key.BaseLineWidth = base_line_width;
  return key;
}
