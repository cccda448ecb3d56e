#pragma once
// A set's journal record as the first layout wrote it, byte by byte: its
// proofs without checksums and the set without flags, as the journal of an
// instance of an earlier version holds it.
#include <string>

#include "base/replacement/journal_records.h"

std::string FirstLayoutSetRecord(const JournalSet& set);
