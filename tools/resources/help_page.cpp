// The help page of a language, from its help text:
//   title <the page's title>
//   context <N> <heading>
//   paragraphs of text, separated by empty lines
// Lines starting with ";" are comments. Each context becomes a section with
// the anchor id="context-N" that the help key opens; the page holds no script.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "resource_writers.h"

namespace {

// Turns a help text into one static HTML page. WriteHelpPage reads the text line by line into a
// list of sections with their finished paragraphs, then builds the page in memory, links first and
// sections after them. Text is escaped only as it enters the page, so the sections keep it raw.
// The output file is opened last, so a bad context line leaves an earlier page untouched.
struct Section {
  int context = 0;
  std::string heading;
  std::vector<std::string> paragraphs;
};

// Works character by character on raw text, so the ampersands it adds are not escaped again.
// Passing a text through twice would double them.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

bool WriteHelpPage(const std::string& help_text_path, const std::string& help_folder) {
  std::ifstream in(help_text_path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", help_text_path.c_str());
    return false;
  }
  // The language code is the end of the text's name: Tolvarenne-en.txt.
  const std::string stem = std::filesystem::path(help_text_path).stem().string();
  // Without a hyphen rfind gives npos, and npos + 1 wraps to 0, so the whole stem becomes the
  // language.
  const std::string language = stem.substr(stem.rfind('-') + 1);

  std::string title = "Help";
  std::vector<Section> sections;
  std::string paragraph;
  const auto end_paragraph = [&] {
    // Text before the first context line has no section to go to and is dropped.
    if (!paragraph.empty() && !sections.empty()) sections.back().paragraphs.push_back(paragraph);
    paragraph.clear();
  };
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Skipped before it can end a paragraph, so the text lines around a comment still join.
    if (!line.empty() && line.front() == ';') continue;
    if (line.rfind("title ", 0) == 0) {
      title = line.substr(6);
    } else if (line.rfind("context ", 0) == 0) {
      end_paragraph();
      std::istringstream fields(line.substr(8));
      Section section;
      fields >> section.context;
      std::getline(fields >> std::ws, section.heading);
      // A missing or non-numeric number leaves 0 here, so this test catches it along with negative
      // ones.
      if (section.context <= 0) {
        std::fprintf(stderr, "%s: bad context line: %s\n", help_text_path.c_str(), line.c_str());
        return false;
      }
      sections.push_back(section);
    } else if (line.empty()) {
      end_paragraph();
    } else {
      paragraph += paragraph.empty() ? line : " " + line;
    }
  }
  // The last paragraph may end with the file instead of an empty line.
  end_paragraph();

  std::ostringstream page;
  page << "<!DOCTYPE html>\n<html lang=\"" << Escaped(language) << "\">\n<head>\n<meta charset=\"utf-8\">\n"
       << "<title>" << Escaped(title) << "</title>\n"
       << "<style>body{font-family:sans-serif;max-width:46em;margin:2em auto;padding:0 1em;line-height:1.45}"
          "h2{border-bottom:1px solid #ccc;padding-bottom:.2em;margin-top:2em}</style>\n"
       << "</head>\n<body>\n<h1>" << Escaped(title) << "</h1>\n<ul>\n";
  for (const Section& s : sections)
    page << "<li><a href=\"#context-" << s.context << "\">" << Escaped(s.heading) << "</a></li>\n";
  page << "</ul>\n";
  for (const Section& s : sections) {
    page << "<section id=\"context-" << s.context << "\">\n<h2>" << Escaped(s.heading) << "</h2>\n";
    for (const std::string& p : s.paragraphs) page << "<p>" << Escaped(p) << "</p>\n";
    page << "</section>\n";
  }
  page << "</body>\n</html>\n";

  std::filesystem::create_directories(help_folder);
  const std::string path = (std::filesystem::path(help_folder) / (stem + ".html")).string();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << page.str();
  if (out) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}
