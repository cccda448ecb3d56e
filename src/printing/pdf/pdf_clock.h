#pragma once
// The local date and time a document records as its creation date, with the
// zone's offset from UTC.
#include <ctime>
#include <string>

struct PdfMoment {
  int Year = 2000;
  int Month = 1;
  int Day = 1;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int UtcOffsetMinutes = 0;  // east of Greenwich positive
};

// The moment in the machine's zone (TZ), daylight saving included.
PdfMoment LocalMoment(std::time_t when);
PdfMoment CurrentLocalMoment();

// "D:yyyymmddhhmmss+hh'mm'" ("-hh'mm'" west of Greenwich).
std::string FormatPdfDate(const PdfMoment& moment);
