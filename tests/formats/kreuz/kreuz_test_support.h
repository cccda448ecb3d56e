#pragma once
// What the Kreuz tests share: a fixture that reads bytes with the Kreuz
// reader into a fresh model, over a small DMC table set per test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/color.h"
#include "model/pattern_model.h"

struct DmcThread {
  const char* Number;
  const char* Name;
  Color Rgb;
};

// Sets the DMC table to these threads, all searched.
void UseDmcThreads(const std::vector<DmcThread>& threads);

class KreuzTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Resets the model and reads the bytes into it.
  bool Read(const std::string& bytes);
  bool ReadScanOnly(const std::string& bytes);
  bool ReadSizeOnly(const std::string& bytes);

  const StitchCell& Cell(int x, int y) { return pattern_.Grid.At(x, y); }

  PatternModel pattern_;
};
