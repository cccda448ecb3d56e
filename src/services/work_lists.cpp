/*
 * Holds the one pair of work lists the whole process shares; insertion finds its place by binary
 * search, so the sorted list must stay in order.
 */
#include "services/work_lists.h"

#include <algorithm>

#include "base/ascii_case.h"

WorkListState& WorkLists() {
  static WorkListState state;
  return state;
}

int AddSortedWorkItem(const std::string& text, int data) {
  auto& list = WorkLists().SortedWorkList;
  const auto at = std::upper_bound(list.begin(), list.end(), text, [](const std::string& t, const WorkItem& item) {
    return LessWithoutCase(t, item.Text);
  });
  const auto placed = list.insert(at, WorkItem{text, data});
  return static_cast<int>(placed - list.begin());
}
