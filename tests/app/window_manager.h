#pragma once
// A window manager on the test's X server (openbox, with its stock
// configuration: a double click on a title bar maximises the window and
// restores it), so that a test meets the window as a user's desktop shows
// it. It is started by the constructor and stopped by the destructor.
#include <gtest/gtest.h>

#include <QProcess>

class TestWindowManager {
 public:
  TestWindowManager();
  ~TestWindowManager();
  TestWindowManager(const TestWindowManager&) = delete;
  TestWindowManager& operator=(const TestWindowManager&) = delete;

  // True once it has announced itself on the root window; what went wrong
  // otherwise (Failure).
  bool Running() const { return running_; }
  const QString& Failure() const { return failure_; }

  // One manager for a suite of walks, started by SetUpTestSuite and stopped
  // by TearDownTestSuite (on the xcb platform only): the X server keeps the
  // mark of one that has gone for a while, which a second would take for a
  // manager running. None outside a suite, or offscreen.
  static void StartForSuite();
  static void StopForSuite();
  static const TestWindowManager* ForSuite();

 private:
  QProcess process_;
  bool running_ = false;
  QString failure_;
};

// A suite of walks on one window manager (StartForSuite): each test skips
// offscreen and stops where the manager did not start.
class WalkOnTheSuiteManager : public testing::Test {
 protected:
  static void SetUpTestSuite() { TestWindowManager::StartForSuite(); }
  static void TearDownTestSuite() { TestWindowManager::StopForSuite(); }
  void SetUp() override;
};
