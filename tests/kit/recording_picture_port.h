#pragma once
// A picture port for tests: every picture asked for is a recording surface,
// and what was drawn on it stays readable after its user has dropped it.
#include <memory>
#include <vector>

#include "drawing/picture_surface_port.h"
#include "drawing/recording_surface.h"

class RecordingPicturePort : public PictureSurfacePort {
 public:
  // One picture asked for: its size in pixels, its back colour, and the
  // operations and drawing state it ended with.
  struct Picture {
    int WidthPixels = 0;
    int HeightPixels = 0;
    Color BackColor = 0;
    float Width = 0;  // twips
    float Height = 0;
    std::vector<RecordedOp> Ops;
    SurfaceState FinalState;
  };

  // Installs itself for its lifetime.
  RecordingPicturePort();
  ~RecordingPicturePort() override;

  std::unique_ptr<DrawingSurface> CreatePicture(int width_pixels, int height_pixels, Color back_color) override;

  // The pictures asked for, in order; a picture's operations are complete
  // once its surface is gone.
  const std::vector<std::shared_ptr<Picture>>& Pictures() const { return pictures_; }
  const Picture& Last() const { return *pictures_.back(); }
  // The texts printed on a picture, in order.
  static std::vector<RecordedOp> Texts(const Picture& picture);

 private:
  std::vector<std::shared_ptr<Picture>> pictures_;
};
