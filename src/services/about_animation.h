#pragma once
// The about box's animation: a strip of 17 frames of 1245 twips seen
// through a window, each frame shown for its own time.
#include <cstdint>

inline constexpr int kAnimationFrameCount = 17;
inline constexpr float kAnimationFrameWidth = 1245;  // twips
inline constexpr int kAnimationFirstInterval = 1000;  // ms, frame 1 when the box opens

// The frame after `frame` (17 is followed by 1).
int NextAnimationFrame(int frame);
// How long a frame shows: 1000 ms for frame 1, 50 for 2 and 3, 700 for 4,
// 100 for 5 to 17.
int AnimationFrameInterval(int frame);
// The strip's left edge (twips) that shows the frame.
float AnimationStripLeft(int frame);
