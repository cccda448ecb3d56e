// The journal's records read back as written, each on its own: damage in
// one leaves the others readable, a record cut short at the end (what a
// stop of the system leaves of an append) is no damage, and no byte string
// makes the reader read or allocate past what it was given.
#include "base/replacement/journal_records.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "kit/first_layout_journal.h"

namespace {

JournalHead Head() { return {{"host", "boot", 1234, 5678, ""}, 1000}; }

FileProof Proof(std::uint64_t inode) { return {{77, false}, inode, 10, 1700000000, 123456789, std::nullopt}; }

JournalSet Set(std::uint64_t id) {
  JournalSet set;
  set.Id = id;
  set.Files.push_back({"/d/a.exp", "/d/.tolvarenne-abcdef.tmp", "/d/.tolvarenne-abcdef.old", Proof(id), Proof(id + 100)});
  set.Files.push_back({"/d/a.edr", "/d/.tolvarenne-ghijkl.tmp", "", Proof(id + 1), std::nullopt});
  set.Files[0].New.Checksum = 0xC0FFEE00 + static_cast<std::uint32_t>(id);
  set.Files[1].New.Checksum = 0;
  return set;
}

JournalTemporary Temporary(std::uint64_t inode) { return {"/d/.tolvarenne-x" + std::to_string(inode % 10) + "yz12.tmp", {77, true}, inode, 1000}; }

TEST(JournalRecords, ReadBackAsWritten) {
  const std::string bytes = EncodeJournalHead(Head()) + EncodeJournalTemporary(Temporary(5)) +
                            EncodeJournalSetBegins(Set(1)) + EncodeJournalSetBegins(Set(2)) + EncodeJournalSetEnds(1);
  const JournalContent content = ReadJournalContent(bytes);
  ASSERT_TRUE(content.Head);
  EXPECT_EQ(content.Head->Writer, Head().Writer);
  EXPECT_EQ(content.Head->User, 1000u);
  ASSERT_EQ(content.Temporaries.size(), 1u);
  EXPECT_EQ(content.Temporaries[0].Path, Temporary(5).Path);
  EXPECT_TRUE(content.Temporaries[0].FileSystem.FromDevice);
  ASSERT_EQ(content.OpenSets.size(), 1u);
  const JournalSet& open = content.OpenSets[0];
  EXPECT_EQ(open.Id, 2u);
  ASSERT_EQ(open.Files.size(), 2u);
  EXPECT_EQ(open.Files[0].Kept, "/d/.tolvarenne-abcdef.old");
  EXPECT_EQ(open.Files[0].New, Set(2).Files[0].New);
  EXPECT_EQ(open.Files[0].New.Checksum, 0xC0FFEE02u);
  EXPECT_EQ(open.Files[1].New.Checksum, 0u);
  EXPECT_EQ(open.Files[0].Old, Proof(102));
  EXPECT_FALSE(open.Files[0].Old->Checksum);
  EXPECT_FALSE(open.Files[1].Old);
  EXPECT_FALSE(open.AwayNamed);
  EXPECT_FALSE(content.Damaged);
}

// A copy made at a name the user sees reads back as one entry, named first
// and then made with its inode, beside the set it belongs to.
TEST(JournalRecords, ACopyNamedThenMadeReadsBackAsOneEntry) {
  const JournalCopy named{"/d/.tolvarenne-abcdef.tmp", "/d/a.exp", {77, false}, 0, 1000, false};
  JournalCopy made = named;
  made.Inode = 4242;
  made.Made = true;
  const JournalCopy other{"/d/.tolvarenne-abcdef.old", "/d/a.exp", {77, false}, 0, 1000, false};
  const std::string bytes = EncodeJournalHead(Head()) + EncodeJournalSetBegins(Set(1)) + EncodeJournalCopy(named) +
                            EncodeJournalCopy(made) + EncodeJournalCopy(other);
  const JournalContent content = ReadJournalContent(bytes);
  EXPECT_FALSE(content.Damaged);
  ASSERT_EQ(content.OpenSets.size(), 1u);
  ASSERT_EQ(content.Copies.size(), 2u);
  EXPECT_EQ(content.Copies[0].Source, made.Source);
  EXPECT_EQ(content.Copies[0].Target, made.Target);
  EXPECT_EQ(content.Copies[0].Inode, 4242u);
  EXPECT_TRUE(content.Copies[0].Made);
  EXPECT_EQ(content.Copies[0].FileSystem, made.FileSystem);
  EXPECT_EQ(content.Copies[0].Owner, 1000u);
  EXPECT_EQ(content.Copies[1].Source, other.Source);
  EXPECT_FALSE(content.Copies[1].Made);
  EXPECT_FALSE(content.Copies[0].OfUsersFile || content.Copies[1].OfUsersFile);
}

// The file rename command's copy of a file of the user's reads back as
// such, named and then made; a set's copy of the same names stays apart.
TEST(JournalRecords, ARenamesCopyReadsBackAsTheRenames) {
  JournalCopy named{"/d/rose.dst", "/d/tulip.dst", {77, false}, 0, 1000, false, true};
  JournalCopy made = named;
  made.Inode = 4242;
  made.Made = true;
  JournalCopy sets = made;
  sets.OfUsersFile = false;
  const std::string bytes =
      EncodeJournalHead(Head()) + EncodeJournalCopy(named) + EncodeJournalCopy(made) + EncodeJournalCopy(sets);
  const JournalContent content = ReadJournalContent(bytes);
  EXPECT_FALSE(content.Damaged);
  ASSERT_EQ(content.Copies.size(), 2u);
  EXPECT_TRUE(content.Copies[0].OfUsersFile);
  EXPECT_TRUE(content.Copies[0].Made);
  EXPECT_EQ(content.Copies[0].Inode, 4242u);
  EXPECT_FALSE(content.Copies[1].OfUsersFile);
}

// The proof of a temporary's file as written joins the temporary noted
// before it; one naming no temporary noted proves nothing and is no damage.
TEST(JournalRecords, AWrittenProofJoinsItsTemporary) {
  const JournalTemporary temporary{"/d/.tolvarenne-abcdef.tmp", {77, false}, 4242, 1000, true};
  FileProof written;
  written.FileSystem = temporary.FileSystem;
  written.Inode = 4242;
  written.Size = 12;
  written.ModifiedSeconds = 1700000000;
  written.ModifiedNanoseconds = 5;
  written.Checksum = 0xCAFE;
  const std::string bytes = EncodeJournalHead(Head()) + EncodeJournalWritten("/d/.tolvarenne-zzzzzz.tmp", written) +
                            EncodeJournalTemporary(temporary) + EncodeJournalWritten(temporary.Path, written);
  const JournalContent content = ReadJournalContent(bytes);
  EXPECT_FALSE(content.Damaged);
  ASSERT_EQ(content.Temporaries.size(), 1u);
  ASSERT_TRUE(content.Temporaries[0].Written.has_value());
  EXPECT_EQ(*content.Temporaries[0].Written, written);
}

// A set whose folder was named as gone keeps that through the journal it
// is carried into.
TEST(JournalRecords, ASetNamedAsAwayReadsBackSo) {
  JournalSet set = Set(7);
  set.AwayNamed = true;
  const JournalContent content = ReadJournalContent(EncodeJournalHead(Head()) + EncodeJournalSetBegins(set));
  ASSERT_EQ(content.OpenSets.size(), 1u);
  EXPECT_TRUE(content.OpenSets[0].AwayNamed);
  EXPECT_FALSE(content.Damaged);
}

// The journal of an instance of the earlier version: its sets' records in
// the first layout are read, their proofs without checksums, beside
// records of the present one.
TEST(JournalRecords, ASetRecordOfTheFirstLayoutIsReadWithoutChecksums) {
  const std::string bytes =
      EncodeJournalHead(Head()) + FirstLayoutSetRecord(Set(1)) + EncodeJournalSetBegins(Set(2)) + EncodeJournalSetEnds(2);
  const JournalContent content = ReadJournalContent(bytes);
  EXPECT_FALSE(content.Damaged);
  ASSERT_EQ(content.OpenSets.size(), 1u);
  const JournalSet& first = content.OpenSets[0];
  EXPECT_EQ(first.Id, 1u);
  ASSERT_EQ(first.Files.size(), 2u);
  EXPECT_EQ(first.Files[0].Kept, "/d/.tolvarenne-abcdef.old");
  EXPECT_EQ(first.Files[0].New, Proof(1));
  EXPECT_EQ(first.Files[1].New, Proof(2));
  EXPECT_EQ(first.Files[0].Old, Proof(101));
  EXPECT_FALSE(first.AwayNamed);
}

// A head names its machine by its machine id; a head without one (an
// earlier version's, or of a system that has none) is read as written,
// byte for byte as the earlier version wrote it. What a start named is
// read back in order.
TEST(JournalRecords, AHeadWithOrWithoutItsMachineAndNamedThingsReadBack) {
  JournalHead with_machine = Head();
  with_machine.Writer.Machine = "0123456789abcdef0123456789abcdef";
  const std::string earlier = EncodeJournalHead(Head());
  // Magic, kind, length and checksum; then host, boot id, process, start
  // ticks and user, and nothing after.
  EXPECT_EQ(earlier.size(), 16u + (4 + 4) + (4 + 4) + 8 + 8 + 4);
  const JournalNamed journal{"/data/Tolvarenne-Wrk5h0.jnl", 420, 1700000000, 5};
  const JournalNamed pipe{"/data/Tolvarenne-P1pe00.jnl", 0, 1700000001, 0};
  for (const JournalHead& head : {Head(), with_machine}) {
    SCOPED_TRACE(head.Writer.Machine);
    const JournalContent content =
        ReadJournalContent(EncodeJournalHead(head) + EncodeJournalNamed(journal) + EncodeJournalNamed(pipe));
    ASSERT_TRUE(content.Head);
    EXPECT_EQ(content.Head->Writer, head.Writer);
    EXPECT_EQ(content.Head->User, head.User);
    EXPECT_EQ(content.Named, (std::vector<JournalNamed>{journal, pipe}));
    EXPECT_FALSE(content.Damaged);
  }
}

// Damage in one place: every record that is whole is still read, and the
// damage is seen.
TEST(JournalRecords, DamageInOneRecordLeavesTheOthersReadable) {
  const std::string head = EncodeJournalHead(Head());
  const std::string first = EncodeJournalSetBegins(Set(1));
  const std::string second = EncodeJournalSetBegins(Set(2));
  const std::string whole = head + first + second;
  struct Case {
    const char* what;
    std::string bytes;
    bool head_read;
    std::vector<std::uint64_t> sets;
  };
  std::string flipped_head = whole;
  flipped_head[0] = 'x';
  std::string flipped_payload = whole;
  flipped_payload[head.size() + 30] ^= 0x40;
  std::string wrong_length = whole;
  wrong_length[head.size() + 8] = '\x7F';
  std::string huge_length = whole;
  huge_length[head.size() + 11] = '\x7F';
  const Case cases[] = {
      {"garbage before everything", std::string(100, 'g') + whole, true, {1, 2}},
      {"the head's magic overwritten", flipped_head, false, {1, 2}},
      {"a byte of the first set's payload", flipped_payload, true, {2}},
      {"the first set's length changed", wrong_length, true, {2}},
      {"the first set's length beyond any record", huge_length, true, {2}},
      {"garbage between the sets", head + first + "\n\n garbage \n\n" + second, true, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const JournalContent content = ReadJournalContent(c.bytes);
    EXPECT_EQ(content.Head.has_value(), c.head_read);
    std::vector<std::uint64_t> sets;
    for (const JournalSet& set : content.OpenSets) sets.push_back(set.Id);
    EXPECT_EQ(sets, c.sets);
    EXPECT_TRUE(content.Damaged);
  }
}

// What an append cut off by a stop of the system leaves: the last record
// in part, or zeros where its blocks were not written yet.
TEST(JournalRecords, ARecordCutShortAtTheEndIsNoDamage) {
  const std::string whole = EncodeJournalHead(Head()) + EncodeJournalSetBegins(Set(1));
  const std::string last = EncodeJournalSetEnds(1);
  for (std::size_t cut = 1; cut < last.size(); ++cut) {
    SCOPED_TRACE(cut);
    const JournalContent content = ReadJournalContent(whole + last.substr(0, cut));
    EXPECT_FALSE(content.Damaged);
    EXPECT_EQ(content.OpenSets.size(), 1u);
  }
  const JournalContent zeros = ReadJournalContent(whole + std::string(4096, '\0'));
  EXPECT_FALSE(zeros.Damaged);
  EXPECT_EQ(zeros.OpenSets.size(), 1u);
}

// A set's record that cannot be read whole, cut short or damaged, still
// names the files it holds as far as their names go; a set read whole
// leaves none.
TEST(JournalRecords, ASetRecordNotReadWholeStillNamesItsFiles) {
  const std::string head = EncodeJournalHead(Head());
  const std::string set = EncodeJournalSetBegins(Set(1));
  std::string changed = set;
  changed[changed.size() - 3] = static_cast<char>(changed[changed.size() - 3] ^ 0x5A);  // a checksum's byte
  struct Case {
    const char* what;
    std::string bytes;
    bool damaged;
    std::size_t files;
  };
  const Case cases[] = {
      {"cut by 9 bytes", head + set.substr(0, set.size() - 9), false, 2},
      {"cut inside its first file's names", head + set.substr(0, 16 + 12 + 4 + 3), false, 0},
      {"a byte changed", head + changed, true, 2},
      {"whole", head + set, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const JournalContent content = ReadJournalContent(c.bytes);
    EXPECT_EQ(content.Damaged, c.damaged);
    EXPECT_EQ(content.CutShort, !c.damaged && c.bytes.size() < head.size() + set.size());
    EXPECT_EQ(content.OpenSets.size(), c.bytes == head + set ? 1u : 0u);
    ASSERT_EQ(content.UnreadSetFiles.size(), c.files);
    for (std::size_t i = 0; i < c.files; ++i) {
      EXPECT_EQ(content.UnreadSetFiles[i].Target, Set(1).Files[i].Target);
      EXPECT_EQ(content.UnreadSetFiles[i].Temporary, Set(1).Files[i].Temporary);
      EXPECT_EQ(content.UnreadSetFiles[i].Kept, Set(1).Files[i].Kept);
    }
  }
}

TEST(JournalRecords, NoBytesAreNoJournal) {
  const JournalContent empty = ReadJournalContent("");
  EXPECT_FALSE(empty.Head);
  EXPECT_FALSE(empty.Damaged);
  const JournalContent text = ReadJournalContent("commit\nfile\ta\tb\tc\t1 2\t-\nend\n");
  EXPECT_FALSE(text.Head);
  EXPECT_TRUE(text.OpenSets.empty());
  EXPECT_TRUE(text.Damaged);
}

// Heads every 16 bytes, each claiming a megabyte its checksum does not
// match: looked for again from each next magic, the reader would sum the
// same bytes over and over (minutes for a journal of a few megabytes). It
// answers, and says the journal is damaged.
TEST(JournalRecords, HeadsClaimingMuchOfWhatFollowsDoNotHoldTheReader) {
  std::string head = EncodeJournalSetEnds(1).substr(0, 16);
  head[8] = 0;
  head[9] = 0;
  head[10] = 0x10;  // a payload of one megabyte
  head[11] = 0;
  std::string bytes;
  while (bytes.size() < 4u * 1024 * 1024) bytes += head;
  const auto started = std::chrono::steady_clock::now();
  const JournalContent content = ReadJournalContent(bytes);
  EXPECT_TRUE(content.Damaged);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

}  // namespace
