#pragma once
// Which versions of each format family the program shows: a reader may
// recognise a file whose version it cannot show correctly. One table of
// conditions per family; reals compare in single precision, as the readers
// store them.
#include "model/pattern_model.h"

enum class VersionVerdict {
  kSupported,
  kUnsupportedVersion,  // a known family: the page of its supported versions (1)
  kUnknownFamily,       // no row (0, -1, -13, -19, 16, 97 ...): the page of mode 5
};

// The verdict on the model's family, variant and version fields; a version
// an identity stored in the program's own file gives is never refused.
VersionVerdict CheckFormatVersion(const PatternModel& pattern);

// The information page a verdict shows instead of the pattern: 1 or 5; 0
// when the version is supported.
int VersionInfoPage(VersionVerdict verdict);

// Whether a Cross Stitch Pro version text matches one of the accepted forms
// ("1.33.027", "1.32.115", "1.33.0[12][46]", "1.33.00[3458]").
bool IsSupportedXSProVersionText(std::string_view text);
