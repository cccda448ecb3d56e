/*
 * Checks how PatternFile turns a path or a string of bytes into a reader over a whole file, one
 * library member or a prefix, and how ReadPatternBytes and ReadPatternFile turn a thrown failure
 * into false. The input arrives through shared state: the path from MainState(), the read modes
 * from there or from the model, and the member from the model's library fields. These have to be
 * set before a PatternFile is built, because its constructor settles the range and throws when
 * there is none. The last tests cover member lengths and display names, which need no file.
 */
#include "formats/pattern_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/binary_fields.h"
#include "base/file_bytes.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "services/busy_port.h"
#include "services/language_texts.h"
#include "services/status_line.h"
#include "services/status_line_port.h"

namespace {

// Keeps the cursor calls as an ordered list of on and off, so a test can tell a matched pair from
// a cursor left on, and can also see that no call came at all.
class RecordingBusy : public BusyPort {
 public:
  void ShowBusyCursor(bool on) override { cursor.push_back(on); }
  void WaitSeconds(float) override { ++event_passes; }
  void SetRedraw(ControlHandle, bool) override {}
  std::vector<bool> cursor;
  int event_passes = 0;
};

// Reads back the last text set, or an empty string before the first one, and keeps the whole
// history so that a test can count the updates.
class RecordingLabel : public StatusLinePort {
 public:
  void SetStatusText(const std::string& text) override { texts.push_back(text); }
  std::string ShownStatusText() override { return texts.empty() ? std::string() : texts.back(); }
  std::vector<std::string> texts;
};

// A clock moved by hand, given to PatternFile in place of the real one, so the progress test can
// cross the half-second limit without waiting.
ProgressClock::TimePoint fake_now;
ProgressClock::TimePoint FakeNow() { return fake_now; }
void Advance(int ms) { fake_now += std::chrono::milliseconds(ms); }

// Byte k, counted from 1, holds k % 251, so neighbouring bytes differ and a read that is off by
// one shows up. Byte 250 is 250, byte 251 is 0 and byte 252 is 1 again.
std::string Numbered(int n) {
  std::string bytes;
  for (int i = 1; i <= n; ++i) bytes += static_cast<char>(i % 251);
  return bytes;
}

// The model and the temporary folder are new for each test because googletest builds a new fixture
// every time. MainState() and the ports outlive the fixture, so SetUp and TearDown reset them by
// hand.
class PatternFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainState() = MainWindowState{};
    SetBusyPort(&busy_);
  }
  void TearDown() override {
    SetBusyPort(nullptr);
    // A label installed by a test is a local of the test body and is already destroyed here, so
    // the port must not go on pointing at it.
    SetStatusLinePort(nullptr);
    MainState() = MainWindowState{};
  }
  // Starts are byte positions counted from 1. The member count is a field separate from the list,
  // so it is brought back in step after each addition.
  void AddMember(const std::string& name, int start, int length) {
    model_.LibraryMembers.Add({name, start, length});
    model_.LibraryMemberCount = static_cast<std::int16_t>(model_.LibraryMembers.Count());
  }
  RecordingBusy busy_;
  PatternModel model_;
  TempFolder temp_;
};

// With no member chosen the recorded start is 0, while the reader itself counts from 1. After ten
// bytes the reader is used up, and one more read has to throw.
TEST_F(PatternFileTest, WholeFileStartsAtTheFirstByteAndEndsAtTheLast) {
  const std::string bytes = Numbered(10);
  MainState().CurrentPatternPath = ByteBuilder().Bytes(bytes).WriteTo(temp_.File("a.pat"));
  PatternFile file(model_);
  EXPECT_EQ(model_.LibraryMemberStart, 0);
  EXPECT_EQ(model_.LibraryMemberLength, 10);
  EXPECT_EQ(file.Reader().Position(), 1);
  EXPECT_EQ(file.Reader().Bytes(10), bytes);
  EXPECT_THROW(file.Reader().U8(), FieldError);  // past the end at once
}

// The index is one more than the member's number, so 3 picks Rose. She covers bytes 1001 to 1500:
// one byte, a skip of 498 and one more byte make 500. The next read must fail even though the file
// goes on to byte 2000.
TEST_F(PatternFileTest, MemberIsReadFromItsStartAndEndsWithIt) {
  const std::string bytes = Numbered(2000);
  AddMember("Lily", 1, 1000);
  AddMember("Rose", 1001, 500);
  model_.LibraryMemberIndex = 3;  // member 2
  PatternFile file(model_, bytes);
  EXPECT_EQ(model_.LibraryMemberName, "Rose");
  EXPECT_EQ(model_.LibraryMemberStart, 1001);
  EXPECT_EQ(model_.LibraryMemberLength, 500);
  EXPECT_EQ(file.Reader().Position(), 1001);
  // Position 1001 is index 1000 of the string and holds 1001 % 251 = 248.
  EXPECT_EQ(file.Reader().U8(), static_cast<std::uint8_t>(bytes[1000]));
  file.Reader().Skip(498);
  EXPECT_EQ(file.Reader().U8(), static_cast<std::uint8_t>(bytes[1499]));  // its last byte
  EXPECT_THROW(file.Reader().U8(), FieldError);
  EXPECT_EQ(file.FileLength(), 2000);
}

// The two failures differ in type. Index 2 names a listed member that starts at byte 50 of a
// 20-byte file, which is a FieldError; index 9 points past the one-entry list and gives
// std::out_of_range.
TEST_F(PatternFileTest, MemberOutsideTheFileFails) {
  AddMember("Far", 50, 10);
  model_.LibraryMemberIndex = 2;
  EXPECT_THROW(PatternFile(model_, Numbered(20)), FieldError);
  model_.LibraryMemberIndex = 9;  // no such member
  EXPECT_THROW(PatternFile(model_, Numbered(20)), std::out_of_range);
}

TEST_F(PatternFileTest, EmptyOrMissingFileFailsWithoutTheBusyCursor) {
  MainState().CurrentPatternPath = ByteBuilder().WriteTo(temp_.File("empty.pat"));
  // The braces are needed: as a statement, PatternFile(model_) would declare a new variable named
  // model_ instead of passing the fixture's model.
  EXPECT_THROW(PatternFile{model_}, FieldError);
  MainState().CurrentPatternPath = temp_.File("missing.pat");
  EXPECT_THROW(PatternFile{model_}, FieldError);
  EXPECT_TRUE(busy_.cursor.empty());
}

// The content function's answer is passed on, and an exception from it becomes false. Three calls
// get as far as running it, and each turns the cursor on and off again, even after a throw. The
// empty string and the missing path fail earlier and add no cursor call.
TEST_F(PatternFileTest, ReaderContractClosesOnEveryPath) {
  const std::string bytes = Numbered(4);
  auto ok = [](PatternModel&, PatternFile& f) { return f.Reader().U8() == 1; };
  // Bytes 1 to 4 give a nonzero I32 in either byte order, so the && goes on to the U8 that runs
  // past the end.
  auto past_end = [](PatternModel&, PatternFile& f) { return f.Reader().I32() != 0 && f.Reader().U8() != 0; };
  auto bad_index = [](PatternModel& p, PatternFile&) { return p.BackStitches.at(5).X1 == 0; };
  EXPECT_TRUE(ReadPatternBytes(model_, bytes, ok));
  EXPECT_FALSE(ReadPatternBytes(model_, bytes, past_end));
  EXPECT_FALSE(ReadPatternBytes(model_, bytes, bad_index));
  EXPECT_FALSE(ReadPatternBytes(model_, "", ok));
  MainState().CurrentPatternPath = temp_.File("missing.pat");
  EXPECT_FALSE(ReadPatternFile(model_, ok));
  EXPECT_EQ(busy_.cursor, (std::vector<bool>{true, false, true, false, true, false}));
}

// A sparse file far larger than any pattern, below and past 32 bits of
// length: probes read only their prefix of it, and a whole read refuses it
// before reading or allocating anything.
TEST_F(PatternFileTest, HugeFileIsProbedByItsPrefixAndNeverReadWhole) {
  const std::string path = ByteBuilder().Bytes(Numbered(8)).WriteTo(temp_.File("huge.pat"));
  MainState().CurrentPatternPath = path;
  auto first_bytes = [](PatternModel&, PatternFile& f) { return f.Reader().U8() == 1; };
  struct Probe {
    bool scan_only;
    bool size_only;
  };
  // The sizes sit just below 2^31, exactly on it (one more than a signed 32-bit value can hold)
  // and at 5 * 2^30, which is past 2^32. The typed operands keep the shifts out of int, where they
  // would overflow.
  for (const std::uintmax_t size : {std::uintmax_t{2'000'000'000}, std::uintmax_t{1} << 31, std::uintmax_t{5} << 30}) {
    SCOPED_TRACE(size);
    std::filesystem::resize_file(path, size);
    for (const Probe probe : {Probe{true, false}, Probe{false, true}}) {
      PatternModel model;
      model.ScanOnlyRead = probe.scan_only;
      model.SizeOnlyRead = probe.size_only;
      model.SizeOnlyPrefix = 4096;
      // The counter is a running total, so each check compares it with a reading taken just
      // before. A probe must add exactly its prefix, 4096 bytes, whatever the file's size.
      const std::int64_t before = FileBytesReadSoFar();
      EXPECT_TRUE(ReadPatternFile(model, first_bytes));
      EXPECT_EQ(FileBytesReadSoFar() - before, 4096);
      EXPECT_GT(model.LibraryMemberLength, 0);  // saturated past 32 bits, never negative
    }
    // The fixture's model has no probe mode set, so both attempts below ask for the whole file.
    // Neither may move the counter.
    const std::int64_t before = FileBytesReadSoFar();
    try {
      PatternFile file(model_);
      ADD_FAILURE() << "a file beyond the cap was opened whole";
    } catch (const FieldError& error) {
      EXPECT_NE(std::string(error.what()).find("larger than"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(ReadPatternFile(model_, first_bytes));
    EXPECT_EQ(FileBytesReadSoFar(), before);
  }
}

// What a read of a file's first bytes settles: a recognition within them, and
// a refusal that depended on nothing about where they end; anything else,
// and every failure thrown, leaves it to a read of more of the file.
TEST_F(PatternFileTest, APrefixSettlesWhatDoesNotDependOnItsEnd) {
  // The text must exceed both the 4096-byte prefix and the 10000 of the length case. Remaining() >
  // 10000 is then true for the whole file but false for the prefix, which is why that refusal
  // cannot be final.
  std::string text;
  for (int i = 0; text.size() < 20000; ++i) text += "line " + std::to_string(i) + "\r\n";
  MainState().CurrentPatternPath = ByteBuilder().Bytes(text).WriteTo(temp_.File("lines.txt"));
  struct Case {
    const char* name;
    PatternReadContent content;
    bool result;
    bool ran_out;
  };
  // Looking at the first byte, the first line or the first 100 bytes stays clear of the prefix's
  // end, so those answers stand. Remaining() and Rest() depend on the end and count as run out,
  // even where, as with Rest(), the full file would give the same answer.
  const Case cases[] = {
      {"head recognised", [](PatternModel&, PatternFile& f) { return f.Reader().U8() == 'l'; }, true, false},
      {"head refused", [](PatternModel&, PatternFile& f) { return f.Reader().U8() == 'x'; }, false, false},
      {"line refused", [](PatternModel&, PatternFile& f) { return ReadTextLine(f.Reader()) == "x"; }, false, false},
      {"peek refused", [](PatternModel&, PatternFile& f) { return f.Reader().Peek(100).starts_with("x"); }, false,
       false},
      {"length refused", [](PatternModel&, PatternFile& f) { return f.Reader().Remaining() > 10000; }, false, true},
      {"rest refused", [](PatternModel&, PatternFile& f) { return f.Reader().Rest().starts_with("x"); }, false, true},
      {"refused at the end",
       [](PatternModel&, PatternFile& f) {
         while (!f.Reader().AtEnd()) ReadTextLine(f.Reader());
         // This refusal comes after the loop has met the end of the prefix, so more of the file
         // might have changed it.
         return false;
       },
       false, true},
      {"refused by a throw", [](PatternModel&, PatternFile&) -> bool { throw FieldError("bad field"); }, false, true},
      {"past the end", [](PatternModel&, PatternFile& f) { return f.Reader().Bytes(5000).size() == 5000; }, false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PatternModel model;
    model.SizeOnlyRead = true;
    model.SizeOnlyPrefix = 4096;
    EXPECT_EQ(ReadPatternFile(model, c.content), c.result);
    EXPECT_EQ(model.SizeOnlyPrefixRanOut, c.ran_out);
  }
}

// The prefix a search read once serves every reader that tries the file.
TEST_F(PatternFileTest, APrefixReadBeforeIsUsedForItsFile) {
  const std::string path = ByteBuilder().Bytes(Numbered(8000)).WriteTo(temp_.File("numbered.pat"));
  // The model is given a pointer to this prefix, so it has to outlive the reads below. Its Path
  // decides which file it may stand in for.
  FilePrefix prefix;
  prefix.Path = path;
  prefix.Limit = 4096;
  ASSERT_TRUE(ReadFilePrefix(path, 4096, prefix.Bytes, prefix.FileLength));
  PatternModel model;
  model.SizeOnlyRead = true;
  model.SizeOnlyPrefix = 4096;
  model.SizeOnlyPrefixRead = &prefix;
  MainState().CurrentPatternPath = path;
  // Taken after ReadFilePrefix, so that read is not counted. The content function also wants a
  // length of 8000, which has to come from the prefix's FileLength because just 4096 bytes are
  // held.
  const std::int64_t before = FileBytesReadSoFar();
  auto first_bytes = [](PatternModel&, PatternFile& f) { return f.Reader().U8() == 1 && f.FileLength() == 8000; };
  EXPECT_TRUE(ReadPatternFile(model, first_bytes));
  EXPECT_EQ(FileBytesReadSoFar(), before);
  MainState().CurrentPatternPath = ByteBuilder().Bytes(Numbered(8000)).WriteTo(temp_.File("other.pat"));
  EXPECT_TRUE(ReadPatternFile(model, first_bytes));  // another file is read itself
  EXPECT_EQ(FileBytesReadSoFar() - before, 4096);
}

// Here the mode is set in MainState() rather than in the model, and the built file must still
// report it.
TEST_F(PatternFileTest, ProbingLeavesTheCursorAloneAndCarriesTheModes) {
  MainState().SizeOnlyMode = true;
  PatternFile file(model_, Numbered(3));
  EXPECT_TRUE(file.SizeOnly());
  EXPECT_FALSE(file.ScanOnly());
  EXPECT_TRUE(busy_.cursor.empty());
}

TEST_F(PatternFileTest, ProgressShowsTheMemberPercentageAtMostTwiceASecond) {
  Languages().LanguageTexts =
      ParseLanguageFile(ReadWholeFile(SourceFolder() / "resources" / "Languages" / "English.lng"));
  RecordingLabel label;
  SetStatusLinePort(&label);
  AddMember("Rose", 1000, 500);
  model_.LibraryMemberIndex = 2;
  PatternFile file(model_, Numbered(2000), FakeNow);
  // Position 1249 is 249 bytes past the member's start, and 249 of 500 is 49.8 percent. The label
  // is expected to say 49, so the fraction is dropped.
  file.Reader().Seek(1249);
  // One round makes enough calls for the clock to be consulted, so whether a text appears depends
  // on the time that has passed and not on the number of calls.
  auto calls = [&file] {
    for (int i = 0; i < PatternFile::kCallsPerClockLook; ++i) file.UpdateReadProgress();
  };
  Advance(300);
  calls();
  EXPECT_TRUE(label.texts.empty());
  Advance(200);
  calls();
  ASSERT_EQ(label.texts.size(), 1u);
  EXPECT_EQ(label.texts[0], "Reading... 49%");
  calls();  // the clock was restarted
  file.ShowStatusThrottled(status::kCleaningUp, "12");  // so is this read's throttled status
  EXPECT_EQ(label.texts.size(), 1u);
  // After another 500 ms the throttled status may show, and it restarts the shared clock. The
  // round of progress calls that follows therefore adds no third text.
  Advance(500);
  file.ShowStatusThrottled(status::kCleaningUp, "12");
  EXPECT_EQ(label.texts.back(), "Cleaning up... 12%");
  calls();
  EXPECT_EQ(label.texts.size(), 2u);
  Languages() = LanguageTextState{};
}

// A member ends where the next one starts, so 400 - 100 = 300. The last one includes the file's
// final byte: 1000 - 900 + 1 = 101. A start one past the end gives 0, not a negative length.
TEST(MemberLengths, LastMemberRunsToTheLastByte) {
  PatternModel model;
  for (int start : {100, 400, 900}) model.LibraryMembers.Add({"m", start, 0});
  model.LibraryMemberCount = 3;
  ComputeMemberLengths(model, 1000);
  EXPECT_EQ(model.LibraryMembers[1].Length, 300);
  EXPECT_EQ(model.LibraryMembers[2].Length, 500);
  EXPECT_EQ(model.LibraryMembers[3].Length, 101);  // bytes 900..1000
  EXPECT_EQ(LengthToEnd(1000, 1), 1000);
  EXPECT_EQ(LengthToEnd(1000, 1001), 0);
}

struct DisplayNameCase {
  const char* path;
  const char* member;
  int family;
  int flags;
  const char* expected;
};

class DisplayNameTest : public ::testing::TestWithParam<DisplayNameCase> {};

// This suite does not use the PatternFileTest fixture, so it resets MainState() itself after
// setting the path.
TEST_P(DisplayNameTest, NamesTheFileOrMember) {
  const DisplayNameCase& c = GetParam();
  MainState().CurrentPatternPath = c.path;
  PatternModel model;
  model.LibraryMemberName = c.member;
  model.LoadedFormatFamily = static_cast<std::int16_t>(c.family);
  EXPECT_EQ(GetPatternDisplayName(model, c.flags), c.expected);
  MainState() = MainWindowState{};
}

// Without flags the member name stands alone, and kDisplayNameWithFile puts the file name and a
// colon before it. Family 7 shows the file name even though a member name is set. With no member
// name the file name is used, and kDisplayNameNoExtension cuts its extension.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayNameTest,
    ::testing::Values(DisplayNameCase{"/p/lib.plb", "Rose", 1, kDisplayNameWithFile, "lib.plb:Rose"},
                      DisplayNameCase{"/p/lib.plb", "Rose", 1, 0, "Rose"},
                      DisplayNameCase{"/p/name.cxs", "Star", 7, kDisplayNameWithFile, "name.cxs"},
                      DisplayNameCase{"/a/Rose.pat", "", 0, 0, "Rose.pat"},
                      DisplayNameCase{"/a/Rose.pat", "", 0, kDisplayNameNoExtension, "Rose"},
                      DisplayNameCase{"/a/Rose.pat", "", 0, kDisplayNameWithFile, "Rose.pat"}));

}  // namespace
