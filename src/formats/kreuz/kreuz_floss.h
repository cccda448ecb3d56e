#pragma once
// Kreuz colours arrive as plain RGB; each is replaced by the nearest thread
// of the DMC table, so a Kreuz chart reads as a DMC chart whenever that
// table is loaded.
#include <cstdint>
#include <vector>

#include "model/pattern_model.h"

// Y, Cb and Cr of the colours searched, worked out once per read rather
// than once per palette entry.
struct DmcSearchChannels {
  std::int16_t Y = 0;
  std::int16_t Cb = 0;
  std::int16_t Cr = 0;
};
// Records 1..DmcSearchCount of the DMC table (element 0 unused).
std::vector<DmcSearchChannels> DmcSearchTable();

// The DMC record nearest in Y, Cb and Cr to the entry's colour, 0 when no
// record is searched. Equal distances keep the earlier record. Leaves the
// entry's channels in ColorY, ColorCb and ColorCr.
std::int16_t NearestDmcIndex(const PatternModel& pattern, int index);
// The same over channels already worked out by DmcSearchTable.
std::int16_t NearestDmcIndex(const PatternModel& pattern, int index, const std::vector<DmcSearchChannels>& table);

// Completes entry `index`: the nearest DMC thread, or a custom thread
// numbered by its index that keeps the file's colour when the table is
// empty; symbol code index + 32 in Arial.
void MatchKreuzFloss(PatternModel& pattern, int index);
void MatchKreuzFloss(PatternModel& pattern, int index, const std::vector<DmcSearchChannels>& table);
