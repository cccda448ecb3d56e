#pragma once
// Installs a small DMC floss table in FlossTables(), as the start-up's load
// leaves the table it reads, for tests of code that looks threads up by
// number or by colour.
#include <array>
#include <string>
#include <vector>

#include "model/color.h"
#include "model/floss_tables.h"

class DmcTableBuilder {
 public:
  // A thread whose five colour values are all `rgb`.
  DmcTableBuilder& Add(const std::string& number, const std::string& name, Color rgb);
  // A thread with its own five colour values (value 2 is its colour).
  DmcTableBuilder& Add(const std::string& number, const std::string& name, const std::array<Color, 5>& values);

  // Replaces the DMC table, its names and its sort order, sets the search
  // count (every record when negative) and marks the table as found. The
  // Y, Cb, Cr of each record come from its colour value 2.
  void Install(int search_count = -1) const;

 private:
  struct Thread {
    std::string Number;
    std::string Name;
    std::array<Color, 5> Values;
  };
  std::vector<Thread> threads_;
};
