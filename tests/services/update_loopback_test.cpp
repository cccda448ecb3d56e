// The whole update sequence against a small HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "base/file_helpers.h"
#include "kit/scoped_environment.h"
#include "kit/test_files.h"
#include "loopback_http_server.h"
#include "model/main_state.h"
#include "platform/network/qt_http_port.h"
#include "platform/widgets/download_folder.h"
#include "services/md5.h"
#include "services/settings.h"
#include "services/update_check.h"
#include "update_fakes.h"

namespace fs = std::filesystem;

namespace {

const std::string kSetupPath = "/Tolvarenne-1.19.00-setup.exe";

std::string Setup() {
  std::string bytes(5000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 % 251);
  return bytes;
}

std::string DigestOf(const std::string& bytes) {
  MD5State md5;
  MD5Init(md5);
  MD5Update(md5, bytes.data(), bytes.size());
  MD5Final(md5);
  return MD5HexDigest(md5);
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string ListFor(const std::string& digest, std::uint32_t size = 5000) {
  return UpdateList({{1, 11700, ""}, {1, 11900, Extra(size, digest), "  New things  "}});
}

struct Scenario {
  const char* name;
  std::optional<std::string> list;   // the reply for the list; nothing: 404
  std::optional<std::string> setup;  // the reply for the setup; nothing: 404
  std::vector<int> codes;            // messages shown (questions as 1000 + code)
  UpdateOutcome outcome;
  bool setup_kept;
  const char* reason = "";  // a check not made: the reason message -99 gives
};

void PrintTo(const Scenario& s, std::ostream* out) { *out << s.name; }

class UpdateLoopbackTest : public UpdateFixture<::testing::TestWithParam<Scenario>, QtHttpPort> {};
class UpdateLoopbackRefusedTest : public UpdateFixture<::testing::Test, QtHttpPort> {};
class UpdateLoopbackReasonTest : public UpdateFixture<::testing::Test, QtHttpPort> {
 protected:
  // The reason message -99 gave for the check of the address.
  std::string ReasonOfCheck(const std::string& host) {
    Setting().UpdateServerHost = host;
    messages_.shown.clear();
    EXPECT_EQ(RunUpdateSequence(), UpdateOutcome::kNotChecked);
    EXPECT_EQ(messages_.Codes(), (std::vector<int>{1, -99}));
    const std::string& text = messages_.shown.back().text;
    EXPECT_EQ(text.rfind("not checked \xC2\xAB" + host + "/_updates.dat\xC2\xBB|", 0), 0u) << text;
    return text.substr(text.find('|') + 1);
  }
};

const std::string kSetup = Setup();
const std::string kDigest = DigestOf(kSetup);
using Server = LoopbackHttpServer;

const Scenario kScenarios[] = {
    {"UpdateFoundAndVerified", Server::Ok(ListFor(kDigest)), Server::Ok(kSetup),
     {1, 1000, 27}, UpdateOutcome::kSetupReady, true},
    {"DigestInLowerCase", Server::Ok(ListFor(Lower(kDigest))), Server::Ok(kSetup),
     {1, 1000, 27}, UpdateOutcome::kSetupReady, true},
    {"NoNewerVersion", Server::Ok(UpdateList({{1, 11800, ""}, {0, 12000, ""}})), std::nullopt,
     {1, -96}, UpdateOutcome::kNoNewerVersion, false},
    {"ListNotFound", std::nullopt, std::nullopt, {1, -99}, UpdateOutcome::kNotChecked, false,
     "server error 404 Not Found"},
    {"SetupNotFound", Server::Ok(ListFor(kDigest)), std::nullopt,
     {1, 1000, -97}, UpdateOutcome::kDownloadFailed, false},
    {"TruncatedSetup", Server::Ok(ListFor(kDigest)),
     Server::Raw("HTTP/1.1 200 OK", "Content-Length: 5000\r\n", kSetup.substr(0, 2500)),
     {1, 1000, -97}, UpdateOutcome::kDownloadFailed, false},
    {"TruncatedSetupWithoutLength", Server::Ok(ListFor(kDigest)),
     Server::Raw("HTTP/1.1 200 OK", "", kSetup.substr(0, 2500)),
     {1, 1000, -97}, UpdateOutcome::kDownloadFailed, false},
    {"TruncatedList", Server::Raw("HTTP/1.1 200 OK", "Content-Length: 400\r\n", ListFor(kDigest)),
     std::nullopt, {1, -99}, UpdateOutcome::kNotChecked, false, "not reached"},
    {"NoList", Server::Ok("<html>Welcome</html>"), std::nullopt, {1, -99}, UpdateOutcome::kNotChecked, false,
     "unreadable list"},
    {"LongerThanListed", Server::Ok(ListFor(kDigest, 4000)), Server::Ok(kSetup),
     {1, 1000, -97}, UpdateOutcome::kDownloadFailed, false},
    {"LongerThanListedWithoutLength", Server::Ok(ListFor(kDigest, 4000)),
     Server::Raw("HTTP/1.1 200 OK", "", kSetup), {1, 1000, -97}, UpdateOutcome::kDownloadFailed,
     false},
    {"DigestMismatch", Server::Ok(ListFor(DigestOf("other"))), Server::Ok(kSetup),
     {1, 1000, -35}, UpdateOutcome::kNotVerified, true},
    {"NoDigestListed", Server::Ok(ListFor("")), Server::Ok(kSetup),
     {1, 1000, -35}, UpdateOutcome::kNotVerified, true},
    {"OversizedList", Server::Raw("HTTP/1.1 200 OK", "Content-Length: 999999999\r\n", "x"),
     std::nullopt, {1, -99}, UpdateOutcome::kNotChecked, false, "unreadable list"},
    {"ServerError", Server::Raw("HTTP/1.1 500 Oops", "Content-Length: 3\r\n", "bad"), std::nullopt,
     {1, -99}, UpdateOutcome::kNotChecked, false, "server error 500 Oops"},
};

TEST_P(UpdateLoopbackTest, RunsTheWholeSequence) {
  const Scenario& s = GetParam();
  std::map<std::string, std::string> replies;
  if (s.list) replies["/_updates.dat"] = *s.list;
  if (s.setup) replies[kSetupPath] = *s.setup;
  Server server(replies);
  ASSERT_FALSE(server.HostAndPort().empty());
  // Plain http only because it is asked for: a bare host means https.
  Setting().UpdateServerHost = "http://" + server.HostAndPort();

  EXPECT_EQ(RunUpdateSequence(), s.outcome);
  // Bodies come as the server holds them, so their lengths can be checked.
  for (const std::string& head : server.RequestHeads())
    EXPECT_NE(Lower(head).find("\r\naccept-encoding: identity\r\n"), std::string::npos) << head;
  EXPECT_EQ(messages_.Codes(), s.codes);
  if (*s.reason) {
    EXPECT_EQ(messages_.shown.back().text,
              "not checked \xC2\xAB" + Setting().UpdateServerHost + "/_updates.dat\xC2\xBB|" + s.reason);
  }
  const std::string name = kSetupPath.substr(1);
  // A verified setup moves to the download folder; one that failed the
  // digest stays in the work folder.
  const bool verified = s.outcome == UpdateOutcome::kSetupReady;
  EXPECT_EQ(fs::exists(work_.File(name)), s.setup_kept && !verified);
  EXPECT_EQ(fs::exists(downloads_.File(name)), verified);
  EXPECT_FALSE(panel_.panel_shown);
  // Every download, and the digest, shows the busy pointer and ends with the default one.
  ASSERT_FALSE(busy_.cursor.empty());
  for (std::size_t i = 0; i < busy_.cursor.size(); ++i) EXPECT_EQ(busy_.cursor[i], i % 2 == 0) << i;
  // Only whole files are ever left, and no temporary beside them.
  for (const auto& entry : fs::directory_iterator(work_.Path())) {
    const std::string file = entry.path().filename().string();
    EXPECT_TRUE(file == "_updates.dat" || file == name) << file;
  }
  if (verified) {
    // Quit sweeps the work folder; the setup the user was shown survives it.
    EmptyFolder(work_.Path().string(), kRemoveEmptiedFolder);
    ASSERT_FALSE(fs::exists(work_.Path()));
    const std::string setup = downloads_.File(name);
    EXPECT_EQ(ReadWholeFile(setup), kSetup);
    EXPECT_EQ(messages_.shown.back().text, "kept «" + setup + "»");
    EXPECT_EQ(panel_.opened_folders, std::vector<std::string>{downloads_.Path().string()});
    EXPECT_EQ(UpdateCheck().UpdateNotesEnglish, "New things");
    const auto& lines = panel_.progress_lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "download 1.19.00|5 000|5 000"), lines.end());
    EXPECT_EQ(lines.back(), "digest 0");
  } else {
    EXPECT_TRUE(panel_.opened_folders.empty());
  }
}

// A server that is not there: the port says the connection was refused.
TEST_F(UpdateLoopbackRefusedTest, ACheckOfAServerNotThereSaysItWasNotReached) {
  std::string gone;
  {
    Server server({});
    gone = server.HostAndPort();
  }
  ASSERT_FALSE(gone.empty());
  Setting().UpdateServerHost = "http://" + gone;
  EXPECT_EQ(RunUpdateSequence(), UpdateOutcome::kNotChecked);
  EXPECT_EQ(messages_.Codes(), (std::vector<int>{1, -99}));
  EXPECT_EQ(messages_.shown.back().text, "not checked \xC2\xAB" "http://" + gone + "/_updates.dat\xC2\xBB|not reached");
}

// A redirect to a host that does not exist: the check says what it says of
// that host asked directly (no server of the name, or no network to ask),
// not the redirect's status, nor that the first server was not reached.
TEST_F(UpdateLoopbackReasonTest, ARedirectToAHostThatDoesNotExistIsToldAsThatHost) {
  const std::string nowhere = "http://nowhere.invalid";
  const std::string direct = ReasonOfCheck(nowhere);
  EXPECT_TRUE(direct == "unknown host" || direct == "no network") << direct;
  const std::string moved = "Location: " + nowhere + "/_updates.dat\r\nContent-Length: 0\r\n";
  Server server({{"/_updates.dat", Server::Raw("HTTP/1.1 302 Found", moved, "")}});
  ASSERT_FALSE(server.HostAndPort().empty());
  EXPECT_EQ(ReasonOfCheck("http://" + server.HostAndPort()), direct);
}

// A server that sends the list a byte at a time, never stalling long enough
// for the transfer timeout: the check ends at its own limit and says so.
TEST_F(UpdateLoopbackReasonTest, AListTrickledOutEndsTheCheckAtItsLimit) {
  Server server({{"/_updates.dat", Server::Ok(ListFor(kDigest))}}, std::chrono::milliseconds(100));
  ASSERT_FALSE(server.HostAndPort().empty());
  UpdateCheck().CheckTimeLimit = std::chrono::seconds(1);
  EXPECT_EQ(ReasonOfCheck("http://" + server.HostAndPort()), "too slow 1");
  EXPECT_EQ(server.RequestHeads().size(), 1u);
  EXPECT_FALSE(fs::exists(work_.File("_updates.dat")));
}

TEST(StandardDownloadFolder, TheDesktopsDownloadFolderElseHome) {
  TempFolder home;
  ScopedEnvironment home_variable("HOME", home.Path().string());
  ScopedEnvironment config("XDG_CONFIG_HOME", home.File("config"));
  EXPECT_EQ(StandardDownloadFolder(), home.Path().string());
  fs::create_directory(home.Path() / "Downloads");
  EXPECT_EQ(StandardDownloadFolder(), home.File("Downloads"));
}

INSTANTIATE_TEST_SUITE_P(Scenarios, UpdateLoopbackTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
