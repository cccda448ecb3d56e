#pragma once
// The target of a print run, the printer or a page picture whose pages become
// numbered page images, and the page flow every page routine uses. The core
// draws on the target's surface in twips; the platform supplies the targets
// (the printer through PrinterBackend, page pictures through PageImagePort).
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "base/twips_geometry.h"
#include "drawing/drawing_surface.h"

// A pixel rectangle: left, top, width, height.
struct PixelRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

class PrintTargetPort {
 public:
  virtual ~PrintTargetPort() = default;
  // The page size in whole twips, and the twips of one device pixel.
  virtual float PageWidthTwips() const = 0;
  virtual float PageHeightTwips() const = 0;
  virtual float TwipsPerPixelX() const = 0;
  virtual float TwipsPerPixelY() const = 0;
  // The page being drawn.
  virtual DrawingSurface& Surface() = 0;
  // Copies the source rectangle of an off-screen picture onto the target
  // rectangle of the page (device pixels), scaled smoothly when they differ.
  virtual void StretchCopy(const DrawingSurface& source, const PixelRect& from, const PixelRect& to) = 0;
  // Ends the page and starts the next, blank one; false on a device failure.
  virtual bool NewPage() = 0;
  // Saves the page drawn so far as a Windows bitmap replacing the path; false
  // when the target keeps no picture or the file cannot be written.
  virtual bool Save(const std::string& path) = 0;
  // Ends the document (the printer prints it, a page picture is released).
  virtual bool End() = 0;
  // Drops the document: nothing more is printed, the picture is released.
  virtual void Cancel() = 0;
};

// Makes page pictures: white, at 15 twips per pixel.
class PageImagePort {
 public:
  virtual ~PageImagePort() = default;
  // A page of the given size in twips; null when it cannot be made.
  virtual std::unique_ptr<PrintTargetPort> CreatePageImage(float width_twips, float height_twips) = 0;
};

// The installed port; never null (the default makes no pages).
PageImagePort& PageImages();
// Installs a port (nullptr restores the default); the caller keeps ownership.
void SetPageImagePort(PageImagePort* port);

// Page images have 15 twips per pixel, whatever the printer.
inline constexpr float kPageImageTwipsPerPixel = 15;

// The page image of a page: the instance work folder, "Prn" + page + ".bmp".
// The preview and the PDF export name the pages through it too.
std::string PageImagePath(int page);

// The target of the run; null outside a run.
PrintTargetPort* PrintTarget();

// Opens the target of a run: the printer when PrintToPageImages is false,
// else a page picture. A width or height of 0 takes the printer's own. Sets
// PageWidthTwips, PageHeightTwips and TargetTwipsPerPixelX/Y. False (no
// target) when no printer or no picture can be had; the printer must have
// been chosen, with its paper and orientation, before.
bool BeginPrintTarget(float width_twips, float height_twips);
// Closes the target: the printer prints the document, a page picture is
// released. False when the printer reports a failure.
bool EndPrintTarget();
// Drops the target of a run that stopped: no more paper, no picture kept.
void CancelPrintTarget();
// Ends the page (a page image is saved first), starts the next, counts it
// and shows the progress. False when the printer reports a failure.
bool NewPrintPage();
// Shows the page number being printed or prepared.
void ShowPrintProgress();
// In page-image mode saves the page drawn so far as PageImagePath(PageCounter);
// in printer mode does nothing. False when the file cannot be written.
bool SavePageImage();
// A page routine that failed stops the run (PrintErrorState = state, 1..4)
// and tells the user, unless the spool the work folder could not hold is
// why: its own message, with the folder and the reason, tells that once the
// run has ended, and a second one would blame the printer.
void StopPrintRunAt(std::int16_t state);
