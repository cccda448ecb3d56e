// Feeds arbitrary bytes to the text page on recording surfaces; the pages'
// files go to a work folder of the target's own, emptied after every input.
#include <filesystem>
#include <system_error>

#include "drawing/picture_surface_port.h"
#include "drawing/recording_surface.h"
#include "formats/textpage/text_page_reader.h"
#include "fuzz_files.h"
#include "fuzz_reader.h"
#include "model/main_state.h"

namespace {

class RecordingPictures : public PictureSurfacePort {
 public:
  std::unique_ptr<DrawingSurface> CreatePicture(int width, int height, Color back) override {
    auto surface = std::make_unique<RecordingSurface>(static_cast<float>(width) * 15, static_cast<float>(height) * 15);
    surface->State().BackColor = back;
    return surface;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static RecordingPictures pictures;
  static const std::string work = [] {
    const std::string folder = FuzzPath("work");
    std::filesystem::create_directories(folder);
    return folder;
  }();
  SetPictureSurfacePort(&pictures);
  MainState().InstanceTempFolder = work;
  FuzzReader(data, size, RenderTextPageContent);
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(work, ignored)) std::filesystem::remove(entry.path(), ignored);
  return 0;
}
