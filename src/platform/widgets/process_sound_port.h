#pragma once
// Event sounds through the aplay program of ALSA, started from an argument
// list (never a shell) through the one starter (base/program_run.h). Without
// the program or a sound device it is silent; a waited sound never holds the
// window for more than a short limit.
#include <QString>

#include "services/sound_port.h"

class ProcessSoundPort : public SoundPort {
 public:
  // The program may be given for tests; by default aplay is looked up on the path.
  explicit ProcessSoundPort(QString program = {});
  void PlaySound(const std::string& path, bool wait) override;
  // The longest wait for a sound's end.
  static constexpr int kWaitLimitMs = 2000;

 private:
  QString program_;
  // A player the system refused to start as the account is told of once.
  bool refusal_told_ = false;
};
