#pragma once
// The sounds of window events: Sounds/Tolvarenne<n>.wav.
#include <cstdint>

namespace event_sound {
inline constexpr std::int16_t kButtonClick = 1;   // waited for
inline constexpr std::int16_t kDialogActive = 2;  // asynchronous
inline constexpr std::int16_t kMoreButton = 3;    // waited for
}  // namespace event_sound

// Plays the sound of that number when the setting PlaySnds is on: waiting
// for its end unless asynchronous. A missing file plays nothing.
void PlayEventSound(std::int16_t number, bool asynchronous);
