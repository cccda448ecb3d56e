/*
 * Reads the local time with its UTC offset and writes it in the PDF date form; a time that cannot
 * be converted gives the default moment, midnight on 1 January 2000 at offset 0.
 */
#include "printing/pdf/pdf_clock.h"

#include <cstdio>
#include <cstdlib>

PdfMoment LocalMoment(std::time_t when) {
  std::tm local{};
  ::tzset();
  if (::localtime_r(&when, &local) == nullptr) return {};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,       local.tm_hour,
          local.tm_min,         local.tm_sec,     static_cast<int>(local.tm_gmtoff / 60)};
}

PdfMoment CurrentLocalMoment() { return LocalMoment(std::time(nullptr)); }

std::string FormatPdfDate(const PdfMoment& m) {
  // The sign is written apart from the digits: -210 minutes gives -03'30'.
  const int offset = std::abs(m.UtcOffsetMinutes);
  char text[48];
  std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d%c%02d'%02d'", m.Year % 10000, m.Month % 100,
                m.Day % 100, m.Hour % 100, m.Minute % 100, m.Second % 100, m.UtcOffsetMinutes < 0 ? '-' : '+',
                offset / 60 % 100, offset % 60);
  return text;
}
