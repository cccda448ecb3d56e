// Feeds arbitrary bytes to the Velmorin library reader, then reads the first
// members it lists with the motif reader, as the member list does.
#include <algorithm>

#include "formats/velmorin/velmorin_motif_readers.h"
#include "fuzz_reader.h"

namespace {
constexpr int kMembersRead = 8;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzReader(data, size, ReadVelmorinLibraryContent);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  PatternModel library;
  if (!ReadPatternBytes(library, bytes, ReadVelmorinLibraryContent)) return 0;
  for (int i = 1; i <= std::min(library.LibraryMembers.Count(), kMembersRead); ++i) {
    PatternModel member;
    member.LibraryMembers = library.LibraryMembers;
    member.LibraryMemberIndex = static_cast<std::int16_t>(i + 1);
    ReadPatternBytes(member, bytes, ReadVelmorinMotifContent);
  }
  return 0;
}
