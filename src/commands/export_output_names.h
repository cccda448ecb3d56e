#pragma once
// Output names of an export. Some outputs are written with files beside them
// (rose.dst with rose.edr, rose.rgb, rose.txt; rose.motif with rose.bmp), so
// a name is taken when the file or any of its companions exists: otherwise
// writing rose.dst would silently replace the companions of another design,
// or rose.motif the user's own rose.bmp.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/replacement/file_identity.h"
#include "model/export_state.h"

// The first path of the output and its companions (CompanionPathOf, in the
// order given) at which something stands (a file, a folder, a link); empty
// when all are free.
std::string TakenPath(std::string_view output_path, std::span<const std::string_view> companions);

// The paths of the output and its companions (in that order) at which
// something stands that the write would replace: all but a companion the
// writers keep (IsKeptCompanion).
std::vector<std::string> PathsToReplace(std::string_view output_path, std::span<const std::string_view> companions);

// What stands at the output path and at each of its companions' paths (in
// that order), as a writer notes the old file it may replace.
std::vector<OldFileSeen> OldFilesAt(std::string_view output_path, std::span<const std::string_view> companions);

// True when something stands at the output path or at one of its
// companions' paths.
bool IsOutputNameTaken(std::string_view output_path, std::span<const std::string_view> companions);

// True when the output path or a companion path holds something that is not
// a plain file or a link (a folder, a pipe, a device): no policy may
// replace it.
bool HoldsNonFile(std::string_view output_path, std::span<const std::string_view> companions);

// Why the name of the output at output_path is taken by `taken`, the first
// file TakenPath found there: a colour file beside it (a colour list, the
// 10O colours, a design worksheet, not someone's notes) while no output
// stands at its own name belongs to another design; anything else is a
// file there.
NameTakenBy WhyNameTaken(std::string_view output_path, const std::string& taken);

// The path of base.ext (number 1) or base (n).ext in the folder, base cleaned
// and cut by NumberedBaseName as every numbered search makes it; "" when
// the base cleans away to nothing.
std::string NumberedOutputPath(std::string_view folder, std::string_view base, std::string_view extension,
                               int number);

// True when the system refuses to look the path up as longer than it takes
// (ENAMETOOLONG): no file can be made there, whatever its number.
bool IsPathTooLong(std::string_view path);

// Why the system refuses to look the path up, when no other name in its
// folder would fare better: ENAMETOOLONG (longer than it takes) or EACCES
// (this user may not search a folder on the way); 0 otherwise, also when a
// folder on the way is a file (that name is taken, another may be free).
int UnusablePathReason(std::string_view path);

// True when the output's folder is exactly export_folder (compared as
// written, "." and ".." folded) and its file name is a usable single name of
// at most 255 bytes.
bool IsOutputInFolder(std::string_view output_path, std::string_view export_folder);

// The numbers handed out during one export run, per folder, base name and
// extension: the next search starts at the last number given, so naming the
// n-th item of a run costs a probe or two instead of n.
class ExportNameNumbers {
 public:
  // The first free name of base.ext, base (2).ext ... base (10000).ext (a
  // long base cut by NumberedBaseName) in the folder, from first_number or
  // the last number handed out for them when higher; nullopt when every
  // remaining one is taken, or at once when the system refuses a candidate
  // as UnusablePathReason says (*unusable then holds why).
  std::optional<std::string> FindFree(std::string_view folder, std::string_view base, std::string_view extension,
                                      std::span<const std::string_view> companions, int first_number = 1,
                                      int* unusable = nullptr);

 private:
  std::map<std::tuple<std::string, std::string, std::string>, int> last_;
};

// The files one export run has written, outputs and the files beside them,
// by path, for the run's whole length, each with the item it was written
// for: a run never replaces or asks about its own work. Paths are compared
// as written, "." and ".." folded (the run's destination is fixed), and a
// file standing at a path is the run's too when it is one the run wrote
// under another spelling: a folder on a disk that ignores case ("Rose.10o"
// and "rose.10o"), or reached through a link. A file given the number of a
// written one again counts as the run's as well: the run then only numbers
// or refuses where it might have replaced.
class FilesWrittenByRun {
 public:
  void Add(std::string_view path, std::string_view item);
  // The first of the output and its companions (in that order) this run
  // wrote, and the item it wrote it for; nullopt when it wrote none of them.
  struct Written {
    std::string Path;
    std::string Item;
  };
  std::optional<Written> FirstWritten(std::string_view output_path,
                                      std::span<const std::string_view> companions) const;
  // The first of base (2).ext ... base (10000).ext (base cut by
  // NumberedBaseName) in the folder at which this run wrote neither the
  // output nor a companion, whatever else stands there; nullopt when it
  // wrote under every one, or at once when the system refuses a candidate
  // as UnusablePathReason says (*unusable then holds why). A later search
  // of the same name starts where the last one ended: the files written
  // only grow, so no earlier number comes free.
  std::optional<std::string> FirstNumberedUnwritten(std::string_view folder, std::string_view base,
                                                    std::string_view extension,
                                                    std::span<const std::string_view> companions,
                                                    int* unusable = nullptr);

 private:
  std::map<std::string, std::string> items_;
  std::map<FileIdentity, std::string> items_by_file_;  // the same files by identity
  std::map<std::tuple<std::string, std::string, std::string>, int> last_;
};

// The same search from first_number, outside a run.
std::optional<std::string> FindFreeOutputName(std::string_view folder, std::string_view base,
                                              std::string_view extension,
                                              std::span<const std::string_view> companions, int first_number = 1,
                                              int* unusable = nullptr);
