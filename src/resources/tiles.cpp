// The table cloths: 100 x 100 tiles of smooth mottled noise that wraps around, so they repeat without seams.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "resources/artwork.h"

namespace res::art {

namespace {

constexpr int kSize = 100;

std::uint32_t Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = seed ^ (std::uint32_t(x) * 0x8DA6B343u) ^ (std::uint32_t(y) * 0xD8163841u);
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return h;
}

// Value noise on a lattice of `cells` x `cells` that wraps at the tile's edge; 0 .. 1.
double PeriodicNoise(double u, double v, int cells, std::uint32_t seed) {
  const double x = u * cells, y = v * cells;
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const double fx = x - x0, fy = y - y0;
  auto smooth = [](double t) { return t * t * t * (t * (t * 6 - 15) + 10); };
  auto at = [&](int ix, int iy) {
    return (Hash(((ix % cells) + cells) % cells, ((iy % cells) + cells) % cells, seed) & 0xFFFF) / 65535.0;
  };
  const double sx = smooth(fx), sy = smooth(fy);
  const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return top + (bottom - top) * sy;
}

struct Cloth {
  Rgb dark, light;
  std::uint32_t seed;
};

Cloth Look(Tile tile) {
  switch (tile) {
    case Tile::Green: return {Hex(0x98C88A), Hex(0xC2E2AE), 0x4B1D7Eu};
    case Tile::Sand: return {Hex(0xD9C393), Hex(0xF1E2BC), 0x2C9A61u};
    case Tile::Salmon: return {Hex(0xE8967E), Hex(0xF8C2AC), 0x71E3B5u};
  }
  return {};
}

}  // namespace

Rgb TileMean(Tile tile) {
  const Cloth cloth = Look(tile);
  return Mix(cloth.dark, cloth.light, 0.5);
}

Picture TablePattern(Tile tile) {
  const Cloth cloth = Look(tile);
  // Lattice sizes divide the tile so every octave wraps; the fine ones give the grain.
  struct Octave {
    int cells;
    double weight;
  };
  constexpr Octave kOctaves[] = {{4, 0.42}, {10, 0.28}, {20, 0.18}, {50, 0.12}};
  // The noise is sampled at every device pixel, so a finer screen shows a finer grain of the same cloth.
  const int size = kSize * DrawingScale();
  Picture p;
  p.width = p.height = size;
  p.scale = DrawingScale();
  p.pixels.resize(std::size_t(size) * std::size_t(size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double n = 0;
      std::uint32_t seed = cloth.seed;
      for (const Octave& o : kOctaves) {
        n += o.weight * PeriodicNoise((x + 0.5) / size, (y + 0.5) / size, o.cells, seed);
        seed = seed * 1664525u + 1013904223u;
      }
      // Stretch the middle of the range: sums of noise bunch up around one half.
      const double t = std::clamp(0.5 + (n - 0.5) * 1.8, 0.0, 1.0);
      const Rgb c = Mix(cloth.dark, cloth.light, t);
      auto byte = [](double v) { return std::uint32_t(RoundNonNegative(v * 255)); };
      p.pixels[std::size_t(y) * std::size_t(size) + std::size_t(x)] =
          0xFF000000u | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
    }
  }
  return p;
}

}  // namespace res::art
