/*
 * Runs the update check from the bytes of the list to a setup kept in the download folder, with
 * replies served from memory in place of a network. CheckForUpdate fetches the list, picks an
 * entry and leaves its version, name, size and digest in the state behind UpdateCheck().
 * RunUpdateSequence goes further: the About box, the list, the question, the setup, and last the
 * folder where it ended up. Results are read from that state, the recorded messages and the files
 * on disk, so a test sets its replies, answers and folders before it starts a run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "kit/started_with_home.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"
#include "model/main_state.h"
#include "services/http_port.h"
#include "services/md5.h"
#include "services/settings.h"
#include "services/update_check.h"
#include "services/update_list.h"
#include "update_fakes.h"

namespace {

struct CannedReply {
  // Every parameter has a default because replies[address] first makes an empty reply and then
  // assigns to it.
  CannedReply(int s = 200, std::int64_t length = -1, std::string b = {}, std::string text = {})
      : status(s), content_length(length), body(std::move(b)), status_text(std::move(text)) {}
  int status;
  std::int64_t content_length;  // -1: none sent
  std::string body;
  std::string status_text;
};

// Serves canned replies in blocks of 1024 bytes, or fails as set.
class CannedHttp final : public HttpPort {
 public:
  std::map<std::string, CannedReply> replies;
  // Noted before any failure or lookup, so an empty list proves that no request was made at all.
  std::vector<std::string> asked;
  HttpOutcome failing;  // a failure of the network, before any reply

  HttpOutcome Get(const std::string& address, HttpReceiver& receiver, std::chrono::milliseconds) override {
    asked.push_back(address);
    if (!failing.Completed()) return failing;
    const auto found = replies.find(address);
    if (found == replies.end()) {
      // An address with no reply still goes through Begin, as a server's 404 would, and ends as
      // stopped with that status.
      receiver.Begin(404, 0);
      return {HttpFailure::kStopped, 404, "Not Found"};
    }
    const CannedReply& reply = found->second;
    // Returned when the receiver turns down the head or a block by answering false; it carries the
    // server's status, so the caller can still tell a 500 from a 200.
    const HttpOutcome stopped{HttpFailure::kStopped, reply.status, reply.status_text};
    if (!receiver.Begin(reply.status, reply.content_length)) return stopped;
    // The last block holds only what is left: 3000 bytes go out as 1024, 1024 and 952. An empty
    // body calls Receive not once.
    for (std::size_t at = 0; at < reply.body.size(); at += 1024)
      if (!receiver.Receive(reply.body.data() + at, std::min<std::size_t>(1024, reply.body.size() - at)))
        return stopped;
    return {HttpFailure::kNone, reply.status, reply.status_text};
  }
};

class UpdateCheckTest : public UpdateFixture<::testing::Test, CannedHttp> {
 protected:
  void SetUp() override {
    UpdateFixture::SetUp();
    Setting().UpdateServerHost = "updates.test";
  }
  void ServeList(const std::string& list) {
    // The length sent is the true one, as a list without a length or with a wrong one is refused.
    http_.replies["https://updates.test/_updates.dat"] = {200, static_cast<std::int64_t>(list.size()), list};
  }
};

// "abc" is too short to hold a size and counts as no extra data. A size may come without a digest,
// and what follows the 32 characters of the digest is passed over.
TEST(UpdateList, ExtraBlocksGiveSizeAndDigestByTheirLength) {
  const std::string md5(32, 'A');
  const struct {
    std::string extra;
    std::int32_t size;
    std::string digest;
  } cases[] = {
      {"", 0, ""},
      {"abc", 0, ""},
      {Extra(5000), 5000, ""},
      {Extra(6000, md5), 6000, md5},
      {Extra(7000, md5 + "more"), 7000, md5},
  };
  for (const auto& c : cases) {
    const auto entries = ReadUpdateList(UpdateList({{1, 11900, c.extra}, {0, 12000, ""}}));
    ASSERT_TRUE(entries) << c.extra.size();
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].SetupSize, c.size);
    EXPECT_EQ((*entries)[0].SetupMD5, c.digest);
    EXPECT_EQ((*entries)[0].NotesFrench, "Notes en français");
    // This comes out right only if the reader stepped over the whole extra block of the first
    // entry, "more" included.
    EXPECT_EQ((*entries)[1].Version, 12000);
  }
}

TEST(UpdateList, DamagedListsFail) {
  const std::string whole = UpdateList({{1, 11900, Extra(10)}});
  // Each cut, from the empty string to one byte short of the whole, must fail rather than give the
  // entries read so far.
  for (std::size_t cut = 0; cut < whole.size(); ++cut)
    EXPECT_FALSE(ReadUpdateList(whole.substr(0, cut))) << cut;
  std::string negative = whole;
  // The count takes 2 bytes, and 2 + 4 bytes of the entry stand before the extra length, so that
  // length is at bytes 8 and 9; both set to FF make a signed 16-bit -1.
  negative[2 + 2 + 4] = '\xFF';  // extra length -1
  negative[2 + 2 + 4 + 1] = '\xFF';
  EXPECT_FALSE(ReadUpdateList(negative));
  // A list of no entries is a list that was read: the result holds an empty vector, unlike the
  // failures above, which hold nothing.
  EXPECT_TRUE(ReadUpdateList(UpdateList({}))->empty());
  EXPECT_TRUE(ReadUpdateList(std::string("\xFF\xFF", 2))->empty());  // count -1: none
}

TEST(UpdateNames, DigitsAddressesAndChannels) {
  EXPECT_EQ(GroupDigits(1234567), "1 234 567");
  EXPECT_EQ(GroupDigits(1000), "1 000");
  EXPECT_EQ(GroupDigits(999), "999");
  EXPECT_EQ(GroupDigits(0), "0");
  EXPECT_EQ(GroupDigits(-1234), "-1 234");
  EXPECT_EQ(NormalizeHttpPrefix("host.test"), "https://host.test");
  EXPECT_EQ(NormalizeHttpPrefix("https://host.test"), "https://host.test");
  EXPECT_EQ(NormalizeHttpPrefix("http://127.0.0.1:8080"), "http://127.0.0.1:8080");
  EXPECT_EQ(NormalizeHttpPrefix("HTTP://host.test"), "https://HTTP://host.test");
}

TEST_F(UpdateCheckTest, TheLastQualifyingEntryOfTheChannelIsChosen) {
  // The running version is 1.18.00. In channel 1 both 11900 and 11850 are newer, and 11850 wins
  // because it stands later, not because it is higher; 11800 is not newer. Its extra block has a
  // size of 200 and no digest, so the digest must be empty and not the one of the 11900 entry
  // passed on the way.
  ServeList(UpdateList({{1, 11900, Extra(100, std::string(32, 'F'))},
                        {0, 13000, Extra(1)},
                        {1, 11850, Extra(200)},
                        {1, 11800, ""},
                        {1, 1190000, ""}}));  // seven digits: no version text, skipped
  ASSERT_TRUE(CheckForUpdate());
  EXPECT_EQ(UpdateCheck().UpdateVersionText, "1.18.50");
  EXPECT_EQ(UpdateCheck().UpdateSetupName, "Tolvarenne-1.18.50-setup.exe");
  EXPECT_EQ(UpdateCheck().UpdateSetupSize, 200);
  EXPECT_EQ(UpdateCheck().UpdateSetupMD5, "");

  // The test channel takes the entries marked 0, here 13000, and its setup has another name in
  // front of the version.
  UpdateCheck().UpdateTestChannel = true;
  ASSERT_TRUE(CheckForUpdate());
  EXPECT_EQ(UpdateCheck().UpdateSetupName, "_updates_test-1.30.00-setup.exe");
}

TEST_F(UpdateCheckTest, NothingNewerOrNoListGivesFalse) {
  // 11800 is the running version itself, and the newer 11900 belongs to the other channel.
  ServeList(UpdateList({{1, 11800, ""}, {0, 11900, ""}}));
  EXPECT_FALSE(CheckForUpdate());
  EXPECT_EQ(UpdateCheck().UpdateSetupName, "");
  ServeList(std::string("\x01\x00\x01\x00", 4));  // cut short
  EXPECT_FALSE(CheckForUpdate());
  http_.replies.clear();
  EXPECT_FALSE(CheckForUpdate());
}

// Every way the list can fail to come says, by hand, that no check was made
// and why, never that this is the newest version; the check at the start
// says nothing.
TEST_F(UpdateCheckTest, ACheckThatCouldNotBeMadeSaysWhy) {
  const std::string list = UpdateList({{1, 11900, ""}});
  const std::string address = "https://updates.test/_updates.dat";
  // A reply is served only where failing is left empty. The length sent decides several cases:
  // none, a huge one or one smaller than the body makes the list unreadable, while 5 bytes more
  // than arrive counts as a lost connection. The reason is the end of the message text, after the
  // address.
  const struct {
    const char* name;
    HttpOutcome failing;
    std::optional<CannedReply> reply;  // nothing: no list there (404)
    bool no_work_folder;
    const char* reason;
  } cases[] = {
      {"no network", {HttpFailure::kNoNetwork}, std::nullopt, false, "no network"},
      {"unknown host", {HttpFailure::kUnknownHost}, std::nullopt, false, "unknown host"},
      {"refused", {HttpFailure::kNotReached}, std::nullopt, false, "not reached"},
      {"timed out", {HttpFailure::kTimedOut}, std::nullopt, false, "timed out"},
      {"over the check's limit", {HttpFailure::kOverLimit}, std::nullopt, false, "too slow 60"},
      {"handshake", {HttpFailure::kInsecure}, std::nullopt, false, "not secure"},
      {"redirects", {HttpFailure::kOther, 0, "", "too many redirects"}, std::nullopt, false,
       "not fetched too many redirects"},
      {"not found", {}, std::nullopt, false, "server error 404 Not Found"},
      {"server error", {}, CannedReply{500, 3, "bad"}, false, "server error 500"},
      {"damaged list", {}, CannedReply{200, 4, std::string("\x01\x00\x01\x00", 4)}, false, "unreadable list"},
      {"empty list", {}, CannedReply{200, 0, ""}, false, "unreadable list"},
      {"no length", {}, CannedReply{200, -1, list}, false, "unreadable list"},
      {"too large", {}, CannedReply{200, 999999999, list}, false, "unreadable list"},
      {"longer than sent", {}, CannedReply{200, 10, list}, false, "unreadable list"},
      {"cut short", {}, CannedReply{200, static_cast<std::int64_t>(list.size()) + 5, list}, false, "not reached"},
      {"no work folder", {}, CannedReply{200, static_cast<std::int64_t>(list.size()), list}, true, "not fetched gone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    http_.failing = c.failing;
    http_.replies.clear();
    if (c.reply) http_.replies[address] = *c.reply;
    // The folder "gone" is never made, so a reply that is good in itself has nowhere to be
    // written.
    MainState().InstanceTempFolder = c.no_work_folder ? work_.File("gone") : work_.Path().string();
    messages_.shown.clear();

    EXPECT_EQ(RunUpdateSequence(), UpdateOutcome::kNotChecked);
    // The About box comes first in a check by hand, so its code stands before that of the failure.
    EXPECT_EQ(messages_.Codes(), (std::vector<int>{kMessageAbout, kMessageUpdateNotChecked}));
    EXPECT_EQ(messages_.shown.back().text, "not checked \xC2\xAB" + address + "\xC2\xBB|" + c.reason);
    // No temporary of a download left beside the list.
    for (const auto& entry : std::filesystem::directory_iterator(work_.Path()))
      EXPECT_EQ(entry.path().filename(), "_updates.dat");

    messages_.shown.clear();
    // The same failure again, now met by the check at the start, which runs only with AutoChk on.
    Setting().AutoChk = true;
    RunStartupUpdateCheck();
    Setting().AutoChk = false;
    EXPECT_TRUE(messages_.shown.empty());
  }

  // A list read whole that names nothing newer: the newest version.
  http_.failing = {};
  // The last case left the work folder pointing at "gone"; without this the good list could not be
  // stored either.
  MainState().InstanceTempFolder = work_.Path().string();
  ServeList(UpdateList({{1, 11800, ""}, {0, 11900, ""}}));
  messages_.shown.clear();
  EXPECT_EQ(RunUpdateSequence(), UpdateOutcome::kNoNewerVersion);
  EXPECT_EQ(messages_.Codes(), (std::vector<int>{kMessageAbout, kMessageNoNewerVersion}));
  EXPECT_EQ(messages_.shown.back().text, "newest");
  EXPECT_EQ(UpdateCheck().LastFetchFailure, FetchFailure::kNone);
  // An empty list (count 0) is a list too.
  ServeList(UpdateList({}));
  messages_.shown.clear();
  EXPECT_EQ(RunUpdateSequence(), UpdateOutcome::kNoNewerVersion);
  EXPECT_EQ(messages_.Codes(), (std::vector<int>{kMessageAbout, kMessageNoNewerVersion}));
}

TEST_F(UpdateCheckTest, ProgressLineIsRewrittenInFivePercentBands) {
  UpdateCheck().UpdateSetupSize = 100000;
  UpdateCheck().UpdateVersionText = "1.19.00";
  // 98 blocks: 97 of 1024 bytes, then one of 672 that brings the line to the full size.
  http_.replies["http://x/setup"] = {200, 100000, std::string(100000, 's')};
  ASSERT_TRUE(DownloadFile("http://x/setup", work_.File("setup"), true));
  // The next lines index the first two entries, so the test has to stop here if there are fewer.
  ASSERT_GE(panel_.progress_lines.size(), 2u);
  EXPECT_EQ(panel_.progress_lines[0], "download 1.19.00|5 120|100 000");  // blocks 1-4 (1-4 %) not shown
  EXPECT_EQ(panel_.progress_lines[1], "download 1.19.00|10 240|100 000");  // nor 6-9
  EXPECT_EQ(panel_.progress_lines.back(), "download 1.19.00|100 000|100 000");
  // The busy cursor goes on once and off once over the whole download, not once for each block.
  EXPECT_EQ(busy_.cursor, (std::vector<bool>{true, false}));
}

TEST_F(UpdateCheckTest, SilentStartUpCheckShowsOnlyTheQuestion) {
  ServeList(UpdateList({{1, 11800, ""}}));
  Setting().AutoChk = true;
  RunStartupUpdateCheck();
  EXPECT_TRUE(messages_.shown.empty());
  // The silent mark holds only for the run at the start; left set, it would also quiet a later
  // check by hand.
  EXPECT_FALSE(UpdateCheck().SilentUpdateCheck);

  ServeList(UpdateList({{1, 11900, ""}}));
  messages_.question_answer = kAnswerNo;
  RunStartupUpdateCheck();
  // The fake records a question as its code plus 1000, which keeps it apart from the messages in
  // the same list. No About box comes before it here.
  EXPECT_EQ(messages_.Codes(), std::vector<int>{1000 + kQuestionUpdateFound});
  EXPECT_EQ(messages_.shown[0].text, "update 1.18.00|1.19.00|«Tolvarenne-1.19.00-setup.exe»");
  Setting().AutoChk = false;
  RunStartupUpdateCheck();
  // With AutoChk off nothing runs: the one entry is still the question from the run before.
  EXPECT_EQ(messages_.shown.size(), 1u);
}

TEST_F(UpdateCheckTest, TheAboutBoxAnswerDecides) {
  messages_.about_answer = kAnswerHelp;
  EXPECT_EQ(RunUpdateSequence(), UpdateOutcome::kHelpAsked);
  messages_.about_answer = kAnswerYes;
  EXPECT_EQ(RunUpdateSequence(), UpdateOutcome::kClosed);
  // Both answers end the sequence before the list is asked for.
  EXPECT_TRUE(http_.asked.empty());
}

// Gives the digest a list entry must carry for these bytes to pass the check. The hexadecimal text
// is taken only after MD5Final, which completes the state.
std::string DigestOf(const std::string& bytes) {
  MD5State md5;
  MD5Init(md5);
  MD5Update(md5, bytes.data(), bytes.size());
  MD5Final(md5);
  return MD5HexDigest(md5);
}

TEST_F(UpdateCheckTest, AVerifiedSetupNeverReplacesAFileInTheDownloadFolder) {
  const std::string setup(3000, 's');
  const std::string name = "Tolvarenne-1.19.00-setup.exe";
  ServeList(UpdateList({{1, 11900, Extra(3000, DigestOf(setup))}}));
  http_.replies["https://updates.test/" + name] = {200, 3000, setup};
  // Takes the setup's name in the download folder before the run, so that keeping the setup meets
  // a file of that name.
  std::ofstream(downloads_.File(name), std::ios::binary) << "kept by the user";

  EXPECT_EQ(RunUpdateSequence(), UpdateOutcome::kSetupReady);
  // The number goes before the extension, so the kept file still ends in .exe.
  const std::string kept = downloads_.File("Tolvarenne-1.19.00-setup (2).exe");
  EXPECT_EQ(ReadWholeFile(kept), setup);
  EXPECT_EQ(ReadWholeFile(downloads_.File(name)), "kept by the user");
  // The setup was moved, not copied: nothing of that name stays in the work folder.
  EXPECT_FALSE(std::filesystem::exists(work_.File(name)));
  EXPECT_EQ(messages_.shown.back().code, kMessageSetupReady);
  EXPECT_EQ(messages_.shown.back().text, "kept «" + kept + "»");
  EXPECT_EQ(panel_.opened_folders, std::vector<std::string>{downloads_.Path().string()});
}

TEST_F(UpdateCheckTest, ASetupThatCannotLeaveTheWorkFolderIsShownThere) {
  const std::string setup(3000, 's');
  const std::string name = "Tolvarenne-1.19.00-setup.exe";
  ServeList(UpdateList({{1, 11900, Extra(3000, DigestOf(setup))}}));
  http_.replies["https://updates.test/" + name] = {200, 3000, setup};
  // This folder does not exist, so the move fails. The run still ends as kSetupReady, and the
  // message and the opened folder both name the work folder.
  panel_.download_folder = downloads_.File("no such folder");

  EXPECT_EQ(RunUpdateSequence(), UpdateOutcome::kSetupReady);
  EXPECT_EQ(ReadWholeFile(work_.File(name)), setup);
  EXPECT_EQ(messages_.shown.back().text, "kept «" + work_.File(name) + "»");
  EXPECT_EQ(panel_.opened_folders, std::vector<std::string>{work_.Path().string()});
}

// Root with another account's folders (sudo -E): the setup downloaded into
// the account's work folder and moved into its download folder is the
// account's; the account's link from there into a folder of root's takes
// nothing there, and the setup is shown where it is.
TEST_F(UpdateCheckTest, RootKeepsTheSetupInTheAccountsDownloadsAsTheAccount) {
  if (::geteuid() != 0) GTEST_SKIP() << "keeping a setup for another account takes root";
  // Must be the user that GiveToUnprivilegedUser gives the folders to, since the owner of the kept
  // file is compared with it.
  constexpr uid_t kAccount = 65534;
  const std::string setup(3000, 's');
  const std::string name = "Tolvarenne-1.19.00-setup.exe";
  ServeList(UpdateList({{1, 11900, Extra(3000, DigestOf(setup))}}));
  http_.replies["https://updates.test/" + name] = {200, 3000, setup};
  ASSERT_TRUE(GiveToUnprivilegedUser(work_.Path()));
  ASSERT_TRUE(GiveToUnprivilegedUser(downloads_.Path()));
  const StartedWithHome started(downloads_.Path());

  EXPECT_EQ(RunUpdateSequence(), UpdateOutcome::kSetupReady);
  struct stat info {};
  // lstat looks at the entry itself, so a link left under this name could not pass with the owner
  // of its target.
  ASSERT_EQ(::lstat(downloads_.File(name).c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kAccount);
  EXPECT_EQ(ReadWholeFile(downloads_.File(name)), setup);

  TempFolder roots;
  const std::filesystem::path link = downloads_.Path() / "Downloads";
  std::filesystem::create_directory_symlink(roots.Path(), link);
  // lchown changes the link and not the folder it leads to, which stays root's.
  ASSERT_EQ(::lchown(link.c_str(), kAccount, kAccount), 0);
  panel_.download_folder = link.string();
  // The setup is downloaded a second time; the move through the link is refused, so this copy
  // stays in the work folder.
  EXPECT_EQ(RunUpdateSequence(), UpdateOutcome::kSetupReady);
  EXPECT_TRUE(std::filesystem::is_empty(roots.Path()));
  EXPECT_EQ(ReadWholeFile(work_.File(name)), setup);
  EXPECT_EQ(messages_.shown.back().text, "kept «" + work_.File(name) + "»");
}

TEST_F(UpdateCheckTest, QuitStopsARunningDownload) {
  class QuittingPanel final : public UpdatePort {
    void ShowUpdatePanel(bool) override {}
    // Closes the connections from inside the download, while a block is being handled.
    void ShowProgressLine(const std::string&) override { CloseUpdateConnections(); }
    void OpenFolder(const std::string&) override {}
    std::string DownloadFolder() override { return {}; }
  } quitting;
  SetUpdatePort(&quitting);
  // The first block is 1024 of 4096 bytes, 25 % and so past the first band of 5 %: it already
  // draws a progress line, and the quit comes with three blocks still to be sent.
  UpdateCheck().UpdateSetupSize = 4096;
  http_.replies["http://x/setup"] = {200, 4096, std::string(4096, 's')};
  EXPECT_FALSE(DownloadFile("http://x/setup", work_.File("setup"), true));
}

}  // namespace
