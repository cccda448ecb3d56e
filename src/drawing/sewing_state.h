#pragma once
// The program-wide state of the stitch-out: the Sew command sets
// SewingRunning before it redraws the preview, a second click clears it, and
// the path drawing then sews the design out stitch by stitch.
struct SewingState {
  bool SewingRunning = false;
};

SewingState& Sewing();
