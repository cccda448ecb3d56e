#pragma once
// Steps a test takes while a call of the window holds it (a stitch-out
// that returns only once it has ended): each step runs once its condition
// holds, in order, the condition asked at every turn of the loop that
// holds the test. No step waits a fixed time, so a busy core only makes
// the steps come later. A step whose condition has not held within
// `seconds` (a limit only a failing test meets) runs all the same, so that
// the holding call still ends, and is named among the late ones.
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class StepsWhenReady {
 public:
  explicit StepsWhenReady(int seconds = 60) : limit_ms_(static_cast<qint64>(seconds) * 1000) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Turn(); });
  }

  void Add(std::string name, std::function<bool()> ready, std::function<void()> act) {
    steps_.push_back({std::move(name), std::move(ready), std::move(act)});
  }

  // Asks the first condition from the next turn of the event loop on.
  void Start() {
    clock_.start();
    timer_.start(10);
  }

  bool AllDone() const { return next_ == steps_.size(); }
  const std::vector<std::string>& Late() const { return late_; }

 private:
  struct Step {
    std::string Name;
    std::function<bool()> Ready;
    std::function<void()> Act;
  };

  void Turn() {
    if (running_ || AllDone()) return;
    const Step& step = steps_[next_];
    const bool ready = step.Ready();
    if (!ready && !clock_.hasExpired(limit_ms_)) return;
    if (!ready) late_.push_back(step.Name);
    ++next_;
    if (AllDone()) timer_.stop();
    clock_.restart();
    // An act may turn the event loop itself (a click that runs a command).
    running_ = true;
    step.Act();
    running_ = false;
  }

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  std::vector<std::string> late_;
  qint64 limit_ms_;
  QElapsedTimer clock_;
  QTimer timer_;
  bool running_ = false;
};
