#pragma once
// The halving search of the program's sorted tables.
#include "base/numbers.h"

// Searches positions low..high; compare(at, record) sets the record found at
// position at and gives key <=> the key there. Returns the record of the
// first match, 0 when there is none. The middle is rounded half to even, as
// the tables were always searched, so equal keys resolve the same way.
template <class Compare>
int Halve(int low, int high, Compare compare) {
  while (low <= high) {
    const int mid = static_cast<int>(RoundHalfEven((low + high) / 2.0));
    int record = 0;
    const int order = compare(mid, record);
    if (order < 0) {
      high = mid - 1;
    } else if (order > 0) {
      low = mid + 1;
    } else {
      return record;
    }
  }
  return 0;
}
