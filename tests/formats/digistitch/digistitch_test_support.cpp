/*
 * Gives the DigiStitch tests a fixed starting state and three ways to read bytes held in memory.
 * SetUp loads one language text and a small brand table, so results do not depend on installed
 * data. Each read resets the shared pattern first, so a test sees only its latest read.
 */
#include "digistitch_test_support.h"

#include "formats/digistitch/digistitch_reader.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "services/language_texts.h"

// Replaces the global floss tables with three brands. Codes must be added in sorted order, because
// the order list is simply 1, 2, 3.
void UseDigiStitchBrands() {
  FlossTables() = FlossTableState{};
  FlossTableState& t = FlossTables();
  // Sorted by code, so the order is the list itself.
  t.FlossBrands.Add({"ANC", 1, 1, 2, "Anchor Stranded Cotton", "Anchor"});
  t.FlossBrands.Add({"DMC", 0, 1, 1, "DMC Stranded Cotton", "DMC"});
  t.FlossBrands.Add({"JPC", 3, 1, 3, "J&P Coats", "J&P Coats"});
  for (int i = 1; i <= t.FlossBrands.Count(); ++i) t.FlossBrandOrder.Add(static_cast<std::int16_t>(i));
}

void DigiStitchTest::SetUp() {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  MainState().CurrentPatternPath.clear();
  Languages().LanguageTexts = ParseLanguageFile("6110\nUnknown brand\n");
  UseDigiStitchBrands();
  ResetPattern(pattern_);
}

void DigiStitchTest::TearDown() {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
}

bool DigiStitchTest::Read(const std::string& bytes) {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  ResetPattern(pattern_);
  return ReadPatternBytes(pattern_, bytes, ReadDigiStitchContent);
}

bool DigiStitchTest::ReadScanOnly(const std::string& bytes) {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  ResetPattern(pattern_);
  // The mode is switched on only after the reset and off before returning, so the result must be
  // kept in a variable.
  MainState().ScanOnlyMode = true;
  const bool result = ReadPatternBytes(pattern_, bytes, ReadDigiStitchContent);
  MainState().ScanOnlyMode = false;
  return result;
}

bool DigiStitchTest::ReadSizeOnly(const std::string& bytes) {
  MainState().ScanOnlyMode = false;
  ResetPattern(pattern_);
  MainState().SizeOnlyMode = true;
  const bool result = ReadPatternBytes(pattern_, bytes, ReadDigiStitchContent);
  MainState().SizeOnlyMode = false;
  return result;
}
