// The desktop user interface on FLTK 1.3 (X11).
#include "ui/fltk/fltk_ui.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <algorithm>
#include <cmath>

#include "platform/stop_signals.h"
#include "ui/fltk/controls.h"
#include "ui/fltk/fltk_dialog.h"
#include "ui/fltk/help_window.h"
#include "ui/fltk/message_box.h"
#include "ui/fltk/progress_window.h"
#include "ui/fltk/text_viewer.h"
#include "ui/fltk/x11_desktop.h"

namespace kav::ui::fltk {

namespace {

// Gives null for a handle that belongs to another program or to a window that is not a KavWindow;
// such an owner is then not disabled.
KavWindow* OwnWindow(WindowHandle handle) {
  if (!handle) return nullptr;
  return dynamic_cast<KavWindow*>(fl_find(static_cast<Window>(handle)));
}

}  // namespace

FltkUi::FltkUi(platform::FileSystem& fs) : fs_(fs) {
  fl_open_display();
  Fl::scheme("gtk+");
  Fl::background(240, 240, 240);
  Fl::set_color(FL_SELECTION_COLOR, 51, 153, 255);
  metrics_ = MeasureDialogMetrics(UiScaleSetting());
  // Rounded to the nearest pixel: at a scale of 1.25 the bar is 20 pixels wide.
  Fl::scrollbar_size(static_cast<int>(std::lround(16 * metrics_.scale)));
  Fl::event_dispatch(DispatchEvent);
  RegisterPlainLabel();
  fs_.SetViewerStarter([this](std::string_view gamePath, const std::filesystem::path& native) {
    OpenTextFile(std::string(gamePath), native.string());
  });
}

FltkUi::~FltkUi() {
  // The starter captures this, so it is unhooked first. The windows are destroyed before the flush
  // so that their removal reaches the display.
  fs_.SetViewerStarter(nullptr);
  progress_.reset();
  viewers_.clear();
  Fl::event_dispatch(nullptr);
  Fl::flush();
}

void FltkUi::PlaceWindow(Fl_Window& window, WindowHandle owner, bool centred, int x, int y) const {
  int sx = 0, sy = 0, sw = 0, sh = 0;
  Fl::screen_work_area(sx, sy, sw, sh, 0);
  int px = 0, py = 0;
  if (centred) {
    px = sx + (sw - window.w()) / 2;
    py = sy + (sh - window.h()) / 2;
  } else {
    int ox = sx, oy = sy;
    if (owner) ClientOrigin(owner, ox, oy);
    px = ox + metrics_.X(x);
    py = oy + metrics_.Y(y);
  }
  // A window that would reach past the screen is moved back onto it.
  px = std::max(sx, std::min(px, sx + sw - window.w()));
  // The max is applied last, so a window larger than the work area keeps its top left corner in
  // view. With an area 1000 wide from 0, a 300 wide window at 900 moves to 700, a 1200 wide one to
  // 0.
  py = std::max(sy, std::min(py, sy + sh - window.h()));
  window.position(px, py);
}

KavWindow* FltkUi::TopModalWindow() const {
  return modalStack_.empty() ? nullptr : modalStack_.back();
}

FltkDialog* FltkUi::TopDialog() const { return dialogs_.empty() ? nullptr : dialogs_.back(); }

Fl_Window* FltkUi::ProgressWindowForTesting() const {
  return progress_ ? &progress_->Window() : nullptr;
}

std::vector<Fl_Window*> FltkUi::ViewerWindows() const {
  std::vector<Fl_Window*> windows;
  // A viewer the user closed stays in viewers_, hidden, until OpenTextFile next drops it.
  for (const auto& viewer : viewers_)
    if (viewer->Window().shown()) windows.push_back(&viewer->Window());
  return windows;
}

void FltkUi::RunModalWindow(KavWindow& window, WindowHandle owner, const FrameControls& frame,
                            const std::function<bool()>& done,
                            const std::function<void()>& started) {
  // Like the owner of a modal dialog, every window of the runs below takes no input meanwhile.
  std::vector<KavWindow*> disabled(modalStack_.begin(), modalStack_.end());
  if (KavWindow* own = OwnWindow(owner);
      own && std::find(disabled.begin(), disabled.end(), own) == disabled.end())
    disabled.push_back(own);
  for (KavWindow* w : disabled) w->Disable();
  const WindowHandle below = modalStack_.empty() ? 0 : HandleOf(*modalStack_.back());
  // A button still held down in the window below (a double click that opened this run) must not
  // keep its mouse grab.
  Fl::pushed(nullptr);
  modalStack_.push_back(&window);

  ShowTopLevel(window, owner ? owner : below, frame);
  if (started) started();
  // A request of the system to end the run closes the window as its close box would.
  while (!done() && window.shown()) {
    Fl::wait(0.25);
    if (platform::StopRequested() && !done() && window.shown()) {
      window.do_callback();
      break;
    }
  }
  window.hide();

  modalStack_.erase(std::find(modalStack_.begin(), modalStack_.end(), &window));
  for (KavWindow* w : disabled) w->Enable();
  if (!modalStack_.empty()) {
    KavWindow* back = modalStack_.back();
    if (back->shown()) {
      back->show();
      back->take_focus();
    }
  }
}

int FltkUi::RunModal(const DialogTemplate& dialog, const Handler& handler, WindowHandle owner) {
  FltkDialog run(*this, dialog, handler, metrics_);
  KavWindow& window = *run.Window();
  const WindowHandle placeBy = owner                 ? owner
                               : modalStack_.empty() ? 0
                                                     : HandleOf(*modalStack_.back());
  PlaceWindow(window, placeBy, dialog.centred, dialog.rect.x, dialog.rect.y);
  dialogs_.push_back(&run);
  RunModalWindow(
      window, owner,
      {.closeBox = dialog.systemMenu,
       .minimizeBox = dialog.minimizeBox,
       .resizable = dialog.resizable},
      [&run] { return run.Ended(); },
      [&] {
        run.Start();
        // The first control that takes the focus gets it, unless Init gave it elsewhere.
        if (!run.Ended() && !window.contains(Fl::focus())) window.take_focus();
      });
  dialogs_.erase(std::find(dialogs_.begin(), dialogs_.end(), &run));
  AfterEvent();
  return run.Result();
}

void FltkUi::OpenProgress(std::string_view caption, int steps, WindowHandle owner) {
  progress_.reset();  // only one progress window is open at a time
  progress_ = std::make_unique<ProgressWindow>(metrics_, caption, steps, modalStack_);
  PlaceWindow(progress_->Window(), 0, true, 0, 0);
  progress_->Show(owner);
}

void FltkUi::SetProgress(int step) {
  if (progress_) progress_->SetPosition(step);
}

void FltkUi::CloseProgress() { progress_.reset(); }

Answer FltkUi::Message(const MessageBoxSpec& box, WindowHandle owner) {
  const Answer answer = RunMessageBox(*this, box, owner);
  AfterEvent();
  return answer;
}

std::optional<std::string> FltkUi::Prompt(std::string_view caption, std::string_view text,
                                          std::string_view defaultText, WindowHandle owner) {
  auto answer = RunPrompt(*this, caption, text, defaultText, owner);
  AfterEvent();
  return answer;
}

void FltkUi::OpenTextFile(const std::string& gamePath, const std::string& nativePath) {
  if (StartExternalViewer(nativePath)) return;
  // No viewer program: the file opens in a window of our own, which stays open beside the tool.
  std::erase_if(viewers_, [](const auto& viewer) { return !viewer->Window().shown(); });
  Fl_Window* previous = viewers_.empty() ? nullptr : &viewers_.back()->Window();
  viewers_.push_back(std::make_unique<TextViewerWindow>(*this, gamePath, nativePath, previous));
}

void FltkUi::ShowHelp(const std::string& page, int width, int height, int icon) {
  RunHelpWindow(*this, page, width, height, icon, helpShown_);
  AfterEvent();
}

std::vector<TopLevelWindow> FltkUi::TopLevelWindows() { return EnumerateTopLevelWindows(); }

}  // namespace kav::ui::fltk
