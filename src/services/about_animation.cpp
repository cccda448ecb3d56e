/*
 * Steps frames 1 to 17 in a ring and derives each one's show time and strip offset: frame 3 sits
 * at -2490.
 */
#include "services/about_animation.h"

int NextAnimationFrame(int frame) { return frame % kAnimationFrameCount + 1; }

int AnimationFrameInterval(int frame) {
  switch (frame) {
    case 1: return 1000;
    case 2:
    case 3: return 50;
    case 4: return 700;
    default: return 100;
  }
}

float AnimationStripLeft(int frame) { return -static_cast<float>(frame - 1) * kAnimationFrameWidth; }
