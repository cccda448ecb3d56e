#pragma once
// What the archive tool said of a listing or an extraction that went wrong:
// read from its error output, and, for an extraction, from its output the
// files it began (-bb1 names each as "- NAME" before it writes it), since a
// write that fails is told without the file's name. Pure functions over
// texts, so that any output, damaged or hostile, can be tested without the
// tool.
#include <string>
#include <string_view>
#include <vector>

// A member the tool named with the reason it was not extracted.
struct ToolMemberError {
  std::string Name;  // as the tool printed it: the listing's bytes
  bool WrongPassword = false;
  int Error = 0;  // the system's errno when not a wrong password
};

struct ToolExtractionReport {
  std::vector<ToolMemberError> Members;  // each member once, in the order told
  // Members whose data the tool found wrong (a CRC or data error) and gave
  // no reason for, each once: what it wrote of them is not the member.
  std::vector<std::string> NotWhole;
  // The member the last error named: when the error output was cut, what
  // the tool said of the members it began after this one is lost.
  std::string LastNamed;
  std::vector<std::string> Begun;        // the files the tool began, in order
  // The archive itself could not be read (errno): gone, or unreadable.
  int ArchiveError = 0;
  // A system error ended the whole run: the members after the one it was
  // writing were never reached.
  bool Stopped = false;
};

// Reads the tool's error output and output of an extraction of `archive`
// (as given to it) into `staging` (the folder it extracted into, whose
// paths it may name in place of a member).
ToolExtractionReport ReadToolExtractionReport(std::string_view errors, std::string_view output,
                                              std::string_view staging, std::string_view archive);

// The member the tool was writing when the run ended: the last it began,
// "" when it began none.
std::string_view LastBegunMember(const ToolExtractionReport& report);

// What the tool said of a listing that did not open the archive.
struct ToolListingReport {
  // The archive could not be read (errno): gone, or unreadable.
  int ArchiveError = 0;
  // Its names are locked by a password, and the one given is not it.
  bool Locked = false;
};

// Reads the tool's error output of a listing of `archive` (as given to it).
ToolListingReport ReadToolListingReport(std::string_view errors, std::string_view archive);
