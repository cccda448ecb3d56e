#pragma once
// What the event sounds need of the platform: playing a WAV file. The window
// installs a player at start-up; until then (and in tests that install none)
// nothing is played.
#include <string>

class SoundPort {
 public:
  virtual ~SoundPort() = default;
  // Plays the file; with wait, returns when it has ended (or a short time
  // limit has passed), else at once. Silent when there is no sound device.
  virtual void PlaySound(const std::string& path, bool wait) = 0;
};

// The installed port; never null.
SoundPort& Sounds();
// Installs a port (nullptr restores the silent one). The caller keeps
// ownership.
void SetSoundPort(SoundPort* port);
