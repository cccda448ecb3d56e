#pragma once
// What the WinStitch writers share: the frame of a write, reported through
// ExportRun().ExportStage, and the preview bitmap saved beside each file.
#include <functional>
#include <string>
#include <string_view>

#include "model/pattern_model.h"

// The box the preview is drawn in, in twips; the chart keeps a margin of
// 75 twips inside it.
struct WinStitchPreviewBox {
  float Width = 0;
  float Height = 0;
};

// The file's bytes in Windows-1252, cut or filled with `fill` to exactly
// `width` bytes.
std::string FixedField(std::string_view utf8, std::size_t width, char fill);

// The path with its file's extension replaced by "bmp" (appended when the
// name has none).
std::string PreviewPicturePath(const std::string& path);

// Draws the pattern in true colours into a picture of the box's size and
// saves it as a Windows bitmap; false when no picture could be made or
// saved (the old file at the path, if any, then stays as it was).
bool SaveWinStitchPreview(const PatternModel& pattern, const std::string& bmp_path, WinStitchPreviewBox box);

// Writes the encoded bytes to `path`, replacing the old file only with a
// complete new one, then the preview beside it. ExportStage is 0 after
// success; 1 when the file may not be replaced, 2 when it cannot be
// created, 3 when encoding or writing failed (the old file then stays
// whole), 4 when the preview could not be saved (the new file stays).
void WriteWinStitchFile(const PatternModel& pattern, const std::string& path,
                        const std::function<std::string()>& encode, WinStitchPreviewBox box);
