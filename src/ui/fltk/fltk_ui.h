// The desktop user interface on FLTK 1.3 (X11): modal dialogs as nested event loops, the progress
// window, message boxes, the input prompt, the text viewer, the help window and the desktop's
// top-level windows.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "ui/fltk/artwork.h"
#include "ui/fltk/dialog_units.h"
#include "ui/fltk/kav_window.h"
#include "ui/fltk/x11_desktop.h"
#include "ui/ui.h"

class Fl_Window;

namespace kav::ui::fltk {

class FltkDialog;
class ProgressWindow;
class TextViewerWindow;

class FltkUi final : public Ui {
 public:
  // Opens the display; fs is the file layer whose viewer start this interface takes over (the
  // built-in viewer reads through it).
  explicit FltkUi(platform::FileSystem& fs);
  ~FltkUi() override;
  FltkUi(const FltkUi&) = delete;
  FltkUi& operator=(const FltkUi&) = delete;

  int RunModal(const DialogTemplate& dialog, const Handler& handler,
               WindowHandle owner = 0) override;
  void OpenProgress(std::string_view caption, int steps, WindowHandle owner = 0) override;
  void SetProgress(int step) override;
  void CloseProgress() override;
  Answer Message(const MessageBoxSpec& box, WindowHandle owner = 0) override;
  std::optional<std::string> Prompt(std::string_view caption, std::string_view text,
                                    std::string_view defaultText, WindowHandle owner = 0) override;
  void OpenTextFile(const std::string& gamePath, const std::string& nativePath) override;
  void ShowHelp(const std::string& page, int width, int height, int icon) override;
  std::vector<TopLevelWindow> TopLevelWindows() override;

  const DialogMetrics& Metrics() const { return metrics_; }
  Artwork& Art() { return artwork_; }
  platform::FileSystem& Files() { return fs_; }

  // Runs a window of ours modally: the windows of the modal runs below it take no input until
  // done() says the run is over or the window is closed. The window is shown with its frame
  // controls; started() runs once it is shown.
  void RunModalWindow(KavWindow& window, WindowHandle owner, const FrameControls& frame,
                      const std::function<bool()>& done, const std::function<void()>& started = {});
  // Where a modal window opens: at (x, y) dialog units from the owner's client area, or centred
  // on the screen.
  void PlaceWindow(Fl_Window& window, WindowHandle owner, bool centred, int x, int y) const;
  // The pending-work hook of Ui, run after every notification a handler got.
  void HandlerDone() { AfterEvent(); }

  // For tests: the top-most window of a running modal run (a dialog, message box or prompt), the
  // dialog of the innermost running RunModal, the progress window and the built-in viewers.
  KavWindow* TopModalWindow() const;
  FltkDialog* TopDialog() const;
  Fl_Window* ProgressWindowForTesting() const;
  std::vector<Fl_Window*> ViewerWindows() const;
  // Tests keep the help window open for a picture: called once the help window is shown.
  void SetHelpShownHook(std::function<void(Fl_Window&)> hook) { helpShown_ = std::move(hook); }

 private:
  platform::FileSystem& fs_;
  DialogMetrics metrics_;
  Artwork artwork_;
  std::vector<KavWindow*> modalStack_;
  std::vector<FltkDialog*> dialogs_;
  std::unique_ptr<ProgressWindow> progress_;
  std::vector<std::unique_ptr<TextViewerWindow>> viewers_;
  std::function<void(Fl_Window&)> helpShown_;
};

}  // namespace kav::ui::fltk
