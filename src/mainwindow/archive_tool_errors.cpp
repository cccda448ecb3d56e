#include "mainwindow/archive_tool_errors.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <unordered_set>

namespace {

std::vector<std::string_view> ToolLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view TrimToolBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

constexpr std::string_view kToolSeparator = " : ";

// What the tool says, before the member's name, of a member whose data it
// found wrong. In an encrypted member it adds "Wrong password?", which
// names the reason.
constexpr std::array<std::string_view, 5> kDataErrors = {"CRC Failed", "Data Error", "Unexpected end of data",
                                                         "Unavailable data", "Unsupported Method"};

// "errno=N" in a message: N, and what follows its text (after the next
// separator: the path it concerns), or 0 when the message gives none.
int ErrnoOfMessage(std::string_view message, std::string_view& path) {
  path = {};
  const std::size_t at = message.find("errno=");
  if (at == std::string_view::npos) return 0;
  const char* first = message.data() + at + 6;
  const char* last = message.data() + message.size();
  int error = 0;
  const auto [end, fault] = std::from_chars(first, last, error);
  if (fault != std::errc() || error <= 0) return 0;
  std::string_view rest(end, static_cast<std::size_t>(last - end));
  // " : the system's text : the path"; the system's texts hold no separator.
  if (rest.starts_with(kToolSeparator)) {
    rest.remove_prefix(kToolSeparator.size());
    const std::size_t next = rest.find(kToolSeparator);
    if (next != std::string_view::npos) path = rest.substr(next + kToolSeparator.size());
  }
  return error;
}

class ToolReportReader {
 public:
  ToolReportReader(ToolExtractionReport& report, std::string_view staging, std::string_view archive)
      : report_(report), staging_(staging), archive_(archive) {}

  // One "ERROR:" message; `next` is the line after it.
  void TakeError(std::string_view message, std::string_view next) {
    // A member's name may hold either form: the one the tool wrote first
    // decides.
    const std::size_t wrong = message.find("Wrong password");
    std::string_view path;
    if (const int error = message.find("errno=") < wrong ? ErrnoOfMessage(message, path) : 0) {
      if (path.empty()) {
        // A write that failed is told without a name; the archive it could
        // not open follows on a line of its own.
        if (next == archive_) report_.ArchiveError = error;
        else TakeFatal(error);
      } else if (const std::string_view member = MemberOfPath(path); !member.empty()) {
        AddMember(member, false, error);
      } else if (path == archive_) {
        report_.ArchiveError = error;
      }
      return;
    }
    if (wrong == std::string_view::npos) {
      TakeDataError(message);
      return;
    }
    const std::size_t separator = message.find(kToolSeparator, wrong);
    if (separator == std::string_view::npos) return;
    AddMember(message.substr(separator + kToolSeparator.size()), true, 0);
  }

  // A system error that ended the run: it struck the file being written,
  // or, before any, the archive.
  void TakeFatal(int error) {
    if (report_.ArchiveError != 0) return;
    const std::string_view member = LastBegunMember(report_);
    if (member.empty()) {
      report_.ArchiveError = error;
      return;
    }
    AddMember(member, false, error);
    report_.Stopped = true;
  }

 private:
  // "CRC Failed : NAME" and the like: the member is not whole.
  void TakeDataError(std::string_view message) {
    for (const std::string_view error : kDataErrors) {
      if (!message.starts_with(error) || !message.substr(error.size()).starts_with(kToolSeparator)) continue;
      const std::string_view name = message.substr(error.size() + kToolSeparator.size());
      if (name.empty()) return;
      report_.LastNamed = name;
      if (seen_.insert(name).second) report_.NotWhole.emplace_back(name);
      return;
    }
  }

  // The member a path under the staging folder names; "" for any other.
  std::string_view MemberOfPath(std::string_view path) const {
    if (staging_.empty() || path.size() <= staging_.size() + 1 || !path.starts_with(staging_) ||
        path[staging_.size()] != '/')
      return {};
    return path.substr(staging_.size() + 1);
  }

  // Each member once; a look-up, not a walk, since a locked archive's
  // output names tens of thousands. The names view the tool's texts, which
  // outlive the reader.
  void AddMember(std::string_view name, bool wrong_password, int error) {
    if (name.empty()) return;
    report_.LastNamed = name;
    if (!seen_.insert(name).second) return;
    report_.Members.push_back({std::string(name), wrong_password, error});
  }

  ToolExtractionReport& report_;
  std::string_view staging_;
  std::string_view archive_;
  std::unordered_set<std::string_view> seen_;
};

}  // namespace

ToolExtractionReport ReadToolExtractionReport(std::string_view errors, std::string_view output,
                                              std::string_view staging, std::string_view archive) {
  ToolExtractionReport report;
  // Each file begun is a line "- NAME", after the progress the line rewrote
  // with backspaces.
  for (std::string_view line : ToolLines(output)) {
    const std::size_t erased = line.rfind('\b');
    if (erased != std::string_view::npos) line.remove_prefix(erased + 1);
    if (line.size() > 2 && line.starts_with("- ")) report.Begun.emplace_back(line.substr(2));
  }
  ToolReportReader reader(report, staging, archive);
  const std::vector<std::string_view> lines = ToolLines(errors);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = TrimToolBlanks(lines[i]);
    if (line.starts_with("ERROR:")) {
      std::string_view message = TrimToolBlanks(line.substr(6));
      // The message may stand on the line after.
      if (message.empty() && i + 1 < lines.size()) message = TrimToolBlanks(lines[++i]);
      reader.TakeError(message, i + 1 < lines.size() ? lines[i + 1] : std::string_view());
    } else if (line == "System ERROR:" && i + 1 < lines.size()) {
      std::string_view path;
      if (const int error = ErrnoOfMessage(lines[++i], path)) reader.TakeFatal(error);
    }
  }
  return report;
}

std::string_view LastBegunMember(const ToolExtractionReport& report) {
  return report.Begun.empty() ? std::string_view() : std::string_view(report.Begun.back());
}

ToolListingReport ReadToolListingReport(std::string_view errors, std::string_view archive) {
  ToolListingReport report;
  // The archive's own errors are told as an extraction's are, with no
  // staging folder to name a member in.
  report.ArchiveError = ReadToolExtractionReport(errors, {}, {}, archive).ArchiveError;
  for (std::string_view line : ToolLines(errors)) {
    line = TrimToolBlanks(line);
    if (line.starts_with("ERROR:") && line.find("Cannot open encrypted archive") != std::string_view::npos)
      report.Locked = true;
  }
  return report;
}
