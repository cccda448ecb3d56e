#include "base/day_and_version.h"

#include <cmath>

std::int32_t DateToDayNumber(int year, int month, int day) {
  double y = year;
  double m = month;
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year.
  if (month == 1 || month == 2) {
    y -= 1;
    m += 12;
  }
  const double a = std::floor(y / 100);
  const double b = 2 - a + std::floor(a / 4);
  // For 2000-01-01, y is 1999, m 13 and b -13: 2452653 + 428 + 1 - 13 - 1524 = 2451545.
  return static_cast<std::int32_t>(std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + day + b - 1524);
}

std::string FormatVersionNumber(std::int32_t version) {
  const std::string digits = std::to_string(version);
  if (digits.size() == 5) return digits.substr(0, 1) + "." + digits.substr(1, 2) + "." + digits.substr(3, 2);
  if (digits.size() == 6) return digits.substr(0, 2) + "." + digits.substr(2, 2) + "." + digits.substr(4, 2);
  return "";
}
