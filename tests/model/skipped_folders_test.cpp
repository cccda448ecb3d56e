#include <gtest/gtest.h>

#include <filesystem>

#include "kit/test_files.h"
#include "model/main_state.h"
#include "model/skipped_folders.h"

namespace fs = std::filesystem;

namespace {

class SkippedFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_program_ = MainState().ProgramFolder;
    saved_instance_ = MainState().InstanceTempFolder;
    fs::create_directories(dir_.Path() / "prog" / "Samples");
    fs::create_directories(dir_.Path() / "program2");
    fs::create_directories(dir_.Path() / "work" / "1234" / "extract");
    fs::create_directories(dir_.Path() / "work" / "12345");
    MainState().ProgramFolder = dir_.File("prog") + "/";
    MainState().InstanceTempFolder = dir_.File("work/1234");
  }
  void TearDown() override {
    MainState().ProgramFolder = saved_program_;
    MainState().InstanceTempFolder = saved_instance_;
  }
  TempFolder dir_;

 private:
  std::string saved_program_;
  std::string saved_instance_;
};

TEST_F(SkippedFolders, SystemFoldersAreSkippedByWholeComponents) {
  const struct {
    const char* path;
    bool skipped;
  } cases[] = {
      {"/proc", true},      {"/proc/self", true},  {"/sys/kernel", true}, {"/dev", true},
      {"/dev/shm/", true},  {"/run/user", true},   {"/run", true},        {"/procedures", false},
      {"/devices/x", false}, {"/running", false},  {"/system", false},    {"/", false},
      {"/proc/../tmp", false}, {"", false},
      // Under /run the disks and shares a desktop mounts for the user are
      // the user's; the rest stays the system's.
      {"/run/media/anna/STICK", false}, {"/run/media/anna/STICK/designs", false},
      {"/run/media/anna", false},       {"/run/media", true},
      {"/run/user/1000/gvfs/smb-share:server=nas,share=designs", false},
      {"/run/user/1000/gvfs", false},   {"/run/user/1000", true},
      {"/run/user/1000/doc", true},     {"/run/user/1000/gvfsx", true},
      {"/run/mediax/anna/STICK", true}, {"/run/lock", true},
      {"/run/media/anna/STICK/../../../lock", true},
      {"/dev/media/anna/STICK", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsSkippedFolder(c.path, false), c.skipped) << c.path;
    EXPECT_EQ(IsSkippedFolder(c.path, true), c.skipped) << c.path;
  }
}

TEST_F(SkippedFolders, TheProgramFolderOnlyForExportsTheWorkFolderAlways) {
  const struct {
    const char* path;
    bool for_search;
    bool for_export;
  } cases[] = {
      {"prog", false, true},          {"prog/Samples", false, true},
      {"prog/Samples/../..", false, false}, {"program2", false, false},
      {"work/1234", true, true},      {"work/1234/extract/", true, true},
      {"work/12345", false, false},   {"work", false, false},
      {"prog/not-yet-made", false, true},
  };
  for (const auto& c : cases) {
    const std::string path = dir_.File(c.path);
    EXPECT_EQ(IsSkippedFolder(path, false), c.for_search) << c.path;
    EXPECT_EQ(IsSkippedFolder(path, true), c.for_export) << c.path;
  }
}

TEST_F(SkippedFolders, ALinkIntoTheWorkFolderIsInsideIt) {
  fs::create_directory_symlink(dir_.Path() / "work" / "1234", dir_.Path() / "alias");
  EXPECT_TRUE(IsSkippedFolder(dir_.File("alias"), false));
  EXPECT_TRUE(IsSkippedFolder(dir_.File("alias/extract"), false));
}

TEST_F(SkippedFolders, UnsetProgramFoldersSkipNothing) {
  MainState().ProgramFolder.clear();
  MainState().InstanceTempFolder.clear();
  EXPECT_FALSE(IsSkippedFolder(dir_.File("prog"), true));
  EXPECT_FALSE(IsSkippedFolder(dir_.File("work/1234"), true));
  EXPECT_TRUE(IsSkippedFolder("/proc/1", true));
}

}  // namespace
