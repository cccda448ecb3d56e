#pragma once
// The checked-in DigiStitch fixtures (the fuzz target's seeds), built here.
#include <string>
#include <vector>

struct DigiStitchFixture {
  std::string Name;
  std::string Bytes;
};

std::vector<DigiStitchFixture> DigiStitchFixtures();
