#pragma once
// The data files that make_resources writes: each writer puts its files into
// the given folder and returns false (with a message on stderr) on failure.
#include <string>

// Textures/_Default.jpg and its companion, Canvas.jpg, Paper.jpg and their
// companions, Aida.png (no companion), Machine/_Default.bmp.
bool WriteTextures(const std::string& textures_folder);

// Tolvarenne1.wav .. Tolvarenne3.wav.
bool WriteSounds(const std::string& sounds_folder);

// PcsIco1.tbl, the built-in export logo (a Windows bitmap).
bool WriteExportLogo(const std::string& floss_folder);

// PixIco1.tbl, the logo of printed pixel board pages (a PNG).
bool WriteBoardLogo(const std::string& floss_folder);

// The pictures the forms compile in: AboutLogo.png, AnimationStrip.png,
// ThumbnailIcons.bmp.
bool WriteFormPictures(const std::string& folder);

// Tolvarenne-<code>.html from the help text of a language.
bool WriteHelpPage(const std::string& help_text_path, const std::string& help_folder);
