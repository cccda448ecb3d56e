#pragma once
// What the start-up, the close request and the Quit command ask of the main
// window itself. The Qt form implements it; tests use a fake that records
// the calls. Methods that later parts of the window fill in (the first
// listing, the layout, the display) do nothing until then.
#include <cstdint>
#include <string>

class LayeredWindow;

class MainWindowHost {
 public:
  virtual ~MainWindowHost() = default;

  // Start-up.
  virtual void InstallWindowProcedure(float min_width, float min_height) = 0;  // and its removal at unload
  virtual void SetCaption(const std::string& caption) = 0;
  virtual LayeredWindow& FadingWindow() = 0;
  virtual void PlaceSidePanels() = 0;
  virtual void PublishControls() = 0;
  // The form's size as designed, in twips.
  virtual void DesignSize(std::int32_t& width, std::int32_t& height) = 0;
  virtual void ApplyTextureOptions() = 0;
  virtual void MoveWindowToSettings() = 0;  // WindowLeft .. WindowHeight
  virtual void SkinWindow() = 0;
  virtual void RegisterSymbolFonts(bool add) = 0;
  virtual void CopyPreviewBackground() = 0;
  virtual void ShowWindow(bool maximize) = 0;
  virtual void ShowBrowsingControls(int mode) = 0;
  // The pointer onto Quit. The keys stay where they are: no key press quits
  // unless the user chose Quit.
  virtual void PointAtQuitButton() = 0;
  // The keys to the file list, where they browse the files.
  virtual void FocusFileList() = 0;
  // The speed bar, drive and folder lists take their values with events
  // muted; false when the folder cannot be shown.
  virtual bool SetBrowserLists(std::int16_t sew_delay, const std::string& read_path) = 0;
  virtual void SetToolTip(const std::string& control, const std::string& text) = 0;
  // Lists ReadPath (the folder list's change); false when it cannot.
  virtual bool ListFolder() = 0;
  virtual void EnableTimer(bool enabled) = 0;

  // Any time.
  virtual void ProcessEvents() = 0;
  virtual void Refresh() = 0;
  virtual void WaitSeconds(float seconds) = 0;
  virtual void SetBusy(bool busy) = 0;
  virtual void LeaveThumbnails() = 0;
  virtual void ShowTestMenu() = 0;

  // Quit.
  virtual void Minimize() = 0;
  // Unloads the window; the event loop ends and with it the program.
  virtual void Unload() = 0;
  // Unloads the window and ends the program at once: nothing of the
  // start-up or of the caller runs afterwards.
  virtual void EndProgramNow() = 0;
};
