/*
 * Plays the part of the format readers by script: a test sets the answers, runs the loader over
 * the fake table, then compares the recorded calls. The reader fakes share one FakeReaders object
 * and use the pattern's title to reveal a skipped reset. The window and archive recorders keep
 * their own call lists and also note global state at the moment of a call.
 */
#include "loader_fakes.h"

#include "formats/format_families.h"
#include "model/main_state.h"

namespace loader_test {

// One object serves the whole process, because the table's plain function pointers cannot carry
// state of their own. Answers and calls stay until a test clears them.
FakeReaders& Fakes() {
  static FakeReaders fakes;
  return fakes;
}

namespace {

// Records the call, marks the model so that the next reader sees whether it
// was reset, and answers as set.
template <int Id>
bool Fake(PatternModel& pattern) {
  FakeReaders& fakes = Fakes();
  fakes.calls.push_back(std::to_string(Id) + (pattern.PatternTitle.empty() ? "" : " dirty"));
  // The title is set even when the answer is false. If reader 1 declines and the model is not
  // reset, reader 2 logs "2 dirty" instead of "2".
  pattern.PatternTitle = "read by " + std::to_string(Id);
  return fakes.answers[Id];
}

// Fills the member list only when the container is accepted. Clearing it first keeps a second
// opening from doubling the entries; the default count of 3 gives "member 1" to "member 3".
template <int Id>
bool FakeContainer(PatternModel& pattern) {
  if (!Fake<Id>(pattern)) return false;
  FakeReaders& fakes = Fakes();
  pattern.FileVersionReal = fakes.container_version;
  pattern.LibraryMembers.Clear();
  for (int i = 1; i <= fakes.container_members; ++i) pattern.LibraryMembers.Add({"member " + std::to_string(i), 1, 1});
  pattern.LibraryMemberCount = static_cast<std::int16_t>(fakes.container_members);
  return true;
}

// The index is noted before the answer is given, so a member read that fails is recorded too.
template <int Id>
bool FakeMember(PatternModel& pattern) {
  Fakes().member_indexes.push_back(pattern.LibraryMemberIndex);
  return Fake<Id>(pattern);
}

// Sets a family other than the one in its table row, so a test can tell which of the two the
// loader keeps.
bool FakeUxs(PatternModel& pattern) {
  if (!Fake<kUxs>(pattern)) return false;
  pattern.LoadedFormatFamily = 8;  // the family of the file it was made from
  return true;
}

namespace f = family;

// Rows with the same extension are the candidates for it in table order, and each probe stands
// before its reader. PLB and BDR share one member fake, so the log tells their containers apart
// (10 and 14) but not their members (both 11).
const ExtensionReader kFakeTable[] = {
    {.Extension = "UXS", .Read = FakeUxs, .Family = f::kStoredInFile},
    {.Extension = "PAT", .Read = Fake<kPCStitchPat>, .Family = f::kPCStitch},
    {.Extension = "PAT", .Read = Fake<kPatternMakerPat>, .Family = f::kPatternMakerPat},
    {.Extension = "PAT", .Read = Fake<kQuiltPat>, .Family = f::kQuilting},
    {.Extension = "TXT", .Read = Fake<kQuiltTxt>, .Family = f::kQuilting},
    {.Extension = "TXT", .Read = Fake<kTextPage>, .Family = f::kTextPage, .Searched = false},
    {.Extension = "XSM", .Read = Fake<kXsmProbe>, .IsProbe = true, .Family = f::kXSProXsmPackage, .Searched = false},
    {.Extension = "XSM", .Read = Fake<kXsmRead>, .Family = f::kXSProXsm},
    {.Extension = "XSP", .Read = Fake<kXspProbe>, .IsProbe = true, .Family = f::kXSProXspPackage, .Searched = false},
    {.Extension = "XSP", .Read = Fake<kXspRead>, .Family = f::kXSProXsp},
    {.Extension = "PLB", .Read = FakeContainer<kLibrary>, .ReadMember = FakeMember<kLibraryMember>,
     .Family = f::kPCStitchLibrary},
    {.Extension = "BDR", .Read = FakeContainer<kBorder>, .ReadMember = FakeMember<kLibraryMember>,
     .Family = f::kPCStitchBorder},
    {.Extension = "MLX", .Read = FakeContainer<kVelmorinLibrary>, .ReadMember = FakeMember<kVelmorinMember>,
     .Family = f::kVelmorinLibrary},
};

}  // namespace

std::span<const ExtensionReader> FakeTable() { return kFakeTable; }

// Keeps the family as it is during the call, which shows whether the label was cleared before or
// after the loader changed it.
void RecordingWindow::ClearPreviewLabel() {
  calls.push_back("ClearPreviewLabel");
  family_when_preview_label_cleared = Pattern().LoadedFormatFamily;
}

// The kind is stored as the variant of whichever model is passed, but the member count reaches
// MainState only for the main pattern, so checking a scratch model leaves the count alone.
bool RecordingArchives::CheckArchiveSignature(PatternModel& pattern, int kind, int mode) {
  calls.push_back("CheckArchiveSignature " + std::to_string(kind) + " " + std::to_string(mode));
  pattern.LoadedFormatVariant = static_cast<std::int16_t>(kind);
  if (&pattern == &Pattern()) MainState().ArchiveMemberCount = static_cast<std::int16_t>(members);
  return true;
}

}  // namespace loader_test
