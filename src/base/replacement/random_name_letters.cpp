#include "base/replacement/random_name_letters.h"

#include <unistd.h>

#include <cstdint>
#include <random>
#include <string_view>

std::string RandomNameLetters(std::size_t count) {
  static constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  thread_local std::mt19937_64 generator;
  thread_local pid_t seeded_in = 0;
  if (seeded_in != ::getpid()) {
    std::random_device device;
    generator.seed((static_cast<std::uint64_t>(device()) << 32) ^ device() ^ static_cast<std::uint64_t>(::getpid()));
    seeded_in = ::getpid();
  }
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string letters(count, '0');
  for (char& c : letters) c = kAlphabet[pick(generator)];
  return letters;
}
