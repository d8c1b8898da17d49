// Showing a text file without waiting for it: the viewer program named by KAV_VIEWER, else the
// desktop's xdg-open, else a plain text window of our own. Several may be open at once.
#pragma once

#include <memory>
#include <string>

class Fl_Text_Buffer;
class Fl_Window;

namespace kav::ui::fltk {

class FltkUi;
class KavWindow;

// Starts the external viewer on the file; false when there is none to start (KAV_VIEWER set to
// "builtin" asks for the window of our own).
bool StartExternalViewer(const std::string& nativePath);

// The built-in viewer: a modeless, resizable window with the file's text, read-only. The first
// opens centred; one opened while another is open (previous) opens cascaded from it.
class TextViewerWindow {
 public:
  TextViewerWindow(FltkUi& ui, const std::string& gamePath, const std::string& nativePath,
                   Fl_Window* previous = nullptr);
  ~TextViewerWindow();
  TextViewerWindow(const TextViewerWindow&) = delete;
  TextViewerWindow& operator=(const TextViewerWindow&) = delete;

  KavWindow& Window() { return *window_; }

 private:
  std::unique_ptr<KavWindow> window_;
  Fl_Text_Buffer* buffer_ = nullptr;
  std::string caption_;
  std::string text_;
};

}  // namespace kav::ui::fltk
