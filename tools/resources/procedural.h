#pragma once
// Small deterministic building blocks of the generated pictures and sounds:
// a hash, periodic value noise (so that textures tile) and colour mixing.
#include <QColor>
#include <algorithm>
#include <cmath>
#include <cstdint>

inline std::uint32_t HashPoint(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x27D4EB2Du ^ (y * 0x165667B1u + 0x9E3779B9u) ^ (seed * 0x85EBCA6Bu);
  h ^= h >> 15;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

// 0..1 at a lattice point; the lattice repeats every `period` points.
inline double LatticeValue(int x, int y, int period, std::uint32_t seed) {
  const auto wrap = [period](int v) { return static_cast<std::uint32_t>(((v % period) + period) % period); };
  return HashPoint(wrap(x), wrap(y), seed) / 4294967296.0;
}

// Smooth noise 0..1 with `period` cells across `size` pixels, repeating at
// `size`, so that a picture of that size tiles seamlessly.
inline double PeriodicNoise(double px, double py, int size, int period, std::uint32_t seed) {
  const double x = px * period / size;
  const double y = py * period / size;
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const double fx = x - x0;
  const double fy = y - y0;
  const auto smooth = [](double t) { return t * t * (3 - 2 * t); };
  const double sx = smooth(fx);
  const double sy = smooth(fy);
  const double top = LatticeValue(x0, y0, period, seed) * (1 - sx) + LatticeValue(x0 + 1, y0, period, seed) * sx;
  const double bottom =
      LatticeValue(x0, y0 + 1, period, seed) * (1 - sx) + LatticeValue(x0 + 1, y0 + 1, period, seed) * sx;
  return top * (1 - sy) + bottom * sy;
}

// Octaves of PeriodicNoise, each twice as fine and half as strong; 0..1.
inline double PeriodicFractal(double px, double py, int size, int period, int octaves, std::uint32_t seed) {
  double sum = 0;
  double weight = 1;
  double total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += weight * PeriodicNoise(px, py, size, period << i, seed + static_cast<std::uint32_t>(i) * 101);
    total += weight;
    weight *= 0.5;
  }
  return sum / total;
}

// The colour brightened (factor above 1) or darkened, channels clamped.
inline QColor Shaded(const QColor& colour, double factor) {
  const auto channel = [factor](int value) {
    return std::clamp(static_cast<int>(std::lround(value * factor)), 0, 255);
  };
  return QColor(channel(colour.red()), channel(colour.green()), channel(colour.blue()));
}
