/*
 * Gives out recording surfaces and keeps a shared Picture for each, so that the record outlives
 * the surface. The size is filled in when the picture is made, the operations and final state only
 * when its surface is destroyed.
 */
#include "kit/recording_picture_port.h"

namespace {

// Hands its operations and final state to the port's record when dropped.
class KeptRecordingSurface : public RecordingSurface {
 public:
  KeptRecordingSurface(std::shared_ptr<RecordingPicturePort::Picture> picture, float tpp)
      : RecordingSurface(picture->Width, picture->Height, tpp), picture_(std::move(picture)) {
    State().BackColor = picture_->BackColor;
  }
  // The base part still exists while this body runs, so its operations can be copied here.
  ~KeptRecordingSurface() override {
    picture_->Ops = Ops();
    picture_->FinalState = State();
  }

 private:
  std::shared_ptr<RecordingPicturePort::Picture> picture_;
};

}  // namespace

RecordingPicturePort::RecordingPicturePort() { SetPictureSurfacePort(this); }

// Leaves no port installed rather than the one before, so two of these should not overlap in
// lifetime.
RecordingPicturePort::~RecordingPicturePort() { SetPictureSurfacePort(nullptr); }

std::unique_ptr<DrawingSurface> RecordingPicturePort::CreatePicture(int width_pixels, int height_pixels,
                                                                    Color back_color) {
  constexpr float kTwipsPerPixel = 15;
  auto picture = std::make_shared<Picture>();
  picture->WidthPixels = width_pixels;
  picture->HeightPixels = height_pixels;
  picture->BackColor = back_color;
  // At 15 twips a pixel, 100 pixels make 1500 twips.
  picture->Width = static_cast<float>(width_pixels) * kTwipsPerPixel;
  picture->Height = static_cast<float>(height_pixels) * kTwipsPerPixel;
  pictures_.push_back(picture);
  return std::make_unique<KeptRecordingSurface>(std::move(picture), kTwipsPerPixel);
}

std::vector<RecordedOp> RecordingPicturePort::Texts(const Picture& picture) {
  std::vector<RecordedOp> texts;
  for (const RecordedOp& op : picture.Ops) {
    if (op.Op == SurfaceOp::kText) texts.push_back(op);
  }
  return texts;
}
