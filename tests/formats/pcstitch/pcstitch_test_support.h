#pragma once
// What the PCStitch tests share: a fixture that reads bytes with the
// pattern reader into a fresh model, with known language texts and brands.
#include <gtest/gtest.h>

#include <string>

#include "formats/pcstitch/pcstitch_reader.h"
#include "model/pattern_model.h"
#include "pcstitch_file_builder.h"

class PCStitchTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Resets the model and reads the bytes into it.
  bool Read(const std::string& bytes);
  bool ReadScanOnly(const std::string& bytes);
  bool ReadSizeOnly(const std::string& bytes);

  PatternModel pattern_;
};

// The brand list the tests use: DMC and ANC, with distinct numbers.
void UseTestBrands();

// A version 9 pattern of w x h cells, one DMC colour and no stitches.
pcs::Pattern SmallPattern(char version = '9', std::int32_t w = 2, std::int32_t h = 2);

// Replaces the first little-endian 32-bit `from` in the bytes by `to`.
void PatchFirstLong(std::string& bytes, std::int32_t from, std::int32_t to);
// Where two byte strings first differ.
std::size_t FirstDifference(const std::string& a, const std::string& b);

// A run of `count` cells of one layer.
pcs::Run OneLayerRun(std::int32_t count, std::int32_t colour, std::int32_t kind);
