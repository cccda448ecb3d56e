#pragma once
// A set of files a stopped export left that the start could not prove its
// own (its file system numbers its files at each mount), as the start
// found it: what each name holds, and the hidden names of ours beside it
// that hold its other versions. The start names it so and acts on none of
// it.
#include <string>
#include <vector>

enum class VersionHeld {
  kNew,           // the version the export wrote
  kEarlier,       // the version before the export
  kNone,          // nothing is at the name
  kChangedSince,  // neither: a file saved there since
};

struct StoppedSetFile {
  std::string Path;
  VersionHeld Holds = VersionHeld::kChangedSince;
  std::string EarlierAt;  // the hidden name holding its earlier version; "" where none is
  std::string NewAt;      // the hidden name holding its new version; "" where none is
};

using StoppedSet = std::vector<StoppedSetFile>;
