// The supported versions of each family on the edge cases of their bounds.
#include "formats/supported_versions.h"

#include <gtest/gtest.h>

#include "formats/format_families.h"

namespace {

// Runs the version check on models filled by hand, with no file or reader involved. Each row of
// the table gives a family, a variant and the version in up to three forms (real, number, text);
// the test copies them into a fresh model, so nothing carries over between cases, and compares the
// verdict and the info page that follows from it. The family decides which of the forms count, and
// a row leaves the others at 0 or empty.
struct VersionCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores: 7.1 is written 7Point1.
  const char* name;
  std::int16_t family;
  std::int16_t variant;
  float real;
  // Wider than the model's field because 0xF5C28F5C is past the largest signed 32-bit value and
  // would be a narrowing error in the braces of a row.
  std::int64_t number;  // the 32 bits as the file holds them
  const char* text;
  VersionVerdict verdict;
};

constexpr auto kYes = VersionVerdict::kSupported;
constexpr auto kNo = VersionVerdict::kUnsupportedVersion;
// Differs from a refusal: the family itself has no versions to check, as with 0, a package or an
// archive, whatever version the row gives.
constexpr auto kUnknown = VersionVerdict::kUnknownFamily;

class SupportedVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(SupportedVersions, FollowTheFamilysTable) {
  const VersionCase& c = GetParam();
  PatternModel p;
  p.LoadedFormatFamily = c.family;
  p.LoadedFormatVariant = c.variant;
  p.FileVersionReal = c.real;
  // Goes through the unsigned type to keep the bit pattern: 0xF5C28F5C arrives in the model as
  // -171798692, and a small number such as 80206 is unchanged.
  p.FileVersionNumber = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.number));
  p.FileVersionText = c.text;
  EXPECT_EQ(CheckFormatVersion(p), c.verdict);
  // Page 0 stands for no page to show; a refused version leads to page 1 and an unknown family to
  // page 5.
  EXPECT_EQ(VersionInfoPage(c.verdict), c.verdict == kYes ? 0 : (c.verdict == kNo ? 1 : 5));
}

namespace f = family;

// Rows mostly stand in pairs on either side of a bound: PCStitch variant 2 takes 80206 but not
// 80207, and variant 3 takes 109999 but not 110000. The same number can differ by family, as 80206
// passes for a custom stitch file and fails for a font. Version texts must match in full, so
// 1.33.016 passes and 1.33.0161 does not, and a number beside the text can still refuse it, as
// 0x12345678 does for 1.33.016.
INSTANTIATE_TEST_SUITE_P(
    Table, SupportedVersions,
    ::testing::Values(
        VersionCase{"PCStitch80206", f::kPCStitch, 2, 0, 80206, "", kYes},
        VersionCase{"PCStitch80207", f::kPCStitch, 2, 0, 80207, "", kNo},
        VersionCase{"PCStitch90000", f::kPCStitch, 3, 0, 90000, "", kYes},
        VersionCase{"PCStitch109999", f::kPCStitch, 3, 0, 109999, "", kYes},
        VersionCase{"PCStitch110000", f::kPCStitch, 3, 0, 110000, "", kNo},
        VersionCase{"PCStitchReal7", f::kPCStitch, 1, 7, 0, "", kYes},
        VersionCase{"PCStitchReal7Point1", f::kPCStitch, 1, 7.1f, 0, "", kNo},
        VersionCase{"PCStitchViewerAlways", f::kPCStitch, 5, 0, 0, "", kYes},
        VersionCase{"Border80202", f::kPCStitchBorder, 1, 0, 80202, "", kYes},
        VersionCase{"Border80201", f::kPCStitchBorder, 1, 0, 80201, "", kNo},
        VersionCase{"Border70000", f::kPCStitchBorder, 1, 0, 70000, "", kYes},
        VersionCase{"CustomStitch80206", f::kPCStitchCustomStitch, 1, 0, 80206, "", kYes},
        VersionCase{"Font80206", f::kPCStitchFont, 1, 0, 80206, "", kNo},
        VersionCase{"Library8", f::kPCStitchLibrary, 1, 8, 0, "", kYes},
        VersionCase{"PatternMaker412", f::kPatternMakerPat, 2, 4.12f, 0, "", kYes},
        VersionCase{"PatternMakerPat515", f::kPatternMakerPat, 2, 5.15f, 0, "", kNo},
        VersionCase{"PatternMakerXsd515", f::kPatternMakerXsd, 2, 5.15f, 0, "", kYes},
        VersionCase{"Velmorin111", f::kVelmorinChart, 1, 1.11f, 0, "", kYes},
        VersionCase{"Velmorin112", f::kVelmorinChart, 1, 1.12f, 0, "", kNo},
        VersionCase{"Velmorin109Library", f::kVelmorinLibrary, 1, 1.09f, 0, "", kYes},
        VersionCase{"Kreuz22", f::kKreuz, 1, 2.2f, 0, "", kYes},
        VersionCase{"Kreuz23", f::kKreuz, 1, 2.3f, 0, "", kNo},
        VersionCase{"StitchCraft3Point30", f::kStitchCraft, 1, 0, 0, "3.30", kNo},
        VersionCase{"StitchCraft33010", f::kStitchCraft, 1, 0, 0, "3.30.10", kYes},
        VersionCase{"XSPro016Mark", f::kXSProXsm, 1, 0, 0x33333333, "1.33.016", kYes},
        VersionCase{"XSPro016OtherMark", f::kXSProXsm, 1, 0, 0x12345678, "1.33.016", kNo},
        VersionCase{"XSPro016NoMark", f::kXSProXsp, 1, 0, 0, "1.33.016", kYes},
        VersionCase{"XSPro024HighMark", f::kXSProXsp, 1, 0, 0xF5C28F5C, "1.33.024", kYes},
        VersionCase{"XSPro005", f::kXSProXsp, 1, 0, 0, "1.33.005", kYes},
        VersionCase{"XSPro006", f::kXSProXsp, 1, 0, 0, "1.33.006", kNo},
        VersionCase{"XSPro036", f::kXSProXsp, 1, 0, 0, "1.33.036", kNo},
        VersionCase{"XSPro0161", f::kXSProXsp, 1, 0, 0, "1.33.0161", kNo},
        VersionCase{"XSPro115", f::kXSProXsm, 1, 0, 0, "1.32.115", kYes},
        VersionCase{"StitchText1", f::kStitchText, 1, 1, 0, "", kYes},
        VersionCase{"StitchText2", f::kStitchText, 1, 2, 0, "", kNo},
        VersionCase{"WinStitchMotif3", f::kWinStitchMotif, 1, 3, 0, "", kNo},
        VersionCase{"WinStitchBorder3", f::kWinStitchBorder, 1, 3, 0, "", kYes},
        VersionCase{"DigiStitch4", f::kDigiStitch, 1, 4, 0, "", kYes},
        VersionCase{"OwnDesign17", f::kOwnDesign, 0, 1.7f, 0, "", kYes},
        VersionCase{"OwnDesign18", f::kOwnDesign, 0, 1.8f, 0, "", kNo},
        VersionCase{"EmbroideryAlways", f::kEmbroidery, 3, 0, 0, "", kYes},
        VersionCase{"TextPageAlways", f::kTextPage, 0, 0, 0, "", kYes},
        VersionCase{"PackagedXsm", f::kXSProXsmPackage, 0, 0, 0, "1.33.027", kUnknown},
        VersionCase{"PackagedXsp", f::kXSProXspPackage, 0, 0, 0, "1.33.027", kUnknown},
        VersionCase{"Archive", f::kArchive, 1, 0, 0, "-", kUnknown},
        VersionCase{"Nothing", 0, 0, 0, 0, "", kUnknown},
        VersionCase{"Loading", f::kLoading, 0, 0, 0, "", kUnknown},
        VersionCase{"Own97", 97, 0, 1, 0, "", kUnknown}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
