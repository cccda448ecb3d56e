// Writes the program's generated data files at build time:
//   make_resources textures <Textures folder>
//   make_resources sounds <Sounds folder>
//   make_resources logo <Floss folder>
//   make_resources boardlogo <Floss folder>
//   make_resources pictures <folder of the pictures compiled into the program>
//   make_resources help <help text> <Help folder>
// Everything is drawn or composed here; nothing comes from another program.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "resource_writers.h"

int main(int argc, char** argv) {
  // Pictures with text need fonts, which need an application; no window is shown.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  const std::string kind = argc > 1 ? argv[1] : "";
  bool done = false;
  if (kind == "textures" && argc == 3) done = WriteTextures(argv[2]);
  else if (kind == "sounds" && argc == 3) done = WriteSounds(argv[2]);
  else if (kind == "logo" && argc == 3) done = WriteExportLogo(argv[2]);
  else if (kind == "boardlogo" && argc == 3) done = WriteBoardLogo(argv[2]);
  else if (kind == "pictures" && argc == 3) done = WriteFormPictures(argv[2]);
  else if (kind == "help" && argc == 4) done = WriteHelpPage(argv[2], argv[3]);
  else std::fprintf(stderr, "usage: make_resources textures|sounds|logo|boardlogo|pictures <folder> | help <text> <folder>\n");
  return done ? 0 : 1;
}
