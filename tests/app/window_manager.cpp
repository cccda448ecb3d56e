#include "window_manager.h"

#include <unistd.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

#include "kit/ends_with_starter.h"

namespace {

// How long a step of the manager's start may take: one only a manager that
// hangs meets, however loaded the core it shares (its first start on a cold
// machine reads its configuration and fonts).
constexpr int kManagerStepMs = 2 * 60 * 1000;

// A window manager announces itself with a window named on the root window
// (_NET_SUPPORTING_WM_CHECK).
bool WindowManagerAnnounced() {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
  if (!xprop.waitForFinished(kManagerStepMs)) return false;
  return xprop.readAllStandardOutput().contains("window id #");
}

}  // namespace

TestWindowManager::TestWindowManager() {
  if (WindowManagerAnnounced()) {
    failure_ = QStringLiteral("the X server already has a window manager");
    return;
  }
  // Its messages go to the test's output; without a session manager it
  // leaves nothing behind, and it ends with the test however that ends.
  process_.setProcessChannelMode(QProcess::ForwardedChannels);
  process_.setChildProcessModifier([starter = ::getpid()] { EndWithStarter(starter); });
  process_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
  if (!process_.waitForStarted(kManagerStepMs)) {
    failure_ = QStringLiteral("openbox did not start: ") + process_.errorString();
    return;
  }
  // Until it announces itself, or ends.
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < kManagerStepMs) {
    if (process_.state() != QProcess::Running) {
      failure_ = QStringLiteral("openbox ended before it took the screen");
      return;
    }
    if (WindowManagerAnnounced()) {
      running_ = true;
      return;
    }
    QThread::msleep(50);
  }
  failure_ = QStringLiteral("openbox did not take the screen within 2 minutes");
}

TestWindowManager::~TestWindowManager() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  if (!process_.waitForFinished(5000)) {
    process_.kill();
    process_.waitForFinished(2000);
  }
}

namespace {

TestWindowManager* suite_manager = nullptr;

}  // namespace

void TestWindowManager::StartForSuite() {
  if (QGuiApplication::platformName() == QStringLiteral("xcb")) suite_manager = new TestWindowManager;
}

void TestWindowManager::StopForSuite() {
  delete suite_manager;
  suite_manager = nullptr;
}

const TestWindowManager* TestWindowManager::ForSuite() { return suite_manager; }

void WalkOnTheSuiteManager::SetUp() {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "the walk needs an X server: ctest -L window-walk runs it on an X server of its own";
  const TestWindowManager* manager = TestWindowManager::ForSuite();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->Running()) << manager->Failure().toStdString();
}
