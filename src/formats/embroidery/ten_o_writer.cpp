/*
 * Encodes a design as .10o records and writes it together with its colour companions.
 * RelativeMoveWalk supplies the moves, already cut into steps of limited size, and the encoder
 * turns each step into one record and puts control records around it. The resulting string goes to
 * WriteWithCompanions, which handles the files.
 */
#include "formats/embroidery/ten_o_writer.h"

#include <cstdlib>

#include "formats/embroidery/relative_move_walk.h"
#include "formats/embroidery/sewn_threads.h"

namespace {

constexpr std::uint8_t kMove = 0x80;
constexpr std::uint8_t kTenOJumpBit = 0x10;
constexpr std::uint8_t kTenONegativeX = 0x20;
constexpr std::uint8_t kTenONegativeY = 0x40;
constexpr std::uint8_t kStart = 0x8A;
constexpr std::uint8_t kTenOThreadChange = 0x85;
constexpr std::uint8_t kJumpFollows = 0x81;
constexpr std::uint8_t kJumpOver = 0x80;
constexpr std::uint8_t kTenOEnd = 0x87;

void PutTenO(std::string& out, std::uint8_t control, std::uint8_t b2, std::uint8_t b3) {
  out.push_back(static_cast<char>(control));
  out.push_back(static_cast<char>(b2));
  out.push_back(static_cast<char>(b3));
}

void Control(std::string& out, std::uint8_t code) { PutTenO(out, code, 0, 0); }

}  // namespace

std::string EncodeTenO(const PatternModel& pattern) {
  RelativeMoveWalk walk(pattern, kTenOMaxStep);
  std::string out;
  // An estimate of one record per stitch; the string still grows when long moves are split or many
  // control records are added.
  out.reserve(static_cast<std::size_t>(pattern.EmbroideryStitchCount()) * 3 + 64);
  Control(out, kStart);
  bool sewing = false;  // the jump markers wait for the first stitch
  while (walk.Next()) {
    const bool jump = walk.Jump();
    if (sewing && jump && walk.ThreadChanges() == 0) Control(out, kJumpFollows);
    // A move always has a step, so the changes go before its first one.
    for (int c = 0; c < walk.ThreadChanges(); ++c) Control(out, kTenOThreadChange);
    for (const MoveStep& step : walk.Steps()) {
      // A jump step of dx = -3, dy = 5 gives 0x80 | 0x10 | 0x20 = 0xB0, followed by the bytes 5
      // and 3, Y first.
      const auto control = static_cast<std::uint8_t>(kMove | (jump ? kTenOJumpBit : 0) | (step.dx < 0 ? kTenONegativeX : 0) |
                                                     (step.dy < 0 ? kTenONegativeY : 0));
      PutTenO(out, control, static_cast<std::uint8_t>(std::abs(step.dy)), static_cast<std::uint8_t>(std::abs(step.dx)));
      // Stays true from the first sewn step on, so jumps leading to the start of the design get no
      // 0x81 or 0x80 record.
      if (!jump) sewing = true;
    }
    if (sewing && jump) Control(out, kJumpOver);
  }
  Control(out, kTenOEnd);
  return out;
}

std::int16_t Write10OFile(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks,
                          const std::string& path, CompanionPolicy policy) {
  // Both lambdas capture by reference, which holds because WriteWithCompanions calls them before
  // it returns.
  return WriteWithCompanions(
      path, [&pattern] { return EncodeTenO(pattern); },
      [&] { return CompanionsToWrite(BuildColorCompanions(pattern, SewnThreads(pattern, blocks), path, true), policy); });
}
