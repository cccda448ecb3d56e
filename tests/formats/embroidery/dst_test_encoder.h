#pragma once
// Builds DST files for the tests: a header and three-byte records encoded
// straight from the format's bit table.
#include <cstdint>
#include <string>

enum class DstTestKind { kStitch, kJump, kColorChange, kMoveOnly };

// The record of a move (each axis within -121..121, Y up) and its kind.
std::string EncodeDstRecord(int dx, int dy, DstTestKind kind);

// The end record.
inline std::string DstEndRecord() { return std::string("\x00\x00\xF3", 3); }

// A 512-byte header with the given fields, blank-padded.
std::string DstHeaderBytes(int stitch_count, int plus_x, int minus_x, int plus_y, int minus_y,
                           const std::string& label = "LA:Test");
