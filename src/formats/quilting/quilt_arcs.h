#pragma once
// Arcs of the quilting formats become chords whose angular step depends on
// the radius: the larger the circle, the finer the step.
#include <cstdint>

// The value of pi the arcs and angles of the quilting formats work with,
// short of the true value in the eighth digit.
inline constexpr double kQuiltPi = 3.1415925;

// The step in degrees for an arc of the radius in millimetres: 20 below
// 10^0.5 mm, then 10, 5, 2.5 and 1.25 for each further half decade and 1
// from 10^4.5 mm on. Throws std::domain_error for a radius of 0 or less,
// below 10^-2.5 mm or from 10^6.5 mm on.
double ArcStepDegrees(double radius_mm);
