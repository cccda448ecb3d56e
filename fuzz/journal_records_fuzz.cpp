// Feeds arbitrary bytes to the reader of the replacement journal, which a
// start reads from whatever lies at a journal's name.
#include "base/replacement/journal_records.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadJournalContent(FuzzBytes(data, size));
  return 0;
}
