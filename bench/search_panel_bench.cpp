// The found-files list filled with 10,000 hits, as a search hands them over
// (the rows in the chosen order, grouped or not) and as a new order refills
// them. Each run reports the whole fill, from the rows' sort to the last
// batch listed, and the longest the event loop waited: the list's first
// batch, or one pass of the loop while the rest is appended. The fill must
// stay under one second and every wait under 50 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "mainwindow/forms/search_panel_results.h"
#include "mainwindow/search_results.h"
#include "mainwindow/search_state.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kHits = 10000;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

OneBasedList<SearchResult> MakeHits() {
  static constexpr const char* kExtensions[] = {"pat", "xsd", "dst", "pes", "jef", "uxs", "qli"};
  OneBasedList<SearchResult> hits;
  for (int i = 0; i < kHits; ++i) {
    char path[96];
    // Names in no particular order, over a few folders and extensions.
    std::snprintf(path, sizeof path, "/patterns/folder%02d/design%05d.%s", i % 37, (i * 7919) % kHits,
                  kExtensions[i % 7]);
    SearchResult hit;
    hit.Path = path;
    if (i % 11 == 0) hit.ArchivePath = "/patterns/archive.zip";
    hit.FileDate = 1600000000 + (i * 86413) % 100000000;
    hit.FileSize = 1000 + (i * 104729) % 900000;
    hit.Width = 100;
    hit.Height = 80;
    hit.Version = "v" + std::to_string(1 + i % 9) + "." + std::to_string(i % 13);
    hits.Add(std::move(hit));
  }
  return hits;
}

struct FillTimes {
  double Whole = 0;
  double LongestWait = 0;
};

// One fill as the panel makes it: the rows, the first batch, the rest
// while the event loop runs; `reselect` is selected (the shown file).
FillTimes Fill(SearchResultList& list, const OneBasedList<SearchResult>& hits, int order, bool group,
               int reselect) {
  FillTimes times;
  const Clock::time_point start = Clock::now();
  const std::vector<SearchRow> rows = FillSearchResults(hits, order, group);
  list.Fill(rows);
  if (reselect >= 0) list.SelectRow(reselect);
  times.LongestWait = Milliseconds(Clock::now() - start);
  while (list.Filling()) {
    const Clock::time_point pass = Clock::now();
    QCoreApplication::processEvents();
    times.LongestWait = std::max(times.LongestWait, Milliseconds(Clock::now() - pass));
  }
  times.Whole = Milliseconds(Clock::now() - start);
  return times;
}

void Report(benchmark::State& state, const std::vector<FillTimes>& runs) {
  double whole = 0;
  double longest = 0;
  double longest_whole = 0;
  for (const FillTimes& t : runs) {
    whole += t.Whole;
    longest = std::max(longest, t.LongestWait);
    longest_whole = std::max(longest_whole, t.Whole);
  }
  state.counters["fill_ms"] = runs.empty() ? 0 : whole / static_cast<double>(runs.size());
  state.counters["slowest_fill_ms"] = longest_whole;
  state.counters["longest_wait_ms"] = longest;
  if (longest_whole >= 1000 || longest >= 50) state.SkipWithError("a fill took a second or a wait 50 ms");
}

// Arg 0: not grouped, 1: grouped by type.
void BM_FillFoundFiles(benchmark::State& state) {
  const OneBasedList<SearchResult> hits = MakeHits();
  const bool group = state.range(0) != 0;
  SearchResultList list;
  list.resize(260, 110);
  list.show();
  std::vector<FillTimes> runs;
  for (auto _ : state) runs.push_back(Fill(list, hits, 0, group, 0));
  Report(state, runs);
}
BENCHMARK(BM_FillFoundFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A new order over a full list: the rows again, the shown file (a row far
// down) selected again.
void BM_RefillForAnotherOrder(benchmark::State& state) {
  const OneBasedList<SearchResult> hits = MakeHits();
  SearchResultList list;
  list.resize(260, 110);
  list.show();
  Fill(list, hits, 0, false, 0);
  std::vector<FillTimes> runs;
  int order = 0;
  for (auto _ : state) {
    order = (order + 1) % 4;
    runs.push_back(Fill(list, hits, order, state.range(0) != 0, kHits - 17));
  }
  Report(state, runs);
}
BENCHMARK(BM_RefillForAnotherOrder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
