// A region of a million cells converts on a thread with a 256 KiB stack:
// neither the fill nor the walk may take call-stack space per cell.
#include <gtest/gtest.h>
#include <pthread.h>

#include <exception>

#include "formats/embroidery/conversion/chart_conversion.h"
#include "kit/model_builder.h"
#include "model/conversion_state.h"

namespace {

struct Job {
  PatternModel* pattern = nullptr;
  ConversionResult result;
  std::exception_ptr error;
};

void* ConvertOnThread(void* argument) {
  Job& job = *static_cast<Job*>(argument);
  try {
    job.result = ConvertCrossesToStitches(*job.pattern, ConversionOptions{});
  } catch (...) {
    job.error = std::current_exception();
  }
  return nullptr;
}

TEST(LargeRegionTest, AMillionCellRegionOnASmallStack) {
  constexpr int kSide = 1000;
  ModelBuilder b;
  b.Chart(kSide, kSide).AddColor(1, "DMC", "310", 0);
  for (int y = 1; y <= kSide; ++y) b.Model().Grid.FillRow(1, y, kSide, StitchCell{1, 1, 1, 1, 0});
  b.Model().Palette[1].UsageFlags = kUsedByCells;
  PatternModel pattern = b.Build();
  Conversion().ExportColorOrder.Clear();

  Job job;
  job.pattern = &pattern;
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 256 * 1024), 0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, &ConvertOnThread, &job), 0);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  pthread_attr_destroy(&attributes);
  if (job.error) std::rethrow_exception(job.error);

  EXPECT_EQ(job.result.Refusal, ConversionRefusal::kNone);
  int jumps = 0;
  int needle = 0;
  for (const PointStitch& s : pattern.EmbroideryStitches) {
    jumps += s.Style == 1;
    needle += s.Style <= 1;
  }
  // One region: the jump to the middle, which is the first cross's corner
  // too, and seven points for every cross.
  EXPECT_EQ(jumps, 1);
  EXPECT_EQ(needle, 1 + 7 * kSide * kSide);
}

}  // namespace
