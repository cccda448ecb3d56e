// The window texture loaded at start-up: a texture of 256 x 256 pixels, and
// a file of 2 GiB (sparse on disk) chosen as the texture. The large file is
// refused by its size before any picture reader opens it, so it costs no
// more than the small picture; read, it held the start-up for seconds.
#include <benchmark/benchmark.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "drawing/window_texture.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "services/forms/form_skin.h"
#include "services/settings.h"

namespace {

const TempFolder& Textures() {
  static const TempFolder folder;
  static const bool written = [] {
    QImage picture(256, 256, QImage::Format_RGB32);
    picture.fill(0x336699);
    picture.save(QString::fromStdString(folder.File("Linen.png")));
    std::ofstream(folder.File("Huge.jpg"), std::ios::binary) << "\xFF\xD8\xFF";
    std::filesystem::resize_file(folder.File("Huge.jpg"), std::uintmax_t{2} << 30);
    return true;
  }();
  (void)written;
  return folder;
}

void LoadTexture(benchmark::State& state, const char* name) {
  MainState().TexturesFolder = Textures().Path().string();
  for (auto _ : state) {
    Setting().BckImage = name;
    LoadWindowTexture();
    benchmark::DoNotOptimize(Setting().BckImage);
  }
}

void BM_SmallTexture(benchmark::State& state) { LoadTexture(state, "Linen.png"); }
void BM_TwoGibTextureFile(benchmark::State& state) { LoadTexture(state, "Huge.jpg"); }

BENCHMARK(BM_SmallTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoGibTextureFile)->Unit(benchmark::kMillisecond);

}  // namespace
