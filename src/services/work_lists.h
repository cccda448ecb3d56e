#pragma once
// The two work lists the main window keeps hidden: a sorted one that orders
// texts (with a number each) ascending without regard to case, equal texts in
// the order they came, and a plain one that keeps lines in the order added.
// The export run fills the sorted list with the names it skipped, the page
// planner the plain list with its notes; the messages read them.
#include <string>
#include <vector>

struct WorkItem {
  std::string Text;
  int Data = 0;  // the item data of a list box row
};

struct WorkListState {
  std::vector<WorkItem> SortedWorkList;
  std::vector<std::string> PlainWorkList;
};

WorkListState& WorkLists();

// Adds the text to the sorted list after every item that does not sort
// after it; returns its index (0-based).
int AddSortedWorkItem(const std::string& text, int data = 0);
