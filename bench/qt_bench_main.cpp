// The main of the benchmarks that draw through Qt: an off-screen
// application for the fonts and pictures (a widget application where the
// benchmark measures widgets), the program's memory policy, then the
// benchmarks.
#include <benchmark/benchmark.h>

#ifdef TOLVARENNE_BENCH_WIDGETS
#include <QApplication>
using BenchApplication = QApplication;
#else
#include <QGuiApplication>
using BenchApplication = QGuiApplication;
#endif
#include <QTemporaryDir>
#include <cstdlib>

#include "base/memory_policy.h"

int main(int argc, char** argv) {
  KeepFreedMemoryForReuse();
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QTemporaryDir runtime_dir;
  if (!std::getenv("XDG_RUNTIME_DIR") && runtime_dir.isValid())
    setenv("XDG_RUNTIME_DIR", runtime_dir.path().toLocal8Bit().constData(), 1);
  BenchApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
