/*
 * Holds the one process-wide sound port, which starts as a do-nothing player so that callers need
 * no null check.
 */
#include "services/sound_port.h"

namespace {
class SilentSound : public SoundPort {
 public:
  void PlaySound(const std::string&, bool) override {}
};
SilentSound silent_sound;
SoundPort* installed_sound = &silent_sound;
}  // namespace

SoundPort& Sounds() { return *installed_sound; }

void SetSoundPort(SoundPort* port) { installed_sound = port ? port : &silent_sound; }
