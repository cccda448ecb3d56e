/*
 * Checks the address built for a help page, the choice of help context when F1 help is asked for,
 * and the playing of sounds through an external program. The help tests put a recording opener in
 * place of the real one, so no browser starts. The sound tests run a small script as the player
 * and judge by the arguments it wrote and by the time each call took.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QShortcut>
#include <fstream>
#include <vector>

#include "kit/test_files.h"
#include "platform/widgets/control_properties.h"
#include "platform/widgets/form.h"
#include "platform/widgets/help_viewer.h"
#include "platform/widgets/process_sound_port.h"
#include "services/help_file.h"

namespace {

TEST(HelpViewer, PageAddressWithTheContextAnchor) {
  EXPECT_EQ(HelpPageUrl("/opt/t/Help/Tolvarenne-en.html", 12).toString(),
            "file:///opt/t/Help/Tolvarenne-en.html#context-12");
  // Context 0 means no particular topic, so the address gets no anchor.
  EXPECT_EQ(HelpPageUrl("/opt/t/Help/Tolvarenne-en.html", 0).toString(), "file:///opt/t/Help/Tolvarenne-en.html");
  // The # of the file name is encoded as %23; left bare it would start the anchor and cut the path
  // short.
  EXPECT_EQ(HelpPageUrl("/a b/#x.html", 3).toString(QUrl::FullyEncoded), "file:///a%20b/%23x.html#context-3");
}

class HelpKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The opener captures the fixture, so TearDown must replace it before the fixture goes away.
    SetHelpPageOpener([this](const QUrl& url) {
      opened.push_back(url.toString());
      return true;
    });
  }
  void TearDown() override {
    SetHelpPageOpener({});
    ApplicationHelpFile().clear();
  }
  std::vector<QString> opened;
};

TEST_F(HelpKeyTest, F1OpensTheContextOfTheFocusedControl) {
  Form form;
  bool has_f1 = false;
  for (const QShortcut* shortcut : form.findChildren<QShortcut*>())
    has_f1 = has_f1 || shortcut->key() == QKeySequence(Qt::Key_F1);
  EXPECT_TRUE(has_f1);

  SetHelpContextId(form, 7);
  QWidget panel(&form);
  SetHelpContextId(panel, 40);
  // Neither line edit has a context of its own: inner gets 40 from the panel around it, other gets
  // 7 from the form.
  QLineEdit inner(&panel);
  QLineEdit other(&form);

  form.ShowHelp();  // no help file: nothing
  EXPECT_TRUE(opened.empty());

  ApplicationHelpFile() = "/help/Tolvarenne-en.html";
  inner.setFocus();
  form.ShowHelp();
  other.setFocus();
  form.ShowHelp();
  // With the form's context at 0 and the focus still in other, no parent supplies a number and the
  // page opens without an anchor.
  SetHelpContextId(form, 0);
  form.ShowHelp();
  const std::vector<QString> expected{"file:///help/Tolvarenne-en.html#context-40",
                                      "file:///help/Tolvarenne-en.html#context-7",
                                      "file:///help/Tolvarenne-en.html"};
  EXPECT_EQ(opened, expected);
  EXPECT_FALSE(OpenHelpPage("", 3));
}

// A player program that writes its arguments beside itself, then waits.
std::string WritePlayer(const TempFolder& folder, int seconds) {
  const std::string path = folder.File("player.sh");
  std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments\"\nsleep " << seconds
                      << "\n";
  QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

TEST(ProcessSoundPort, WaitsForTheSoundWithinTheLimit) {
  TempFolder folder;
  ProcessSoundPort port(QString::fromStdString(WritePlayer(folder, 0)));
  port.PlaySound("/sounds/-name with blanks.wav", true);
  // Readable at once because the call waited for the player to end; the name with blanks stays one
  // argument, hence one line.
  EXPECT_EQ(ReadWholeFile(folder.Path() / "arguments"), "-q\n--\n/sounds/-name with blanks.wav\n");

  // Rewrites the same script, which now sleeps for 3 seconds.
  ProcessSoundPort slow(QString::fromStdString(WritePlayer(folder, 3)));
  QElapsedTimer clock;
  clock.start();
  slow.PlaySound("/sounds/long.wav", true);
  // The 1500 ms on top of the limit allow for starting the process and for a busy machine.
  EXPECT_LT(clock.elapsed(), ProcessSoundPort::kWaitLimitMs + 1500);
  clock.restart();
  slow.PlaySound("/sounds/long.wav", false);  // asynchronous: returns at once
  EXPECT_LT(clock.elapsed(), 1000);
}

// A player that cannot be started must cost no waiting time, in either mode.
TEST(ProcessSoundPort, WithoutAPlayerItIsSilent) {
  ProcessSoundPort port(QStringLiteral("/nonexistent/player"));
  QElapsedTimer clock;
  clock.start();
  port.PlaySound("/sounds/x.wav", true);
  port.PlaySound("/sounds/x.wav", false);
  EXPECT_LT(clock.elapsed(), 1000);
}

}  // namespace
