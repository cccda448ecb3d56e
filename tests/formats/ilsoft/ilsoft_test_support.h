#pragma once
// What the I.L.SOFT tests share: a fixture that reads bytes into a fresh
// model with known language texts and brands, and small files of each
// sub-format.
#include <gtest/gtest.h>

#include <string>

#include "kit/ilsoft_file.h"
#include "model/pattern_model.h"

class ILSoftTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Resets the model and reads the bytes into it.
  bool Read(const std::string& bytes);
  bool ReadScanOnly(const std::string& bytes);
  bool ReadSizeOnly(const std::string& bytes);

  const PaletteEntry& Entry(int index) const { return pattern_.Palette.at(static_cast<std::size_t>(index)); }

  PatternModel pattern_;
};

// The brand list the tests use: ANC, DMC, KRE and MHB with distinct numbers.
void UseILSoftTestBrands();

// The grid of a canvas of the variant with one full cell of `colour` at
// canvas position (column, row), from 0.
std::string OneCellGrid(int variant, int column, int row, std::uint8_t colour);

// A file of the variant whose grid holds one full cell of colour 1 at
// canvas position (column, row), entry 1 named "DMC: 310".
ILSoftFile OneCellFile(int variant, int column = 10, int row = 5);
