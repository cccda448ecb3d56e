/*
 * Puts the shared program state into a known form before each PCStitch test, reads byte strings
 * through the pattern reader and builds or alters small inputs. The scan and size modes are flags
 * in the one MainState, not arguments, so each read sets them first and a read that raises one
 * lowers it again. Each read also starts from a reset pattern_, so its result does not build on an
 * earlier one.
 */
#include "pcstitch_test_support.h"

#include "formats/pattern_file.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "services/language_texts.h"

void PCStitchTest::SetUp() {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  MainState().CurrentPatternPath.clear();
  Languages().LanguageTexts = ParseLanguageFile("6106\nText box %1:\n6110\nUnknown\n");
  UseTestBrands();
  ResetPattern(pattern_);
}

void PCStitchTest::TearDown() {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
}

bool PCStitchTest::Read(const std::string& bytes) {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  ResetPattern(pattern_);
  return ReadPatternBytes(pattern_, bytes, ReadPCStitchContent);
}

bool PCStitchTest::ReadScanOnly(const std::string& bytes) {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  ResetPattern(pattern_);
  MainState().ScanOnlyMode = true;
  const bool result = ReadPatternBytes(pattern_, bytes, ReadPCStitchContent);
  MainState().ScanOnlyMode = false;
  return result;
}

bool PCStitchTest::ReadSizeOnly(const std::string& bytes) {
  MainState().ScanOnlyMode = false;
  ResetPattern(pattern_);
  MainState().SizeOnlyMode = true;
  const bool result = ReadPatternBytes(pattern_, bytes, ReadPCStitchContent);
  MainState().SizeOnlyMode = false;
  return result;
}

void UseTestBrands() {
  // Starting from an empty state keeps a second call from adding the two brands again.
  FlossTables() = FlossTableState{};
  FlossTableState& t = FlossTables();
  // Sorted by code, so the order is the list itself.
  t.FlossBrands.Add({"ANC", 2, 3, 4, "Anchor Stranded Cotton", "Anchor"});
  t.FlossBrands.Add({"DMC", 0, 1, 1, "DMC Stranded Cotton", "DMC"});
  for (int i = 1; i <= t.FlossBrands.Count(); ++i) t.FlossBrandOrder.Add(static_cast<std::int16_t>(i));
}

pcs::Pattern SmallPattern(char version, std::int32_t w, std::int32_t h) {
  pcs::Pattern p;
  p.version = version;
  // A version other than '8' and 'A' gets the version 9 number.
  p.number = version == '8' ? 80301 : version == 'A' ? 100002 : 90001;
  p.width = w;
  p.height = h;
  p.colours.emplace_back();
  p.block.runs.push_back(pcs::Run{w * h, {}, {}});
  return p;
}

pcs::Run OneLayerRun(std::int32_t count, std::int32_t colour, std::int32_t kind) {
  return pcs::Run{count, {pcs::Layer{colour, kind}}, {}};
}

namespace {
std::string LongBytes(std::int32_t value) {
  std::string bytes(4, '\0');
  // The lowest byte comes first, so 258 becomes 02 01 00 00; the unsigned cast makes a negative
  // value shift in zeros.
  for (int k = 0; k < 4; ++k) bytes[static_cast<std::size_t>(k)] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * k));
  return bytes;
}
}  // namespace

void PatchFirstLong(std::string& bytes, std::int32_t from, std::int32_t to) {
  const std::size_t at = bytes.find(LongBytes(from));
  // The assertion leaves this function when the value is absent, since replace would throw at
  // npos.
  ASSERT_NE(at, std::string::npos) << from;
  bytes.replace(at, 4, LongBytes(to));
}

// If one string is a prefix of the other, the result is the shorter length.
std::size_t FirstDifference(const std::string& a, const std::string& b) {
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  return at;
}
