#pragma once
// What the DigiStitch tests share: a fixture that reads bytes with the
// DigiStitch reader into a fresh model, with known brands and texts.
#include <gtest/gtest.h>

#include <string>

#include "model/pattern_model.h"

// The brand list of the tests: ANC, DMC and JPC.
void UseDigiStitchBrands();

class DigiStitchTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  bool Read(const std::string& bytes);
  bool ReadScanOnly(const std::string& bytes);
  bool ReadSizeOnly(const std::string& bytes);

  const StitchCell& Cell(int x, int y) { return pattern_.Grid.At(x, y); }

  PatternModel pattern_;
};
