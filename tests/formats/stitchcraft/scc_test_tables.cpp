/*
 * Puts a known, small set of thread records into the global floss tables and one text into the
 * language texts. Loading starts from an empty table state, so repeated loads do not add up, and
 * clearing undoes the tables, the DMC flag and the texts together.
 */
#include "scc_test_tables.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "model/floss_tables.h"
#include "model/main_state.h"
#include "services/language_texts.h"

namespace {

OneBasedList<BrandFlossEntry> Table(std::initializer_list<std::pair<const char*, const char*>> entries) {
  OneBasedList<BrandFlossEntry> table;
  for (const auto& [number, name] : entries) table.Add({number, name, 0});
  std::vector<std::int16_t> order;
  for (int i = 1; i <= table.Count(); ++i) order.push_back(static_cast<std::int16_t>(i));
  // SortIndex does not give a record's own rank: entry i receives the record number that stands at
  // place i in number order. For records B, A the order is 2, 1, so entry 1 stores 2.
  std::sort(order.begin(), order.end(), [&](int a, int b) { return table[a].FlossNumber < table[b].FlossNumber; });
  for (int i = 1; i <= table.Count(); ++i) table[i].SortIndex = order[static_cast<std::size_t>(i - 1)];
  return table;
}

}  // namespace

void LoadSccTestTables() {
  FlossTables() = FlossTableState{};
  FlossTableState& t = FlossTables();
  // DMC by number text; the order lists the records by their numbers.
  const std::pair<const char*, const char*> dmc[] = {{"310", "Black"}, {"Blanc", "Snow white"}, {"Ecru", "Ecru"}};
  for (const auto& [number, name] : dmc) {
    DmcFlossRecord record;
    record.NumberText = number;
    t.DmcFlossTable.Add(record);
    t.DmcFlossNames.Add(name);
  }
  for (std::int16_t i : {1, 2, 3}) t.DmcFlossOrder.Add(i);
  MainState().DmcTableFound = true;
  t.DmcLightEffectsTable() = Table({{"0", "Natural linen"}, {"5", "Grey linen"}});
  t.AnchorFlossTable() = Table({{"1", "Snow"}, {"403", "Black"}});
  t.AnchorAltFlossTable() = Table({{"8000", "Wool white"}});
  t.CoatsFlossTable() = Table({{"8001", "Coats white"}});
  t.AppletonFlossTable() = Table({{"991", "Bright white"}});
  t.MadeiraFlossTable() = Table({{"2400", "Madeira black"}});
  t.RajmahalFlossTable() = Table({{"21", "Gold"}});
  // The text is entered under number 6110, which stands on the line before it.
  Languages().LanguageTexts = ParseLanguageFile("6110\n" + std::string(kUnknownText) + "\n");
}

void ClearSccTestTables() {
  FlossTables() = FlossTableState{};
  MainState().DmcTableFound = false;
  Languages().LanguageTexts.Clear();
}
