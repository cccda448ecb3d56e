#pragma once
// Whether the disk that holds a path answers. A disk whose file system has
// not answered the system within a short time (a network share whose server
// went away, a user-space driver that stopped) would hold the window for as
// long as it does not answer, uninterruptibly: the window asks it nothing
// and says so when the user chooses it. The platform installs the survey of
// the mounted disks; until then (and in tests that install none) every disk
// answers.
#include <string>

#include "services/busy_port.h"

class DiskAnswerPort {
 public:
  virtual ~DiskAnswerPort() = default;
  // False when the disk holding the path has not answered its last
  // question within the short time. Waits at most that short time, for a
  // question under way.
  virtual bool Answers(const std::string& path) = 0;
};

// The installed port; never null.
DiskAnswerPort& DiskAnswers();
// Installs a port (nullptr restores the one where every disk answers). The
// caller keeps ownership.
void SetDiskAnswerPort(DiskAnswerPort* port);

// Message 5 for a drive whose root could not be listed, with the reason
// when its disk does not answer.
void ShowDriveUnreadable(const std::string& root, ControlHandle owner = nullptr);
