#pragma once
// The Pattern Maker files the tests, the fixtures and the fuzz seeds share.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/pattern_maker_file.h"

// The seven versions the reader knows.
const std::vector<std::uint16_t>& PatternMakerVersions();

// A file of the version with a few colours of every kind the version has
// (a blended colour, a bead colour and notes from version 4 on), texts,
// line styles, a symbol font, a 4 x 3 grid with cell records, knots, lines,
// beads, lettering in 5.x, and an end record before the last object.
PatternMakerFile SampleFile(std::uint16_t version);

// The name of the sample's checked-in fixture: "pm407.pat", "pm516.xsd" ...
std::string SampleFileName(std::uint16_t version);
