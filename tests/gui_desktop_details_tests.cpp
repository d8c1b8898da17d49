// The desktop's finer points under a real display: message box texts laid out on the lines they
// were measured for, frame hints in place before a window is mapped, cascaded text viewers, no
// caret in read-only edit boxes and type-ahead over several letters in list boxes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/select.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "startup/game_folder.h"
#include "support/desktop_ui_test.h"
#include "support/gui_driver.h"  // FLTK and X11, after GoogleTest
#include "support/temp_dir.h"
#include "ui/fltk/controls.h"
#include "ui/fltk/display_text.h"
#include "ui/fltk/fltk_ui.h"
#include "ui/fltk/kav_window.h"

namespace kav::ui::fltk {
namespace {

using kav::testing::ChildrenOf;
using kav::testing::Key;
using kav::testing::Later;
using kav::testing::Settle;
using kav::testing::TakePicture;

class DesktopDetails : public kav::testing::DesktopUiTest {};

// The rows of a region of the picture with dark pixels (text) in them: the first and the last.
struct Ink {
  int top = -1, bottom = -1;
  int Height() const { return top < 0 ? 0 : bottom - top + 1; }
};
Ink InkRows(const kav::testing::Picture& p, int x, int y, int w, int h) {
  Ink ink;
  for (int row = std::max(y, 0); row < std::min(y + h, p.h); ++row)
    for (int col = std::max(x, 0); col < std::min(x + w, p.w); ++col) {
      const unsigned char* px = &p.rgb[(static_cast<std::size_t>(row) * p.w + col) * 3];
      if (px[0] + px[1] + px[2] < 3 * 110) {
        if (ink.top < 0) ink.top = row;
        ink.bottom = row;
        break;
      }
    }
  return ink;
}

// A message box's text is drawn in the lines it was measured for: a text that fits on one line
// stays on one (FLTK draws a label a few pixels inside its box, which the measure must count),
// and a long one wraps inside its box without losing a line.
TEST_F(DesktopDetails, MessageBoxTextsKeepTheirMeasuredLines) {
  struct Case {
    const char* name;
    MessageBoxSpec box;
    bool oneLine;
  };
  const std::vector<Case> cases = {
      {"",  // its picture is message_box.png, made by the message box's own test
       {.text = "Do you really want to exit the program?",
        .caption = "KAV Ranklet 1.98",
        .buttons = MessageButtons::YesNo,
        .icon = MessageIcon::Question,
        .defaultButton = 1},
       true},
      {"message_box_one_line.png",
       {.text = "Please choose a title first.", .caption = "KAV Ranklet 1.98"},
       true},
      {"message_box_wrong_folder.png",
       {.text = startup::NotAGameFolderText("/home/player/kav/mygame"),
        .caption = "KAV Chronix 1.5",
        .icon = MessageIcon::Warning},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Later([&] {
      KavWindow* window = ui_->TopModalWindow();
      ASSERT_NE(window, nullptr);
      Fl_Box* message = nullptr;
      for (Fl_Box* b : ChildrenOf<Fl_Box>(*window))
        if (b->label() && ToDisplay(c.box.text) == b->label()) message = b;
      ASSERT_NE(message, nullptr);
      // The white area above the buttons holds the text, also any line drawn below its box.
      Fl_Widget* area = window->child(0);
      const auto picture = TakePicture(*window);
      const Ink ink = InkRows(picture, message->x(), area->y(), message->w(), area->h());
      fl_font(message->labelfont(), message->labelsize());
      const int line = fl_height();
      ASSERT_GT(ink.Height(), 0);
      if (c.oneLine) {
        EXPECT_LE(ink.Height(), line) << "the text broke onto a second line";
      } else {
        EXPECT_GT(ink.Height(), 3 * line);
      }
      EXPECT_GE(ink.top, message->y());
      EXPECT_LE(ink.bottom, message->y() + message->h()) << "a line fell out of the box";
      if (*c.name) kav::testing::SavePng(picture, kav::testing::ScreenshotFolder() / c.name);
      Key(*window, FL_Enter, "\r");
    });
    ui_->Message(c.box);
  }
}

// What another client (a window manager) reads of a window when it is mapped.
struct SeenAtMap {
  long functions = -1;  // the Motif hints' functions; -1: no hints
  Window transientFor = 0;
  bool gone = false;  // the window was destroyed before the watcher could read it
};

// Watches the screen on a connection of its own, as a window manager would, and reads each new
// top-level window's hints as soon as it learns that the window was mapped.
class MapWatcher {
 public:
  MapWatcher() : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    // Windows of other tests on the display may be gone before their hints are read: errors on
    // the watcher's own connection are passed over, the others handled as before.
    watching_ = display_;
    previous_ = XSetErrorHandler([](Display* d, XErrorEvent* e) {
      return d == watching_ ? 0 : previous_ ? previous_(d, e) : 0;
    });
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
    thread_ = std::thread([this] { Run(); });
  }
  ~MapWatcher() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (display_) {
      XCloseDisplay(display_);
      XSetErrorHandler(previous_);
      watching_ = nullptr;
    }
  }
  bool Ok() const { return display_ != nullptr; }
  // What was read when the window was mapped; waits for the watcher to see it (long enough for a
  // loaded machine, where the watcher's thread may get the processor late).
  std::optional<SeenAtMap> Seen(WindowHandle window) {
    for (int i = 0; i < 2000; ++i) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = seen_.find(static_cast<Window>(window)); it != seen_.end()) return it->second;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

 private:
  void Run() {
    const Atom motif = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
    while (!stop_) {
      if (!XPending(display_)) {
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(display_), &fds);
        timeval wait{0, 10000};
        select(ConnectionNumber(display_) + 1, &fds, nullptr, nullptr, &wait);
        continue;
      }
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != MapNotify) continue;
      const Window w = event.xmap.window;
      SeenAtMap seen;
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(display_, w, motif, 0, 5, False, AnyPropertyType, &type, &format,
                             &count, &after, &data) != Success)
        seen.gone = true;  // nothing can be told of its hints
      else if (data && count >= 2)
        seen.functions = reinterpret_cast<long*>(data)[1];
      if (data) XFree(data);
      XGetTransientForHint(display_, w, &seen.transientFor);
      std::lock_guard<std::mutex> lock(mutex_);
      seen_[w] = seen;
    }
  }

  static inline Display* watching_ = nullptr;
  static inline XErrorHandler previous_ = nullptr;
  Display* display_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::map<Window, SeenAtMap> seen_;
};

constexpr long kFuncResize = 2, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32;

// A window manager decides a window's frame when the window is mapped: the hints, and the owner
// that keeps a box above the tool's window, must be there by then.
TEST_F(DesktopDetails, FrameHintsArePresentWhenAWindowIsMapped) {
  MapWatcher watcher;
  ASSERT_TRUE(watcher.Ok());
  KavWindow owner(200, 100, "owner");
  owner.show();
  Settle();
  const WindowHandle ownerHandle = HandleOf(owner);

  struct Case {
    const char* name;
    MessageButtons buttons;
    bool closeBox;
  };
  for (const Case& c : {Case{"an OK box", MessageButtons::Ok, true},
                        Case{"a question", MessageButtons::YesNo, false}}) {
    SCOPED_TRACE(c.name);
    std::optional<SeenAtMap> seen;
    Later([&] {
      KavWindow* window = ui_->TopModalWindow();
      ASSERT_NE(window, nullptr);
      // The box stays open until the watcher has read it: closed earlier, its hints are gone.
      seen = watcher.Seen(HandleOf(*window));
      Key(*window, FL_Enter, "\r");
    });
    ui_->Message({.text = "Text", .caption = "KAV Ranklet 1.98", .buttons = c.buttons},
                 ownerHandle);
    ASSERT_TRUE(seen.has_value()) << "the box was never mapped";
    ASSERT_FALSE(seen->gone) << "the box was destroyed before the watcher read it";
    ASSERT_GE(seen->functions, 0) << "no frame hints when mapped";
    EXPECT_EQ((seen->functions & kFuncClose) != 0, c.closeBox);
    EXPECT_EQ(seen->functions & (kFuncMinimize | kFuncMaximize | kFuncResize), 0);
    EXPECT_EQ(seen->transientFor, static_cast<Window>(ownerHandle)) << "no owner when mapped";
  }

  ui_->OpenProgress("Loading And Parsing Data... Please Wait...", 9);
  const auto progress = watcher.Seen(HandleOf(*ui_->ProgressWindowForTesting()));
  ui_->CloseProgress();
  ASSERT_TRUE(progress.has_value());
  ASSERT_FALSE(progress->gone);
  EXPECT_EQ(progress->functions & (kFuncClose | kFuncMinimize | kFuncMaximize | kFuncResize), 0);
}

// Each text viewer opens one step right of and below the one opened before it, on the screen.
TEST_F(DesktopDetails, TextViewersOpenCascaded) {
  setenv("KAV_VIEWER", "builtin", 1);
  for (const char* name : {"title.log", "contenders.txt", "log1.log"}) {
    dir_.Write(name, "x\r\n");
    fs_.StartViewer(name);
  }
  unsetenv("KAV_VIEWER");
  const auto windows = ui_->ViewerWindows();
  ASSERT_EQ(windows.size(), 3u);
  int sx, sy, sw, sh;
  Fl::screen_work_area(sx, sy, sw, sh, 0);
  for (std::size_t i = 1; i < windows.size(); ++i) {
    EXPECT_GT(windows[i]->x(), windows[i - 1]->x()) << i;
    EXPECT_GT(windows[i]->y(), windows[i - 1]->y()) << i;
    EXPECT_EQ(windows[i]->x() - windows[i - 1]->x(), windows[i]->y() - windows[i - 1]->y());
    EXPECT_LE(windows[i]->x() + windows[i]->w(), sx + sw);
    EXPECT_LE(windows[i]->y() + windows[i]->h(), sy + sh);
  }
}

// A read-only edit box looks the same with and without the focus: no caret is drawn in it.
TEST_F(DesktopDetails, ReadOnlyEditBoxesShowNoCaret) {
  KavWindow window(300, 90);
  window.begin();
  auto* readOnly = new EditBox(10, 10, 200, 22, ControlHook{}, false, true);
  auto* editable = new EditBox(10, 50, 200, 22, ControlHook{}, false, false);
  window.end();
  readOnly->SetText("World Heavyweight Title");
  editable->SetText("World Heavyweight Title");
  window.show();
  Settle();
  const auto region = [](const kav::testing::Picture& p, const Fl_Widget& w) {
    std::vector<unsigned char> bytes;
    for (int y = w.y(); y < w.y() + w.h(); ++y)
      for (int x = w.x(); x < w.x() + w.w(); ++x)
        for (int c = 0; c < 3; ++c)
          bytes.push_back(p.rgb[(static_cast<std::size_t>(y) * p.w + x) * 3 + c]);
    return bytes;
  };
  for (EditBox* box : {readOnly, editable}) {
    box->position(3);  // the caret within the text
    Fl::focus(nullptr);
    const auto without = region(TakePicture(window), *box);
    Fl::focus(box);
    const auto with = region(TakePicture(window), *box);
    if (box == readOnly)
      EXPECT_EQ(with, without) << "a caret in the read-only box";
    else
      EXPECT_NE(with, without) << "the editable box shows its caret (the test sees a caret)";
  }
}

// Letters typed in quick succession move to the entry they begin, as in a file manager.
TEST_F(DesktopDetails, ListBoxesFollowSeveralTypedLetters) {
  KavWindow window(300, 200);
  window.begin();
  auto* list = new ListBox(10, 10, 200, 180, ControlHook{}, false, false);
  window.end();
  for (const char* name : {"Jake Waldez", "Jerry Lanander", "John Kelly", "John Youngblood",
                           "Johnny Morman", "Jose Ramirez"})
    list->Add(name);
  window.show();
  Settle();
  Fl::focus(list);
  for (const char* letter : {"j", "o", "h", "n", "n"}) Key(window, letter[0], letter);
  EXPECT_EQ(list->Item(list->Selected()), "Johnny Morman");
}

}  // namespace
}  // namespace kav::ui::fltk
