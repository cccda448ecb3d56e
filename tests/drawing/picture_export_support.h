#pragma once
// Shared by the picture export tests: clean program-wide state, a port that
// counts the pictures asked for, and a reader of the written bitmap.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "drawing/picture_surface_port.h"

class CountingPicturePort : public PictureSurfacePort {
 public:
  using Maker = std::function<std::unique_ptr<DrawingSurface>(int, int, Color)>;
  explicit CountingPicturePort(Maker maker) : maker_(std::move(maker)) {}
  std::unique_ptr<DrawingSurface> CreatePicture(int width, int height, Color back) override {
    ++calls;
    return maker_(width, height, back);
  }
  int calls = 0;

 private:
  Maker maker_;
};

// A bitmap file's bytes with little-endian field access.
struct BitmapBytes {
  std::string bytes;
  std::uint32_t U32(std::size_t at) const;
  std::uint16_t U16(std::size_t at) const;
  std::int32_t Width() const { return static_cast<std::int32_t>(U32(18)); }
  std::int32_t Height() const { return static_cast<std::int32_t>(U32(22)); }
  // The colour of pixel (x, y), y counted from the top.
  std::uint32_t Pixel(int x, int y) const;
};

BitmapBytes ReadBitmap(const std::filesystem::path& path);

// Files of a folder, by name.
std::vector<std::string> FolderNames(const std::filesystem::path& folder);

class PictureExportTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};
