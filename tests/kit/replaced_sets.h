#pragma once
// A set of files replaced together, as an export writes a design and the
// files beside it: each file holds its version's word and its own name, so
// that a test tells from the folder which version every name holds.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/replacement/journal_records.h"

// Writes the set's version into the folder through one CommitAll; true
// when the commit went through.
bool WriteReplacedSet(const std::filesystem::path& folder, const std::string& version,
                      const std::vector<std::string>& names);

// The version the whole set holds: "old", "new", "none" (no file at any
// name), "other" (a file of neither version), or "mixed".
std::string ReplacedSetVersion(const std::filesystem::path& folder, const std::vector<std::string>& names);

// The sets under way or waiting in every journal of the data folder.
std::size_t OpenJournalSetsIn(const std::filesystem::path& data_folder);

// The set's new version written over its old one (over none without old
// files) by another instance, which ends as killed after `renames` renames
// of its commit; false when the old version could not be written.
bool KillDuringSetCommit(const std::filesystem::path& folder, int renames, bool had_old_files,
                         const std::vector<std::string>& names);

// The crash points a whole commit of a set's new version over its old one
// passes (over none where no old names are given), counted in a rehearsal
// in a folder of its own.
std::int64_t CrashPointsOfAWholeSet(const std::vector<std::string>& old_names,
                                    const std::vector<std::string>& new_names);

// The hidden files of ours in the folder, by path, sorted.
std::vector<std::string> HiddenFilesIn(const std::filesystem::path& folder);

// The journal's head as another writer's (another machine, host, boot or
// user): its first record written anew, the rest as it was.
void ChangeJournalHead(const std::filesystem::path& journal, const std::function<void(JournalHead&)>& change);
