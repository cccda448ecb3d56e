#pragma once
// The thread charts of the machine families that number their threads by
// position in a fixed chart instead of storing colours: Brother (PES),
// Janome (JEF, JEF+, SEW) and Husqvarna (SHV). One shared table holds the
// chart of the last use; each user fills it right before reading it.
#include <array>
#include <cstdint>
#include <string>

#include "model/color.h"

struct MachineThreadEntry {
  std::int16_t Code = 0;  // the maker's thread number
  std::string Name;
  Color Rgb = 0;
};

using MachineThreadTable = std::array<MachineThreadEntry, 256>;

MachineThreadTable& MachineThreadChart();

// Every entry "Not Defined", then the Brother threads 1..61 of the variant
// that the embroidery palette choice selects (none above 4).
void FillBrotherChart(int emb_pal_id);
// Every entry "Not Defined", then the Janome threads 1..78 of the variant of
// the palette choice.
void FillJanomeChart(int emb_pal_id);
// Every entry "Not Defined", then the Husqvarna threads.
void FillHusqvarnaChart();

// The same for the program's palette choice (the setting EmbPalID).
void FillBrotherChart();
void FillJanomeChart();
