/*
 * Judges a loaded pattern by the version fields its reader left in the model, so it must run after
 * the read. CheckFormatVersion picks one condition by format family, with helper predicates for
 * the families whose rules are longer, and VersionInfoPage turns the verdict into a page number.
 * The model is only read, never changed.
 */
#include "formats/supported_versions.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "formats/format_families.h"

namespace {

// Both ends are included, and a NaN fails both comparisons. The type of `value` picks this
// overload or the integer one below.
bool Between(float value, float low, float high) { return value >= low && value <= high; }
bool Between(std::int64_t value, std::int64_t low, std::int64_t high) { return value >= low && value <= high; }

// One of the literal reals; each is rounded to single precision as the
// readers store theirs.
bool IsOneOf(float value, std::initializer_list<float> accepted) {
  // Exact equality is enough because both sides are floats: a stored 3.06f equals the 3.06f
  // listed, but would differ from the double 3.06.
  return std::find(accepted.begin(), accepted.end(), value) != accepted.end();
}

// The number as the readers store it: a 32-bit mark read unsigned.
std::int64_t Number(const PatternModel& p) { return p.FileVersionNumber; }

bool PCStitchPatternVersion(const PatternModel& p) {
  const std::int64_t n = Number(p);
  // Either field alone is enough, so a real of 5.0 passes whatever the number holds. Numbers in
  // the gaps, such as 80050, need a fitting real.
  return Between(p.FileVersionReal, 4.0f, 7.0f) || Between(n, 80000, 80028) || Between(n, 80100, 80103) ||
         Between(n, 80200, 80206) || Between(n, 80300, 80308) || Between(n, 90000, 99999) ||
         Between(n, 100000, 109999);
}

bool PCStitchFontVersion(const PatternModel& p) {
  const std::int64_t n = Number(p);
  // Narrower than the pattern rule at the low end, as 80300 is refused here, but open above 90000,
  // where the pattern rule stops at 109999.
  return Between(n, 80301, 80308) || Between(p.FileVersionReal, 5.0f, 7.0f) || n >= 90000;
}

// The 32-bit marks the Cross Stitch Pro reader accepts besides 0.
constexpr std::array<std::uint32_t, 12> kXSProMarks = {0xF5C28F5C, 0x147AE148, 0x28F5C28F, 0xB851EB85,
                                                       0x1EB851EC, 0xE147AE14, 0x7AE147AE, 0x851EB852,
                                                       0xA3D70A3D, 0x3D70A3D7, 0x33333333, 0x66666666};

// A pattern where "[...]" stands for one character of the set.
bool MatchesSetPattern(std::string_view text, std::string_view pattern) {
  // `t` counts characters of the text, while `p` jumps over a whole set, so the two indexes drift
  // apart after the first bracket.
  std::size_t t = 0;
  for (std::size_t p = 0; p < pattern.size(); ++p, ++t) {
    if (t >= text.size()) return false;
    if (pattern[p] == '[') {
      // Each "[" in a pattern must have its "]", since `p` moves there and the loop's step goes on
      // behind it. For "1.33.024" against "1.33.0[12][46]", "2" is found in "12" and "4" in "46".
      const std::size_t close = pattern.find(']', p);
      if (pattern.substr(p + 1, close - p - 1).find(text[t]) == std::string_view::npos) return false;
      p = close;
    } else if (pattern[p] != text[t]) {
      return false;
    }
  }
  // Text left over after the pattern ends is a mismatch, so "1.33.0240" fails.
  return t == text.size();
}

bool XSProVersion(const PatternModel& p) {
  // The cast keeps the low 32 bits, so a mark matches the unsigned table even if it was held as a
  // negative number.
  const auto mark = static_cast<std::uint32_t>(p.FileVersionNumber);
  const bool mark_ok = mark == 0 || std::find(kXSProMarks.begin(), kXSProMarks.end(), mark) != kXSProMarks.end();
  return IsSupportedXSProVersionText(p.FileVersionText) && mark_ok;
}

}  // namespace

bool IsSupportedXSProVersionText(std::string_view text) {
  // The sets admit 1.33.014, .016, .024 and .026, then 1.33.003, .004, .005 and .008.
  return text == "1.33.027" || text == "1.32.115" || MatchesSetPattern(text, "1.33.0[12][46]") ||
         MatchesSetPattern(text, "1.33.00[3458]");
}

VersionVerdict CheckFormatVersion(const PatternModel& p) {
  const float real = p.FileVersionReal;
  const std::int64_t n = Number(p);
  const std::string& text = p.FileVersionText;
  bool supported = false;
  switch (p.LoadedFormatFamily) {
    case family::kPCStitch:
      // From variant 5 on the version fields are not consulted.
      supported = p.LoadedFormatVariant >= 5 || PCStitchPatternVersion(p);
      break;
    case family::kPatternMakerPat: supported = IsOneOf(real, {3.06f, 3.08f, 4.07f, 4.11f, 4.12f}); break;
    case family::kPatternMakerXsd:
      supported = IsOneOf(real, {3.06f, 3.08f, 4.07f, 4.11f, 4.12f, 5.15f, 5.16f});
      break;
    case family::kPCStitchLibrary: supported = Between(real, 6.0f, 8.0f); break;
    case family::kPCStitchBorder: supported = Between(n, 70000, 79999) || n >= 90000 || n == 80202; break;
    case family::kPCStitchFont: supported = PCStitchFontVersion(p); break;
    // 80206 lies below the font range that starts at 80301, so it is admitted separately.
    case family::kPCStitchCustomStitch: supported = PCStitchFontVersion(p) || n == 80206; break;
    case family::kStitchCraft:
      supported = text == "4.0.0.5" || text == "3.30.10" || text == "3.30.02" || text == "3.00";
      break;
    case family::kVelmorinChart:
    case family::kVelmorinMotif:
    case family::kVelmorinAlphabet:
    case family::kVelmorinLibrary: supported = Between(real, 1.09f, 1.11f); break;
    case family::kXSProXsm:
    case family::kXSProXsp: supported = XSProVersion(p); break;
    case family::kStitchText: supported = real == 1.0f; break;
    case family::kWinStitchChart:
    case family::kWinStitchBorder: supported = Between(real, 1.0f, 3.0f); break;
    case family::kWinStitchMotif: supported = Between(real, 1.0f, 2.0f); break;
    case family::kKreuz: supported = Between(real, 2.0f, 2.2f); break;
    case family::kDigiStitch: supported = Between(real, 3.0f, 4.0f); break;
    case family::kOwnDesign: supported = Between(real, 1.0f, 1.7f); break;
    case family::kEmbroidery:
    case family::kILSoft:
    case family::kKnittingMotif:
    case family::kQuilting:
    case family::kPixelHobby:
    case family::kTextPage: supported = true; break;
    // Returns before the stored-identity exception below, so that exception cannot rescue an
    // unknown family.
    default: return VersionVerdict::kUnknownFamily;
  }
  // A file of the program's own format that stores its source's version was
  // read whole by the program's own reader, whose version test it passed.
  return supported || p.IdentityStoredInFile ? VersionVerdict::kSupported : VersionVerdict::kUnsupportedVersion;
}

int VersionInfoPage(VersionVerdict verdict) {
  switch (verdict) {
    case VersionVerdict::kUnsupportedVersion: return 1;
    case VersionVerdict::kUnknownFamily: return 5;
    default: return 0;
  }
}
