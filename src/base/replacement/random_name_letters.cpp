/*
 * Draws random names from a generator kept per thread, and recognises such names later by their
 * shape alone, as no record of the drawn ones is kept.
 */
#include "base/replacement/random_name_letters.h"

#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <random>

std::string RandomNameLetters(std::size_t count) {
  static constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  thread_local std::mt19937_64 generator;
  thread_local pid_t seeded_in = 0;
  // A fork copies the generator's state, so without a new seed parent and child would draw the
  // same letters.
  if (seeded_in != ::getpid()) {
    std::random_device device;
    generator.seed((static_cast<std::uint64_t>(device()) << 32) ^ device() ^ static_cast<std::uint64_t>(::getpid()));
    seeded_in = ::getpid();
  }
  // Both bounds are included: 62 characters give 0 to 61.
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string letters(count, '0');
  for (char& c : letters) c = kAlphabet[pick(generator)];
  return letters;
}

bool IsNameWithRandomLetters(std::string_view name, std::string_view prefix, std::size_t count,
                             std::string_view suffix) {
  // With the exact length, prefix and suffix cannot overlap: 2, 6 and 4 need 12.
  if (name.size() != prefix.size() + count + suffix.size()) return false;
  if (!name.starts_with(prefix) || !name.ends_with(suffix)) return false;
  for (char c : name.substr(prefix.size(), count))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}
