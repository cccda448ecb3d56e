#include "archive_fixture.h"

#include <algorithm>
#include <fstream>

#include "kit/run_program.h"
#include "mainwindow/archives.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/settings.h"

namespace archive_test {

namespace {

void WriteFile(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << content;
}

}  // namespace

void ArchiveFixture::SetUp() {
  work_ = root_.Path() / "work" / "4242";
  extraction_ = work_ / "Archive";
  fs::create_directories(extraction_);
  SetSettingsDefaults();
  Setting().Archives = 1;
  Setting().Password.clear();
  MainWindowState& main = MainState();
  main.InstanceTempFolder = work_.string();
  main.ArchiveTempFolder = extraction_.string();
  main.SevenZipPath = "7z";
  main.ArchiveMemberCount = 0;
  main.ArchiveMembers.clear();
  main.ArchiveExtracted = false;
  main.PreviousFolder.clear();
  main.SearchMasks.clear();
  main.SearchPatternMaskCount = 0;
  ArchiveTool() = ArchiveToolState{};
  ArchiveTool().ListingTimeLimit = std::chrono::seconds(20);
  ArchiveTool().ExtractionTimeLimit = std::chrono::seconds(20);
  ResetPattern(Pattern());
}

void ArchiveFixture::TearDown() {
  ArchiveTool() = ArchiveToolState{};
  MainState().SevenZipPath.clear();
  MainState().ArchiveTempFolder.clear();
  MainState().InstanceTempFolder.clear();
  MainState().ArchiveMemberCount = 0;
  MainState().ArchiveMembers.clear();
}

std::string ArchiveFixture::MakeArchive(const std::string& name, const std::map<std::string, std::string>& files,
                                        const std::vector<std::string>& switches) {
  const fs::path source = root_.Path() / ("source" + std::to_string(++sources_));
  std::vector<std::string> arguments = {"7z", "a", "-bd"};
  arguments.insert(arguments.end(), switches.begin(), switches.end());
  const fs::path archive = root_.Path() / name;
  arguments.push_back("--");
  arguments.push_back(archive.string());
  std::vector<std::string> tops;
  for (const auto& [path, content] : files) {
    WriteFile(source / path, content);
    const std::string top = path.substr(0, path.find('/'));
    if (std::find(tops.begin(), tops.end(), top) == tops.end()) tops.push_back(top);
  }
  for (const std::string& top : tops) arguments.push_back((source / top).string());
  const ProgramResult result = RunProgram(arguments);
  EXPECT_EQ(result.Status, 0) << result.Output << result.Errors;
  return archive.string();
}

std::string ArchiveFixture::MakeUsualArchive(const std::string& name, const std::vector<std::string>& switches) {
  const std::string inner = MakeArchive("inner" + std::to_string(sources_) + ".zip", {{"deep.pat", "deep"}}, {"-tzip"});
  std::string inner_bytes = ReadWholeFile(inner);
  return MakeArchive(name,
                     {{"A/ROSE.PAT", "rose A"},
                      {"B/ROSE.PAT", "rose B"},
                      {"B/ROSE.EDR", "colours B"},
                      {"Tree.dst", "tree"},
                      {"Tree.edr", "tree colours"},
                      {"Tree.TXT", "tree notes"},
                      {"inner.zip", inner_bytes},
                      {"notes.doc", "not a pattern"}},
                     switches);
}

std::string ArchiveFixture::MakeRecordingTool(const std::string& listing) {
  const fs::path tool = root_.Path() / "tool" / "7z";
  WriteFile(root_.Path() / "tool" / "listing.txt", listing);
  const std::string folder = (root_.Path() / "tool").string();
  WriteFile(tool,
            "#!/bin/sh\n"
            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + folder + "/arguments'\n"
            "cat >> '" + folder + "/input'\n"
            "cat '" + folder + "/listing.txt'\n");
  fs::permissions(tool, fs::perms::owner_all);
  return tool.string();
}

std::string ArchiveFixture::RecordedArguments() const { return ReadWholeFile(root_.Path() / "tool" / "arguments"); }
std::string ArchiveFixture::RecordedInput() const { return ReadWholeFile(root_.Path() / "tool" / "input"); }
bool ArchiveFixture::ToolRan() const { return fs::exists(root_.Path() / "tool" / "arguments"); }

void ArchiveFixture::Select(const std::string& path) {
  MainState().CurrentPatternPath = path;
  ResetPattern(Pattern());
}

std::vector<std::string> ArchiveFixture::Extracted() const {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(extraction_)) {
    names.push_back(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> ArchiveFixture::WorkLeftovers() const {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(work_)) {
    if (entry.path() != extraction_) names.push_back(entry.path().filename().string());
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(extraction_)) {
    if (entry.path().filename().string().front() == '.') names.push_back(entry.path().filename().string());
  }
  return names;
}

std::string ArchiveFixture::ExtractedText(const std::string& name) const {
  return ReadWholeFile(extraction_ / name);
}

}  // namespace archive_test
