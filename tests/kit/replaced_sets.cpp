/*
 * Writes small sets of files through the replacement code, breaks off such commits on purpose and
 * reads back what is left in the folder and the journals. The text that WriteReplacedSet puts into
 * a file is what ReplacedSetVersion compares against, so the two have to change together.
 */
#include "kit/replaced_sets.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include "base/replacement/crash_points.h"
#include "base/replacement/journal_records.h"
#include "base/replacement/replacement_journal.h"
#include "base/replacement/replacing_file_writer.h"
#include "kit/other_instance.h"
#include "kit/test_files.h"

bool WriteReplacedSet(const std::filesystem::path& folder, const std::string& version,
                      const std::vector<std::string>& names) {
  std::vector<std::unique_ptr<ReplacingFileWriter>> writers;
  std::vector<ReplacingFileWriter*> all;
  for (const std::string& name : names) {
    writers.push_back(std::make_unique<ReplacingFileWriter>((folder / name).string()));
    // A failed write returns before CommitAll, so none of the set has been committed.
    if (!writers.back()->Write(version + " " + name)) return false;
    all.push_back(writers.back().get());
  }
  return CommitAll(all);
}

std::string ReplacedSetVersion(const std::filesystem::path& folder, const std::vector<std::string>& names) {
  std::string found;
  for (const std::string& name : names) {
    std::string version = "none";
    if (std::filesystem::exists(folder / name)) {
      const std::string text = ReadWholeFile(folder / name);
      version = text == "old " + name ? "old" : text == "new " + name ? "new" : "other";
    }
    // With "old a" in a and no file b, "old" meets "none" and the set is "mixed". An empty list of
    // names gives "".
    if (found.empty()) found = version;
    else if (found != version) return "mixed";
  }
  return found;
}

bool KillDuringSetCommit(const std::filesystem::path& folder, int renames, bool had_old_files,
                         const std::vector<std::string>& names) {
  if (had_old_files && !WriteReplacedSet(folder, "old", names)) return false;
  // The old set is committed before this, in the calling process, so the stop applies to the new
  // set alone. The commit's result is not looked at, as it is meant to be cut short.
  RunAsOtherInstance([&] {
    StopCommitsAfterRenames(renames);
    WriteReplacedSet(folder, "new", names);
  });
  return true;
}

std::int64_t CrashPointsOfAWholeSet(const std::vector<std::string>& old_names,
                                    const std::vector<std::string>& new_names) {
  TempFolder rehearsal;
  // -1 stands for a rehearsal that failed, apart from a count of 0.
  if (!old_names.empty() && !WriteReplacedSet(rehearsal.Path(), "old", old_names)) return -1;
  KillAtCrashPoint(-1);
  if (!WriteReplacedSet(rehearsal.Path(), "new", new_names)) return -1;
  return CrashPointsPassed();
}

std::vector<std::string> HiddenFilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().starts_with(".tolvarenne-")) names.push_back(entry.path().string());
  // A directory iterator has no set order.
  std::sort(names.begin(), names.end());
  return names;
}

std::size_t OpenJournalSetsIn(const std::filesystem::path& data_folder) {
  std::size_t sets = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data_folder))
    if (IsInstanceJournalName(entry.path().filename().string()))
      sets += ReadJournalContent(ReadWholeFile(entry.path())).OpenSets.size();
  return sets;
}

void ChangeJournalHead(const std::filesystem::path& journal, const std::function<void(JournalHead&)>& change) {
  std::string bytes = ReadWholeFile(journal);
  const JournalContent content = ReadJournalContent(bytes);
  // A journal without a readable head is left as it is, and the caller is not told.
  if (!content.Head || bytes.size() < 16) return;
  JournalHead head = *content.Head;
  change(head);
  // A record's head: magic, kind and format, the payload's length, its
  // checksum.
  std::size_t length = 0;
  // The length is little-endian at bytes 8 to 11: 2C 01 00 00 is 300, so the first 316 bytes are
  // replaced. The unsigned char cast keeps bytes above 7F from spreading their sign.
  for (std::size_t i = 0; i < 4; ++i) length |= static_cast<std::size_t>(static_cast<unsigned char>(bytes[8 + i])) << (8 * i);
  // The new head may differ in length; the records after it move along unchanged.
  bytes.replace(0, 16 + length, EncodeJournalHead(head));
  std::ofstream(journal, std::ios::binary | std::ios::trunc) << bytes;
}
