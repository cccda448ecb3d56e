#include "services/logo_choice.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/ascii_case.h"
#include "base/file_helpers.h"
#include "base/numbers.h"
#include "base/path_helpers.h"
#include "model/main_state.h"

namespace fs = std::filesystem;

std::string BuiltInLogoPath() { return AddBackslash(MainState().FlossFolder) + "PcsIco1.tbl"; }

std::string InitialLogoPath(const std::string& setting, const std::string& start_folder) {
  if (setting.empty() || setting == kInternalLogo) return BuiltInLogoPath();
  if (FileExists(setting)) return setting;
  return start_folder;
}

std::string AcceptedLogoSetting(const std::string& chosen_path) {
  if (chosen_path.empty() || SamePath(chosen_path, BuiltInLogoPath()) || !FileExists(chosen_path))
    return kInternalLogo;
  return chosen_path;
}

std::vector<std::string> ListLogoPictures(const std::string& folder, bool* listed) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator entries(fs::path(folder), error);
  if (listed != nullptr) *listed = !error;
  if (error) return names;
  for (const fs::directory_entry& entry : entries) {
    std::error_code kind_error;
    if (!entry.is_regular_file(kind_error)) continue;
    const std::string name = entry.path().filename().string();
    const std::string extension = ToLowerAscii(entry.path().extension().string());
    if (extension == ".bmp" || extension == ".jpg" || extension == ".gif") names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return LessWithoutCase(a, b); });
  return names;
}

LogoPreviewFit FitLogoPreview(int width, int height) {
  LogoPreviewFit fit;
  if (width <= 0 || height <= 0) return fit;
  fit.Scale = std::min(106.0f / static_cast<float>(width), 62.0f / static_cast<float>(height));
  const float drawn_width = static_cast<float>(width) * fit.Scale;
  const float drawn_height = static_cast<float>(height) * fit.Scale;
  fit.Width = static_cast<int>(RoundHalfEven(drawn_width));
  fit.Height = static_cast<int>(RoundHalfEven(drawn_height));
  fit.X = static_cast<int>(RoundHalfEven((108 - drawn_width) / 2));
  fit.Y = static_cast<int>(RoundHalfEven((72 - drawn_height) / 2));
  return fit;
}
