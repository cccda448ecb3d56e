/*
 * Looks a file up in one folder by its exact name, then by a name that differs only in case, and
 * expects the full path, or an empty string when nothing fits.
 */
#include "base/folder_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/test_files.h"

namespace {

TEST(FolderLookup, ExactNameFirstThenAnyCaseInSortedOrder) {
  TempFolder folder;
  const std::string path = folder.Path().string();
  std::ofstream(folder.File("Sound1.WAV")) << "a";
  std::ofstream(folder.File("sound1.wav")) << "b";
  std::ofstream(folder.File("SOUND2.wav")) << "c";
  std::ofstream(folder.File("sound2.WAV")) << "d";
  std::filesystem::create_directory(folder.Path() / "Textures.jpg");
  EXPECT_EQ(FindFileInFolder(path, "sound1.wav"), folder.File("sound1.wav"));
  EXPECT_EQ(FindFileInFolder(path, "SOUND1.wav"), folder.File("Sound1.WAV"));  // "S" < "s"
  // Neither file has exactly this name and both fit without regard to case. Taking the first in
  // sorted order keeps the answer independent of the order in which the system lists the folder.
  EXPECT_EQ(FindFileInFolder(path, "Sound2.wav"), folder.File("SOUND2.wav"));
  EXPECT_EQ(FindFileInFolder(path, "sound3.wav"), "");
  EXPECT_EQ(FindFileInFolder(path, "textures.jpg"), "");  // a folder is no file
}

TEST(FolderLookup, OnlyNamesOfTheFolderItself) {
  TempFolder folder;
  std::filesystem::create_directory(folder.Path() / "inner");
  std::ofstream(folder.File("inner/x.txt")) << "x";
  std::ofstream(folder.File("top.txt")) << "t";
  const std::string inner = (folder.Path() / "inner").string();
  EXPECT_EQ(FindFileInFolder(inner, "x.txt"), (folder.Path() / "inner" / "x.txt").string());
  // The file is really there, as is inner/x.txt below, so the empty result shows that a name with
  // a separator is refused, not just not found.
  EXPECT_EQ(FindFileInFolder(inner, "../top.txt"), "");
  EXPECT_EQ(FindFileInFolder(folder.Path().string(), "inner/x.txt"), "");
  EXPECT_EQ(FindFileInFolder(inner, ""), "");
  EXPECT_EQ(FindFileInFolder("", "top.txt"), "");
  EXPECT_EQ(FindFileInFolder((folder.Path() / "missing").string(), "top.txt"), "");
}

}  // namespace
