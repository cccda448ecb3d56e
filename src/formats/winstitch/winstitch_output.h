#pragma once
// What the WinStitch writers share: the frame of a write, reported through
// ExportRun().ExportStage, and the preview bitmap written beside each file.
#include <array>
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

// The files written beside a WinStitch file, by extension: its preview; the
// one list the export table and the overwrite policy read too.
inline constexpr std::array<std::string_view, 1> kWinStitchCompanions{"bmp"};

// The file's bytes in Windows-1252, cut or filled with `fill` to exactly
// `width` bytes.
std::string FixedField(std::string_view utf8, std::size_t width, char fill);

// The path with its file's extension replaced by "bmp" (appended when the
// name has none).
std::string PreviewPicturePath(const std::string& path);

// The pattern drawn in true colours into a picture of the box's size, as
// the bytes of a Windows bitmap; empty when no picture could be made.
std::string WinStitchPreviewBitmap(const PatternModel& pattern, WinStitchPreviewBox box);

// Encodes the file and draws its preview, then writes both, the preview
// beside `path`, as one: both replace the old files, or neither does.
// ExportStage is 0 after success; 1 when either file may not be replaced
// (ExportRun().ExportUnreplacedPath names it), 2 when one cannot be
// created, 3 when encoding or writing failed, 4 when no preview could be
// drawn; nothing is written then.
void WriteWinStitchFile(const PatternModel& pattern, const std::string& path,
                        const std::function<std::string()>& encode, WinStitchPreviewBox box);
