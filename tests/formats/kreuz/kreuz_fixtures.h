#pragma once
// The checked-in Kreuz fixtures (the fuzz target's seeds), built here.
#include <cstddef>
#include <string>
#include <vector>

struct KreuzFixture {
  std::string Name;
  std::string Bytes;
  // Every file cut before this many bytes is refused: the end of the cell
  // stream or of the grid chunk.
  std::size_t Needed = 0;
};

std::vector<KreuzFixture> KreuzFixtures();
