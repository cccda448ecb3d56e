#pragma once
// Documents written the same way every time (clock, zone and version fixed)
// and the pieces of their bytes the tests look at.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "kit/test_files.h"
#include "printing/pdf/pdf_document.h"

// 9 March 2024 14:05:07, one hour east of Greenwich.
PdfMoment FixedMoment(int utc_offset_minutes = 60);

// A document with the fixed clock and version 1.18.00.
void FixMoment(PdfDocument& document, int utc_offset_minutes = 60);

// Runs `content` on a document of one page at `path` (fixed clock) and
// returns the file's bytes.
std::string WriteOnePage(const std::string& path, const std::function<void(PdfDocument&)>& content,
                         const std::function<void(PdfDocument&)>& setup = {},
                         const std::function<void(PdfDocument&)>& resources = {});

// The content stream of object `number` (what lies between "stream" CR LF
// and "endstream").
std::string StreamOf(const std::string& file, std::int32_t number);
// The text between "n 0 obj" CR LF and "endobj" of object `number`.
std::string ObjectOf(const std::string& file, std::int32_t number);

// The lines of the first page a drawing writes, CR LF kept; `resources`
// runs after the start, before the page.
std::string PageLines(const std::function<void(PdfDocument&)>& content,
                      const std::function<void(PdfDocument&)>& resources = {});

// The object offsets of the file's own cross-reference table, by number.
std::map<std::int32_t, std::int64_t> ParseXref(const std::string& file);

// The value of "/Size n" in the trailer.
std::int32_t TrailerSize(const std::string& file);
