/*
 * Writes small documents with a fixed clock and version, and cuts their bytes into objects,
 * streams and cross-reference offsets. WriteOnePage runs the whole life of a document, and
 * PageLines builds on it to return just the page's drawing lines. The readers search for the exact
 * line ends the writer uses and are no general PDF parser; several throw when a piece is absent.
 */
#include "pdf_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

PdfMoment FixedMoment(int utc_offset_minutes) { return {2024, 3, 9, 14, 5, 7, utc_offset_minutes}; }

void FixMoment(PdfDocument& document, int utc_offset_minutes) {
  // The offset is captured by value because the clock is called after this function has returned.
  document.Clock = [utc_offset_minutes] { return FixedMoment(utc_offset_minutes); };
  document.CreatorVersion = 11800;
}

std::string WriteOnePage(const std::string& path, const std::function<void(PdfDocument&)>& content,
                         const std::function<void(PdfDocument&)>& setup,
                         const std::function<void(PdfDocument&)>& resources) {
  PdfDocument document;
  FixMoment(document);
  // Before the file is started, unlike `resources`, which needs a started file but no open page.
  // An empty function is skipped.
  if (setup) setup(document);
  document.InitPDFFile(path);
  if (resources) resources(document);
  document.BeginPage();
  content(document);
  document.EndPage();
  document.ClosePDFFile();
  return ReadWholeFile(path);
}

std::string ObjectOf(const std::string& file, std::int32_t number) {
  // The leading line feed keeps object 5 from being found inside "15 0 obj".
  const std::string head = "\n" + std::to_string(number) + " 0 obj\r\n";
  const std::size_t start = file.find(head);
  if (start == std::string::npos) throw std::runtime_error("no object " + std::to_string(number));
  const std::size_t begin = start + head.size();
  const std::size_t end = file.find("endobj\r\n", begin);
  return file.substr(begin, end - begin);
}

std::string StreamOf(const std::string& file, std::int32_t number) {
  const std::string object = ObjectOf(file, number);
  const std::size_t begin = object.find("stream\r\n");
  // Searched from the end, so the same word within the stream's data does not cut it short.
  const std::size_t end = object.rfind("endstream");
  if (begin == std::string::npos || end == std::string::npos) throw std::runtime_error("no stream");
  return object.substr(begin + 8, end - begin - 8);
}

std::string PageLines(const std::function<void(PdfDocument&)>& content,
                      const std::function<void(PdfDocument&)>& resources) {
  const TempFolder folder;
  const std::string file = WriteOnePage(folder.File("page.pdf"), content, {}, resources);
  // The page's content stream follows the page object, the first after the
  // resources.
  const std::size_t kids = file.find("/Kids [");
  // stoi stops at the blank: "/Kids [7 0 R" gives page object 7, and its stream is object 8.
  return StreamOf(file, std::stoi(file.substr(kids + 7)) + 1);
}

std::map<std::int32_t, std::int64_t> ParseXref(const std::string& file) {
  const std::size_t mark = file.rfind("startxref\r");
  if (mark == std::string::npos) throw std::runtime_error("no startxref");
  // The 10 characters of the mark end at CR; stoull skips the LF before the number.
  const std::size_t xref = std::stoull(file.substr(mark + 10));
  if (file.compare(xref, 6, "xref\r\n") != 0) throw std::runtime_error("startxref does not point at xref");
  std::size_t pos = xref + 6;
  const std::size_t line_end = file.find("\r\n", pos);
  const std::string header = file.substr(pos, line_end - pos);
  if (header.rfind("0 ", 0) != 0) throw std::runtime_error("xref does not start at 0");
  const int count = std::stoi(header.substr(2));
  pos = line_end + 2;
  std::map<std::int32_t, std::int64_t> offsets;
  // Entries are exactly 20 bytes, line end included, which is what lets a reader jump straight to
  // entry n.
  for (int n = 0; n < count; ++n, pos += 20) {
    const std::string entry = file.substr(pos, 20);
    if (entry.size() != 20 || entry.substr(18) != "\r\n") throw std::runtime_error("xref line not 20 bytes");
    if (n == 0) {
      if (entry != "0000000000 65535 f\r\n") throw std::runtime_error("bad free entry");
      continue;
    }
    if (entry.substr(10, 8) != " 00000 n") throw std::runtime_error("bad entry " + entry);
    offsets[n] = std::stoll(entry.substr(0, 10));
  }
  // Proves that the count in the header matches the entries written.
  if (file.compare(pos, 7, "trailer") != 0) throw std::runtime_error("no trailer after the table");
  return offsets;
}

std::int32_t TrailerSize(const std::string& file) {
  // Starts at the last trailer, so an earlier "/Size " is not taken.
  const std::size_t at = file.find("/Size ", file.rfind("trailer"));
  return std::stoi(file.substr(at + 6));
}
