#pragma once
// The mounted disks the drive lists show, surveyed without the window ever
// waiting on one. The mount table comes from the system's own list of this
// process's mounts, which asks no disk; whether a disk is ready is asked by
// a child process of its own, watched by a thread of its own, because a disk
// that does not answer (a network share whose server went away, a user-space
// driver that stopped) holds whoever asks, uninterruptibly, for as long as
// it does not answer. A disk that has not answered within kDiskAnswerMs
// counts as not answering until it does, and is not asked again meanwhile.
// Nothing waits for those threads or children, neither at quit: a thread is
// ended with the program, a child ends when its disk answers.
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/disk_answers.h"

inline constexpr int kDiskAnswerMs = 1000;

enum class DiskAnswer { kNotYet, kReady, kNotReady, kNotAnswering };

struct SurveyedDisk {
  std::string Root;
  DiskAnswer Answer = DiskAnswer::kNotYet;
};

class MountSurvey final : public DiskAnswerPort {
 public:
  // The one survey. It is never destroyed: its questions may outlive main().
  static MountSurvey& Get();

  // Reads the mount table again and asks every listed disk that is not
  // being asked already. Never waits. Main thread only, as all below.
  void Refresh();
  // The disks a drive list may show, in the table's order: real file
  // systems, pseudo ones and those under /proc, /sys, /dev, /run (but
  // /run/media) and /snap left out; each with its last answer.
  std::vector<SurveyedDisk> Disks() const;
  // False when the disk holding the path has not answered within
  // kDiskAnswerMs; a question under way for less is waited for until then.
  bool Answers(const std::string& path) override;
  // `changed` is called on the main thread whenever an answer came or a
  // disk stopped answering, until StopListening with the number returned.
  int Listen(std::function<void()> changed);
  void StopListening(int listener);
  // Questions whose child has not ended yet.
  int QuestionsUnderWay() const;

  struct Shared;

 private:
  MountSurvey();
  void TellListeners();

  std::shared_ptr<Shared> shared_;
  QTimer* watch_ = nullptr;
  unsigned told_ = 0;
  int next_listener_ = 0;
  std::map<int, std::function<void()>> listeners_;
};
