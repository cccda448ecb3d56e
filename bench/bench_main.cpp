// The main of the benchmarks: the program's memory policy, then the
// benchmarks, so repeated reads run as they do in the program.
#include <benchmark/benchmark.h>

#include "base/memory_policy.h"

int main(int argc, char** argv) {
  KeepFreedMemoryForReuse();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
