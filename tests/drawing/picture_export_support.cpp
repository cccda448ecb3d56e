/*
 * Resets the global state that picture export uses before and after each test, and reads exported
 * files back for comparison. BitmapBytes decodes little-endian numbers from the raw file, and
 * Pixel builds on them to find one colour in a 24-bit, bottom-up bitmap.
 */
#include "picture_export_support.h"

#include <algorithm>

#include "drawing/chart_drawing.h"
#include "drawing/drawing_primitives.h"
#include "kit/test_files.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/print_state.h"
#include "services/settings.h"

namespace {
void ResetPictureExport() {
  Setting() = Settings{};
  MainState() = MainWindowState{};
  PrintPage() = PrintPageState{};
  ExportRun() = ExportRunState{};
  ChartDrawing() = ChartDrawState{};
  Primitives() = PrimitiveState{};
  SetPictureSurfacePort(nullptr);
}
}  // namespace

std::uint32_t BitmapBytes::U32(std::size_t at) const {
  return static_cast<std::uint32_t>(U16(at)) | (static_cast<std::uint32_t>(U16(at + 2)) << 16);
}

std::uint16_t BitmapBytes::U16(std::size_t at) const {
  // The unsigned casts stop bytes above 127 from being sign-extended, and at() throws if the file
  // is too short.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(at)) |
                                    (static_cast<unsigned char>(bytes.at(at + 1)) << 8));
}

std::uint32_t BitmapBytes::Pixel(int x, int y) const {
  // Rows are padded to a multiple of four bytes: 3 pixels take 9 bytes, stored as 12.
  const std::size_t row_bytes = (static_cast<std::size_t>(Width()) * 3 + 3) & ~std::size_t{3};
  const std::size_t at = U32(10) + static_cast<std::size_t>(Height() - 1 - y) * row_bytes + static_cast<std::size_t>(x) * 3;
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes.at(i))); };
  // The file stores blue, green, red; the result has red in the low byte, as Color does.
  return byte(at + 2) | (byte(at + 1) << 8) | (byte(at) << 16);
}

BitmapBytes ReadBitmap(const std::filesystem::path& path) { return BitmapBytes{ReadWholeFile(path)}; }

std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // Directory iteration has no guaranteed order, so sorting makes the list comparable.
  std::sort(names.begin(), names.end());
  return names;
}

void PictureExportTest::SetUp() { ResetPictureExport(); }
void PictureExportTest::TearDown() { ResetPictureExport(); }
