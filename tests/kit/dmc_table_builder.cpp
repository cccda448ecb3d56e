/*
 * Collects threads in the builder and, on Install, copies them into the shared FlossTables() and
 * sets the found flag in MainState(). Nothing shared changes before Install, and the builder
 * itself stays as it was, so it can be installed again. Records and names are added in the same
 * order and so share one index, which the sort order refers to.
 */
#include "kit/dmc_table_builder.h"

#include <algorithm>
#include <numeric>

#include "model/color_arithmetic.h"
#include "model/main_state.h"

DmcTableBuilder& DmcTableBuilder::Add(const std::string& number, const std::string& name, Color rgb) {
  return Add(number, name, {rgb, rgb, rgb, rgb, rgb});
}

DmcTableBuilder& DmcTableBuilder::Add(const std::string& number, const std::string& name,
                                      const std::array<Color, 5>& values) {
  threads_.push_back({number, name, values});
  return *this;
}

void DmcTableBuilder::Install(int search_count) const {
  FlossTableState& tables = FlossTables();
  tables.DmcFlossTable.Clear();
  tables.DmcFlossNames.Clear();
  tables.DmcFlossOrder.Clear();
  for (const Thread& thread : threads_) {
    DmcFlossRecord record;
    record.RgbValues = thread.Values;
    record.NumberText = thread.Number;
    const Color c = thread.Values[1];
    const auto r = static_cast<std::int16_t>(RedOf(c));
    const auto g = static_cast<std::int16_t>(GreenOf(c));
    const auto b = static_cast<std::int16_t>(BlueOf(c));
    record.LumaY = static_cast<std::uint8_t>(ColorChannel(kChannelY, r, g, b));
    record.ChromaCb = static_cast<std::uint8_t>(ColorChannel(kChannelCb, r, g, b));
    record.ChromaCr = static_cast<std::uint8_t>(ColorChannel(kChannelCr, r, g, b));
    tables.DmcFlossTable.Add(record);
    tables.DmcFlossNames.Add(thread.Name);
  }
  // The sort index orders the records by their number texts, byte by byte.
  std::vector<std::int16_t> order(threads_.size());
  // Record numbers start at 1, hence the a - 1 and b - 1 below. As texts, "3865" comes before
  // "666"; threads with equal numbers keep the order they were added in.
  std::iota(order.begin(), order.end(), std::int16_t{1});
  std::stable_sort(order.begin(), order.end(), [&](std::int16_t a, std::int16_t b) {
    return threads_[static_cast<std::size_t>(a - 1)].Number < threads_[static_cast<std::size_t>(b - 1)].Number;
  });
  for (std::int16_t record : order) tables.DmcFlossOrder.Add(record);
  const int count = static_cast<int>(threads_.size());
  // With three threads, -1 gives 3, 2 gives 2 and 10 is cut to 3.
  tables.DmcSearchCount = static_cast<std::int16_t>(search_count < 0 ? count : std::min(search_count, count));
  MainState().DmcTableFound = true;
}
