// Freed memory kept for the next read goes back once the reads rest: after
// large designs are read one after another and the heartbeat has idled a
// little, the process holds little more than what it uses.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "base/memory_policy.h"
#include "fake_heartbeat.h"
#include "formats/embroidery/dst_reader.h"
#include "formats/embroidery/dst_writer.h"
#include "formats/embroidery/dxf_reader.h"
#include "formats/embroidery/dxf_writer.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/pattern_model.h"

namespace {

double ResidentBytes() {
  long pages = 0, resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(statm);
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// What the program's allocations hold: the heap's used blocks and the
// blocks mapped on their own.
double InUseBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

// A zigzag of n stitches over 20 threads.
PatternModel Design(int stitches, OneBasedList<std::int16_t>& blocks) {
  ModelBuilder builder;
  builder.Embroidery(3000, 2000);
  for (int c = 1; c <= 20; ++c) {
    builder.AddColor(c, "DMC", std::to_string(300 + c), 0x0A0B0C * c);
    blocks.Add(static_cast<std::int16_t>(c));
  }
  PatternModel design = builder.Build();
  design.EmbroideryStitches.Reserve(stitches);
  for (int i = 0; i < stitches; ++i) {
    const auto x = static_cast<std::int16_t>(600 + (i % 2) * 80 + (i % 2000));
    const auto y = static_cast<std::int16_t>(700 + (i % 1000) * 2);
    design.EmbroideryStitches.Add({x, y, static_cast<std::uint8_t>(1 + i / (stitches / 20)), 0});
  }
  return design;
}

}  // namespace

TEST(MemoryAtRest, FreedMemoryGoesBackOnceTheReadsRest) {
  KeepFreedMemoryForReuse();
  const double program = ResidentBytes() - InUseBytes();  // code, libraries, stacks

  TempFolder folder;
  const std::string dxf = folder.File("large.dxf");
  const std::string dst = folder.File("large.dst");
  {
    OneBasedList<std::int16_t> blocks;
    const PatternModel design = Design(400000, blocks);
    ASSERT_EQ(WriteDXFFile(design, blocks, dxf, CompanionPolicy::kReplace), kStageIdle);
    ASSERT_EQ(WriteDSTFile(Design(3000000, blocks), blocks, dst, CompanionPolicy::kReplace), kStageIdle);
  }

  // Browsing: each design read replaces the one shown; the last stays.
  PatternModel shown;
  for (const std::string& path : {dxf, dst, dxf, dst}) {
    PatternModel read;
    ResetPattern(read);
    MainState().CurrentPatternPath = path;
    ASSERT_TRUE(path == dxf ? ReadDXFFile(read) : ReadDSTFile(read)) << path;
    shown = std::move(read);
  }
  ASSERT_GT(shown.EmbroideryStitchCount(), 2900000);
  const double kept = ResidentBytes() - program;

  // The rest counts from the first tick that sees the reads; the last tick
  // comes after it, however late the ticks run on a busy machine.
  FakeHeartbeat port;
  RunHeartbeatTick(port);
  const auto rested = std::chrono::steady_clock::now() + kReadRestBeforeReturning + std::chrono::milliseconds(100);
  while (std::chrono::steady_clock::now() < rested) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    RunHeartbeatTick(port);
  }
  const double in_use = InUseBytes();
  const double resident = ResidentBytes() - program;
  RecordProperty("kept_mb", static_cast<int>(kept / 1e6));
  RecordProperty("resident_mb", static_cast<int>(resident / 1e6));
  RecordProperty("in_use_mb", static_cast<int>(in_use / 1e6));
  EXPECT_LE(resident, 1.5 * in_use) << "kept while reading " << kept / 1e6 << " MB";
}

TEST(MemoryAtRest, ReturnedOnceARestAfterTheLastRead) {
  using std::chrono::milliseconds;
  const auto start = std::chrono::steady_clock::now();
  const auto rest = kReadRestBeforeReturning;
  NotePatternRead();
  EXPECT_FALSE(ReturnFreedMemoryAtRest(start));  // the read is seen
  EXPECT_FALSE(ReturnFreedMemoryAtRest(start + rest - milliseconds(1)));
  EXPECT_TRUE(ReturnFreedMemoryAtRest(start + rest));
  EXPECT_FALSE(ReturnFreedMemoryAtRest(start + 10 * rest));  // once a rest
  NotePatternRead();
  EXPECT_FALSE(ReturnFreedMemoryAtRest(start + 10 * rest));
  EXPECT_TRUE(ReturnFreedMemoryAtRest(start + 11 * rest));
}
