#pragma once
// A window manager on the test's X server (openbox, with its stock
// configuration: a double click on a title bar maximises the window and
// restores it), so that a test meets the window as a user's desktop shows
// it. It is started by the constructor and stopped by the destructor.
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

 private:
  QProcess process_;
  bool running_ = false;
  QString failure_;
};
