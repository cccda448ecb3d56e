/*
 * Runs the Kreuz reader on bytes in memory and controls the global state it depends on. The read
 * mode lives in MainState and the threads in FlossTables, so both outlast a single test. Each read
 * helper therefore sets the mode flags, resets the model, calls the reader and leaves both flags
 * off.
 */
#include "kreuz_test_support.h"

#include "formats/kreuz/kreuz_reader.h"
#include "model/floss_tables.h"
#include "model/main_state.h"

// Starts from a fresh state so no earlier thread remains. Records and names are added in step,
// because a thread's index must find both.
void UseDmcThreads(const std::vector<DmcThread>& threads) {
  FlossTables() = FlossTableState{};
  FlossTableState& t = FlossTables();
  for (const DmcThread& thread : threads) {
    DmcFlossRecord record;
    // Every colour value of the record is the same, so it does not matter which one the search
    // reads.
    record.RgbValues.fill(thread.Rgb);
    record.NumberText = thread.Number;
    t.DmcFlossTable.Add(record);
    t.DmcFlossNames.Add(thread.Name);
  }
  t.DmcSearchCount = static_cast<std::int16_t>(t.DmcFlossTable.Count());
}

// A test that needs other threads calls UseDmcThreads again, which replaces these four.
void KreuzTest::SetUp() {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  MainState().CurrentPatternPath.clear();
  UseDmcThreads({{"310", "Black", MakeColor(0, 0, 0)},
                 {"Blanc", "White", MakeColor(255, 255, 255)},
                 {"321", "Red", MakeColor(199, 43, 59)},
                 {"798", "Dark Delft Blue", MakeColor(70, 106, 142)}});
  ResetPattern(pattern_);
}

void KreuzTest::TearDown() {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
}

// The reset drops whatever a test has put into pattern_, so changes to the model must come after
// the read.
bool KreuzTest::Read(const std::string& bytes) {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  ResetPattern(pattern_);
  return ReadPatternBytes(pattern_, bytes, ReadKreuzContent);
}

bool KreuzTest::ReadScanOnly(const std::string& bytes) {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  ResetPattern(pattern_);
  MainState().ScanOnlyMode = true;
  const bool result = ReadPatternBytes(pattern_, bytes, ReadKreuzContent);
  MainState().ScanOnlyMode = false;
  return result;
}

bool KreuzTest::ReadSizeOnly(const std::string& bytes) {
  MainState().ScanOnlyMode = false;
  ResetPattern(pattern_);
  MainState().SizeOnlyMode = true;
  const bool result = ReadPatternBytes(pattern_, bytes, ReadKreuzContent);
  MainState().SizeOnlyMode = false;
  return result;
}
