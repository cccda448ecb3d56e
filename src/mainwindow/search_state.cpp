/*
 * Keeps one search state, built on first call and shared by reference.
 */
#include "mainwindow/search_state.h"

SearchState& SearchRun() {
  static SearchState state;
  return state;
}
