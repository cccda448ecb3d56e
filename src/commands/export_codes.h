#pragma once
// Which export codes the loaded pattern may be written to. Beside each export
// row of the format catalogue stands the rule that refuses it: a quilting
// design, an embroidery or quilting design, a source family (with a version
// test on the file's version as a single-precision number), an embroidery
// design of the code's own sub-format, or a source file of the same
// extension. Every term is read from the pattern model and the source path.
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/pattern_model.h"

// How a rule compares the loaded file's version with its constant(s).
enum class VersionTest : std::uint8_t {
  kAny,       // every version of the family
  kExactly,   // version == A
  kAtMost,    // version <= A
  kAtLeast,   // version >= A
  kFromBelow, // A <= version < B
};

struct ExportRefusalRule {
  std::int16_t ExportCode = 0;
  bool RefuseQuilt = false;   // a quilting design
  bool RefuseDesign = false;  // an embroidery or quilting design
  std::int16_t Family = 0;    // LoadedFormatFamily refused when Version matches (0: none)
  VersionTest Version = VersionTest::kAny;
  float VersionA = 0;
  float VersionB = 0;
  std::int16_t OwnSubFormat = 0;    // an embroidery design of this LoadedFormatVariant
  std::string_view SourceExtension;  // the source file's extension, upper case

  constexpr ExportRefusalRule Quilt() const {
    ExportRefusalRule r = *this;
    r.RefuseQuilt = true;
    return r;
  }
  constexpr ExportRefusalRule Designs() const {
    ExportRefusalRule r = *this;
    r.RefuseDesign = true;
    return r;
  }
  constexpr ExportRefusalRule FromFamily(std::int16_t family, VersionTest test = VersionTest::kAny, float a = 0,
                                         float b = 0) const {
    ExportRefusalRule r = *this;
    r.Family = family;
    r.Version = test;
    r.VersionA = a;
    r.VersionB = b;
    return r;
  }
  constexpr ExportRefusalRule SubFormat(std::int16_t variant) const {
    ExportRefusalRule r = *this;
    r.OwnSubFormat = variant;
    return r;
  }
  constexpr ExportRefusalRule Extension(std::string_view extension) const {
    ExportRefusalRule r = *this;
    r.SourceExtension = extension;
    return r;
  }
};

constexpr ExportRefusalRule Code(std::int16_t export_code) {
  ExportRefusalRule r;
  r.ExportCode = export_code;
  return r;
}

// One rule per export code, in the order of the catalogue's export rows.
inline constexpr ExportRefusalRule kExportRefusalRules[] = {
    Code(1).Extension("UXS"),
    Code(2).Extension("UXS"),
    Code(257).Quilt().FromFamily(1, VersionTest::kExactly, 7.0f),
    Code(258).Quilt().FromFamily(1, VersionTest::kFromBelow, 8.0f, 9.0f),
    Code(260).Quilt().FromFamily(1, VersionTest::kAtLeast, 9.0f),
    Code(513).Quilt().FromFamily(2, VersionTest::kAtMost, 4.07f),
    Code(514).Quilt().FromFamily(3, VersionTest::kAtMost, 4.07f),
    Code(515).Designs().FromFamily(26),
    Code(516).Designs().FromFamily(26),
    Code(769).Quilt().FromFamily(8),
    Code(1025).Quilt().FromFamily(9, VersionTest::kAtLeast, 1.11f),
    Code(1281),
    Code(1282),
    Code(1537).Quilt().FromFamily(17, VersionTest::kExactly, 1.0f),
    Code(1538).Quilt().FromFamily(15, VersionTest::kExactly, 1.0f),
    Code(1539).Quilt().FromFamily(17, VersionTest::kExactly, 2.0f),
    Code(1540).Quilt().FromFamily(15, VersionTest::kExactly, 3.0f),
    Code(1793).Quilt().FromFamily(13),
    Code(1794).Quilt(),
    Code(2049).SubFormat(1),
    Code(2050).SubFormat(2),
    Code(2052).SubFormat(4),
    Code(2053).SubFormat(5),
    Code(2054).SubFormat(6),
    Code(2055).SubFormat(7),
    Code(2305),
    Code(2561),
    Code(2562),
};

// The rule of an export code; nullptr for a code the catalogue does not export.
const ExportRefusalRule* FindExportRefusalRule(int export_code);

// True unless the code's rule refuses the pattern read from source_path; false
// for a code without a rule.
bool IsExportCompatible(const PatternModel& pattern, int export_code, std::string_view source_path);
// The same for the file the program has loaded (MainState().CurrentPatternPath).
bool IsExportCompatible(const PatternModel& pattern, int export_code);

// One item of the export format list: its code, its place in the list (from
// 0) and the limits of its catalogue row.
struct ExportListItem {
  int Position = 0;
  std::int16_t ExportCode = 0;
  std::int16_t MaxSize = 0;
  std::int16_t MinColors = 0;
  std::int16_t MaxColors = 0;
};

// The item of an export code at a list position; code 0 and no limits for a
// code the catalogue does not export.
ExportListItem ExportListItemOf(int export_code, int position);

// The items the export format list offers for the pattern: every export row
// whose code is compatible, in catalogue order, numbered from 0.
std::vector<ExportListItem> CompatibleExportItems(const PatternModel& pattern, std::string_view source_path);
