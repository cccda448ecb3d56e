#include "model/cell_classification.h"

CellParts& CellPartList() {
  static CellParts parts;
  return parts;
}

void CellParts::Add(std::int16_t kind) {
  // Element -1 counts the main stitch too (the caller sets it to 1 first), so
  // the n-th part goes to element n.
  ++values_[0];
  (*this)[values_[0] - 1] = kind;
}

std::int16_t QuarterPresenceMask(const StitchCell& cell) {
  const std::int16_t mask = static_cast<std::int16_t>((cell.TopLeft ? 1 : 0) | (cell.TopRight ? 2 : 0) |
                                                      (cell.BottomLeft ? 4 : 0) | (cell.BottomRight ? 8 : 0));
  CellPartList()[0] = mask;
  return mask;
}

std::int16_t RemapStitchKind(std::int16_t kind, std::int16_t flags) {
  if ((flags & kQuartersAsThreeQuarters) && !(flags & kNoMerging) && kind >= 8 && kind <= 11)
    kind = static_cast<std::int16_t>(kind - 6);
  if (flags & kHalvesAsFull) {
    if (kind == kCellHalfFalling) kind = kCellFull;
    else if (kind == kCellHalfRising) kind = kCellFullRising;
  }
  return kind;
}

namespace {
std::int16_t Quarter(int n) { return static_cast<std::int16_t>(kCellQuarter0 + n); }

// Every non-empty quarter as a part of its own: a petite where the form byte
// says so (when petites count), else a quarter stitch.
std::int16_t ListEveryQuarter(const std::uint8_t (&q)[4], int petite_bits) {
  CellParts& parts = CellPartList();
  parts[-1] = 1;
  for (int n = 0; n < 4; ++n) {
    if (!q[n]) continue;
    parts.Add(static_cast<std::int16_t>((petite_bits >> n & 1) ? kCellPetite0 + n : kCellQuarter0 + n));
  }
  return kCellMixed;
}
}  // namespace

std::int16_t ClassifyCellStitches(const StitchCell& cell, std::int16_t flags) {
  CellParts& parts = CellPartList();
  parts.Clear();
  const std::int16_t presence = QuarterPresenceMask(cell);
  const std::uint8_t q[4] = {cell.TopLeft, cell.TopRight, cell.BottomLeft, cell.BottomRight};
  const bool merging = !(flags & kNoMerging);
  auto remap = [flags](int kind) { return RemapStitchKind(static_cast<std::int16_t>(kind), flags); };

  const int petite_bits = cell.FormFlags & 15;
  if (!(flags & kIgnorePetites) && petite_bits != 0) return ListEveryQuarter(q, petite_bits);

  if (q[0] == q[1] && q[1] == q[2] && q[2] == q[3]) {
    if (!q[0]) return kCellEmpty;
    parts[-1] = 1;
    return kCellFull;
  }

  parts[-1] = 1;
  // A triple of equal quarters with the fourth different: the three-quarter
  // stitch, or, when the triple is empty, the fourth quarter alone.
  struct Triple {
    int a, b, c, odd;
    CellKind three_quarter;
  };
  static constexpr Triple kTriples[] = {
      {0, 1, 2, 3, kCellThreeQuarter012},
      {0, 1, 3, 2, kCellThreeQuarter013},
      {0, 2, 3, 1, kCellThreeQuarter023},
      {1, 2, 3, 0, kCellThreeQuarter123},
  };
  if (merging) {
    for (const Triple& t : kTriples) {
      if (q[t.a] != q[t.b] || q[t.b] != q[t.c]) continue;
      if (!q[t.a]) return remap(Quarter(t.odd));
      if (q[t.odd]) parts.Add(remap(Quarter(t.odd)));
      return t.three_quarter;
    }
    if (q[0] && q[0] == q[3]) {
      const std::int16_t kind = remap(kCellHalfFalling);
      if (kind == kCellHalfFalling) {
        if (q[1]) parts.Add(Quarter(1));
        if (q[2]) parts.Add(Quarter(2));
      }
      return kind;
    }
    if (q[1] && q[1] == q[2]) {
      const std::int16_t kind = remap(kCellHalfRising);
      if (kind == kCellHalfRising) {
        if (q[0]) parts.Add(Quarter(0));
        if (q[3]) parts.Add(Quarter(3));
      }
      return kind;
    }
  } else {
    return ListEveryQuarter(q, 0);
  }

  // Different colours: the main quarter is the one touching both others in a
  // triple, the lower-numbered one in a pair; only diagonal pairs remap.
  switch (presence) {
    case 3: parts.Add(9); return 8;
    case 5: parts.Add(10); return 8;
    case 6: parts.Add(remap(10)); return remap(9);
    case 7: parts.Add(9); parts.Add(10); return 8;
    case 9: parts.Add(remap(11)); return remap(8);
    case 10: parts.Add(11); return 9;
    case 11: parts.Add(8); parts.Add(11); return 9;
    case 12: parts.Add(11); return 10;
    case 13: parts.Add(8); parts.Add(11); return 10;
    case 14: parts.Add(9); parts.Add(10); return 11;
    case 15: parts.Add(9); parts.Add(10); parts.Add(11); return 8;
    default: return ListEveryQuarter(q, 0);
  }
}
