#pragma once
// The nearest colour of a fixed list (a thread chart, the AutoCAD colours),
// as the writers of formats that store no colour of their own choose it.
#include <span>

#include "model/color.h"

// The position 1..size of the candidate nearest to `color` by the squared
// distance of their Y, Cb and Cr channels; among equal distances the lowest
// position. 0 when there is no candidate.
int NearestColorPosition(Color color, std::span<const Color> candidates);
