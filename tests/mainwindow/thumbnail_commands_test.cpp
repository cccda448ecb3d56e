// The thumbnail commands of the button array: 31 enters the view, 32 pops
// up the size menu with the current size ticked.
#include "commands/command_state.h"
#include "services/settings.h"
#include "window_controls_fixture.h"

namespace {

using ThumbnailCommandsTest = WindowControlsTest;

TEST_F(ThumbnailCommandsTest, ThumbnailsButtonEntersTheView) {
  Click(command_index::kThumbnails);
  EXPECT_EQ(window_.calls, std::vector<std::string>{"ShowThumbnails -2"});
}

TEST_F(ThumbnailCommandsTest, SizeButtonTicksTheCurrentSize) {
  for (std::int16_t size = 1; size <= 5; ++size) {
    window_.calls.clear();
    Setting().ThumbSiz = size;
    Click(command_index::kThumbnailSize);
    EXPECT_EQ(window_.calls, std::vector<std::string>{"PopUpThumbnailSizeMenu " + std::to_string(size - 1)});
  }
}

}  // namespace
