#include "services/sound_port.h"

namespace {
class SilentPort : public SoundPort {
 public:
  void PlaySound(const std::string&, bool) override {}
};
SilentPort silent_port;
SoundPort* installed_port = &silent_port;
}  // namespace

SoundPort& Sounds() { return *installed_port; }

void SetSoundPort(SoundPort* port) { installed_port = port ? port : &silent_port; }
