#pragma once
// The paper sizes the print panel offers: the printer object's standard codes
// 1..13, each with its fixed list text and its size in millimetres.
#include <string>

inline constexpr int kFirstPaperCode = 1;
inline constexpr int kLastPaperCode = 13;

struct PaperSizeEntry {
  int Code = 0;
  const char* Text = "";
  float WidthMm = 0;
  float HeightMm = 0;
};

// The size of a code 1..13; nullptr for any other.
const PaperSizeEntry* FindPaperSize(int code);
