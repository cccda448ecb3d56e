#pragma once
// Code that sets controls mutes their handlers through EventsMuted; these
// put the flag back as it was, so muting may nest.
#include "model/main_state.h"

// Sets EventsMuted for its lifetime, then puts back what was there.
class EventsMutedScope {
 public:
  EventsMutedScope() : was_(MainState().EventsMuted) { MainState().EventsMuted = true; }
  ~EventsMutedScope() { MainState().EventsMuted = was_; }
  EventsMutedScope(const EventsMutedScope&) = delete;
  EventsMutedScope& operator=(const EventsMutedScope&) = delete;

 private:
  bool was_;
};

// Runs `body` with the handlers muted.
template <typename F>
void Muted(F body) {
  EventsMutedScope muted;
  body();
}
