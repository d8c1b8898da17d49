// The progress window: a captioned window without buttons or close box holding one bar, shown
// without a loop of its own while long work runs; each step repaints it at once.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialog.h"
#include "ui/fltk/dialog_units.h"
#include "ui/fltk/kav_window.h"

namespace kav::ui::fltk {

class ProgressBar;

class ProgressWindow {
 public:
  // busy: the windows that take no input while the work runs (the tool's open dialogs).
  ProgressWindow(const DialogMetrics& metrics, std::string_view caption, int steps,
                 const std::vector<KavWindow*>& busy);
  ~ProgressWindow();
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  KavWindow& Window() { return *window_; }
  void Show(WindowHandle owner);
  void SetPosition(int step);

 private:
  std::unique_ptr<KavWindow> window_;
  ProgressBar* bar_ = nullptr;
  std::string caption_;
  std::vector<KavWindow*> disabled_;
};

}  // namespace kav::ui::fltk
