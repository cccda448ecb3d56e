/*
 * Puts the shared application state into a known condition around each I.L.SOFT test and runs
 * ReadILSoftContent over byte strings in normal, scan-only or size-only mode. The mode flags,
 * language texts and floss tables are reached through global accessors, so one test's settings
 * would otherwise carry into the next. Each read resets pattern_ first, and the two probes clear
 * their flag again before returning. The free functions build the brand list and the one-cell
 * inputs.
 */
#include "ilsoft_test_support.h"

#include "formats/ilsoft/ilsoft_reader.h"
#include "formats/pattern_file.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "services/language_texts.h"

void ILSoftTest::SetUp() {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  MainState().CurrentPatternPath.clear();
  Languages().LanguageTexts = ParseLanguageFile("6106\nText box %1:\n6110\nUnknown brand\n");
  UseILSoftTestBrands();
  ResetPattern(pattern_);
}

void ILSoftTest::TearDown() {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
}

bool ILSoftTest::Read(const std::string& bytes) {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  ResetPattern(pattern_);
  return ReadPatternBytes(pattern_, bytes, ReadILSoftContent);
}

bool ILSoftTest::ReadScanOnly(const std::string& bytes) {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  ResetPattern(pattern_);
  MainState().ScanOnlyMode = true;
  const bool result = ReadPatternBytes(pattern_, bytes, ReadILSoftContent);
  MainState().ScanOnlyMode = false;
  return result;
}

bool ILSoftTest::ReadSizeOnly(const std::string& bytes) {
  MainState().ScanOnlyMode = false;
  ResetPattern(pattern_);
  MainState().SizeOnlyMode = true;
  const bool result = ReadPatternBytes(pattern_, bytes, ReadILSoftContent);
  MainState().SizeOnlyMode = false;
  return result;
}

void UseILSoftTestBrands() {
  FlossTables() = FlossTableState{};
  FlossTableState& t = FlossTables();
  // Sorted by code, so the order is the list itself.
  t.FlossBrands.Add({"ANC", 1, 1, 2, "Anchor Stranded Cotton", "Anchor"});
  t.FlossBrands.Add({"DMC", 0, 1, 1, "DMC Stranded Cotton", "DMC"});
  t.FlossBrands.Add({"KRE", 253, 254, 27, "Kreinik", "Kreinik"});
  t.FlossBrands.Add({"MHB", 253, 254, 23, "Mill Hill", "Mill Hill"});
  // The order list holds 1-based positions, so with four brands it becomes 1, 2, 3, 4.
  for (int i = 1; i <= t.FlossBrands.Count(); ++i) t.FlossBrandOrder.Add(static_cast<std::int16_t>(i));
}

std::string OneCellGrid(int variant, int column, int row, std::uint8_t colour) {
  if (variant <= 2) return ILSoftItemStream().MoveTo(column, row).Cell(colour, 0, 1).Finish().Bytes();
  const int side = variant == 3 ? 500 : 300;
  // Cells are counted row by row, so the run of 0 covers all cells before the target: column 10,
  // row 5 gives 5 * 500 + 10 = 2510 for variant 3, and 1510 with a side of 300.
  return ILSoftRunWords(side).Run(0, row * side + column).Run(colour, 1).Finish().Bytes();
}

ILSoftFile OneCellFile(int variant, int column, int row) {
  ILSoftFile f(variant);
  f.Grid = OneCellGrid(variant, column, row, 1);
  // Index 0 is a white, unnamed entry, which puts the black of the cell's colour 1 at index 1 in
  // both lists.
  f.Colours = {{255, 255, 255}, {0, 0, 0}};
  f.Names = {"", "DMC: 310"};
  return f;
}
