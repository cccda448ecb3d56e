/*
 * Numbers each point as it is passed, tells the watcher, then raises the armed signal if the
 * number matches; arming restarts the numbering.
 */
#include "base/replacement/crash_points.h"

#include <csignal>

#include <atomic>
#include <utility>

namespace {

std::atomic<std::int64_t> g_crash_point{-1};
std::atomic<int> g_crash_signal{SIGKILL};
std::atomic<std::int64_t> g_points_passed{0};
// Not atomic, so set it while no other thread passes a point.
std::function<void(std::int64_t)> g_watcher;

void ArmCrashPoint(std::int64_t point, int signal) {
  g_points_passed.store(0, std::memory_order_relaxed);
  g_crash_signal.store(signal, std::memory_order_relaxed);
  g_crash_point.store(point, std::memory_order_relaxed);
}

}  // namespace

void PassCrashPoint() {
  // Yields the count before the increment: the first point after arming is 0, and an armed -1
  // matches none.
  const std::int64_t point = g_points_passed.fetch_add(1, std::memory_order_relaxed);
  if (g_watcher) g_watcher(point);
  if (point == g_crash_point.load(std::memory_order_relaxed)) std::raise(g_crash_signal.load(std::memory_order_relaxed));
}

void KillAtCrashPoint(std::int64_t point) { ArmCrashPoint(point, SIGKILL); }

void StopAtCrashPoint(std::int64_t point) { ArmCrashPoint(point, SIGSTOP); }

std::int64_t CrashPointsPassed() { return g_points_passed.load(std::memory_order_relaxed); }

void WatchCrashPoints(std::function<void(std::int64_t)> watcher) { g_watcher = std::move(watcher); }
