/*
 * Decides whether a file name is offered by comparing its end with a set of masks, either built
 * from the fixed extension list or taken from the current search. MatchesMask compares letters
 * exactly, so ClassifyFileName first brings the name to the case of the masks it uses.
 */
#include "model/extension_classes.h"

#include <algorithm>
#include <cstddef>

#include "base/ascii_case.h"
#include "model/main_state.h"

namespace {

// Masks are "*." and an extension: a name matches when it ends with the part
// after the star. A mask without a star must match the whole name.
bool MatchesMask(std::string_view name, std::string_view mask) {
  if (mask.empty() || mask.front() != '*') return name == mask;
  // "*.pes" leaves ".pes": "rose.pes" matches, "ropes" does not.
  return name.ends_with(mask.substr(1));
}

}  // namespace

std::string MakeExtensionMask(std::string_view extension) {
  return "*." + ToLowerAscii(extension);
}

bool ClassifyFileName(std::string_view name, std::int16_t extension_class) {
  switch (extension_class) {
    case kClassOpenable:
    case kClassArchiveMember: {
      const std::string lower = ToLowerAscii(name);
      return std::any_of(SupportedExtensions.begin(), SupportedExtensions.end(),
                         [&lower](std::string_view ext) {
                           return MatchesMask(lower, MakeExtensionMask(ext));
                         });
    }
    case kClassSearched:
    case kClassSearchedPattern: {
      const MainWindowState& state = MainState();
      std::size_t count = state.SearchMasks.size();
      if (extension_class == kClassSearchedPattern) {
        // The count is held between 0 and the number of masks, so the end iterator stays inside
        // the list: -1 gives 0, and 12 with 9 masks gives 9.
        count = std::min(count, static_cast<std::size_t>(
                                    std::max<std::int16_t>(state.SearchPatternMaskCount, 0)));
      }
      // Search masks are compared as stored, so they must be in upper case to match.
      const std::string upper = ToUpperAscii(name);
      return std::any_of(state.SearchMasks.begin(),
                         state.SearchMasks.begin() + static_cast<std::ptrdiff_t>(count),
                         [&upper](const std::string& mask) { return MatchesMask(upper, mask); });
    }
    default:
      return false;
  }
}
