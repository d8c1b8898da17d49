// The game window finder on a real X11 display: windows made by the test stand in for the
// emulator's, and the tool's window is made their transient.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "startup/game_window_finder.h"
#include "support/gui_driver.h"
#include "support/temp_dir.h"
#include "ui/fltk/fltk_dialog.h"
#include "ui/fltk/fltk_ui.h"

namespace kav::ui::fltk {
namespace {

using kav::testing::Later;

// Windows of another client, as the emulator's windows are.
class OtherClient {
 public:
  OtherClient() : display_(XOpenDisplay(nullptr)) {}
  ~OtherClient() {
    for (Window w : windows_) XDestroyWindow(display_, w);
    XCloseDisplay(display_);
  }
  OtherClient(const OtherClient&) = delete;
  OtherClient& operator=(const OtherClient&) = delete;

  // A mapped top-level window; the title goes to WM_NAME as Latin-1 or, with utf8, to
  // _NET_WM_NAME as UTF-8.
  Window Open(const std::string& title, bool utf8 = false, int x = 40, int y = 40) {
    const Window w =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y, 320, 200, 0, 0, 0);
    if (utf8) {
      const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
      const Atom type = XInternAtom(display_, "UTF8_STRING", False);
      XChangeProperty(display_, w, name, type, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(title.data()),
                      static_cast<int>(title.size()));
    } else if (!title.empty()) {
      XStoreName(display_, w, title.c_str());
    }
    XMapWindow(display_, w);
    XSync(display_, False);
    windows_.push_back(w);
    return w;
  }
  void Close(Window w) {
    XDestroyWindow(display_, w);
    XSync(display_, False);
    windows_.erase(std::find(windows_.begin(), windows_.end(), w));
  }
  Display* display() const { return display_; }

 private:
  Display* display_;
  std::vector<Window> windows_;
};

class WindowFinderTest : public ::testing::Test {
 protected:
  WindowFinderTest() : fs_(dir_.Path()) {}
  void SetUp() override {
    if (!kav::testing::PrepareDisplay()) GTEST_SKIP() << "no display";
    // Names of this process alone: other tests may show windows on the same display.
    const std::string id = std::to_string(getpid());
    booker_ = "BOOKER" + id;
    printer_ = "PRINTER" + id;
    matcher_ = "MATCHER" + id;
    setenv("KAV_GAME_PROGRAMS", (booker_ + "," + printer_ + "," + matcher_).c_str(), 1);
    ui_ = std::make_unique<FltkUi>(fs_);
    other_ = std::make_unique<OtherClient>();
  }
  void TearDown() override { unsetenv("KAV_GAME_PROGRAMS"); }

  const TopLevelWindow* Listed(Window w) {
    windows_ = ui_->TopLevelWindows();
    for (const TopLevelWindow& t : windows_)
      if (t.handle == w) return &t;
    return nullptr;
  }

  kav::testing::TempDir dir_;
  platform::FileSystem fs_;
  std::unique_ptr<FltkUi> ui_;
  std::unique_ptr<OtherClient> other_;
  std::vector<TopLevelWindow> windows_;
  std::string booker_, printer_, matcher_;
};

TEST_F(WindowFinderTest, ListsTopLevelWindowsWithTheirTitles) {
  const Window latin = other_->Open("DOSBox Zo\xEB");  // Latin-1 WM_NAME
  const Window utf8 = other_->Open("DOSBox \xE2\x80\x93 Zo\xC3\xAB", true);
  const Window untitled = other_->Open("");
  ASSERT_NE(Listed(latin), nullptr);
  EXPECT_EQ(Listed(latin)->title, "DOSBox Zo\xEB");
  ASSERT_NE(Listed(utf8), nullptr);
  EXPECT_EQ(Listed(utf8)->title, "DOSBox \x96 Zo\xEB") << "as Windows-1252";
  ASSERT_NE(Listed(untitled), nullptr);
  EXPECT_EQ(Listed(untitled)->title, "");
  // The top-most first: the window opened last comes before the others.
  windows_ = ui_->TopLevelWindows();
  const auto at = [&](Window w) {
    return std::find_if(windows_.begin(), windows_.end(),
                        [w](const TopLevelWindow& t) { return t.handle == w; });
  };
  EXPECT_LT(at(untitled), at(utf8));
  EXPECT_LT(at(utf8), at(latin));
  // Titles are cut at 253 characters.
  const Window longTitle = other_->Open(std::string(300, 'x'));
  EXPECT_EQ(Listed(longTitle)->title.size(), 253u);
}

TEST_F(WindowFinderTest, FindsTheGameWindowByItsAlternatives) {
  other_->Open("Notes - " + matcher_);
  other_->Open("dosbox 0.74, Program: " + booker_);                // letter case matters
  other_->Open("DOSBox 0.74, Program: " + printer_.substr(0, 5));  // a shorter name is not it
  EXPECT_EQ(startup::FindGameWindow(*ui_, fs_), 0u);

  const Window match = other_->Open("DOSBox 0.74, Cpu speed: 3000 cycles, Program: " + matcher_);
  EXPECT_EQ(startup::FindGameWindow(*ui_, fs_), match);
  // The booking program's window wins over the match program's, whatever the stacking.
  const Window booker = other_->Open("DOSBox 0.74, Program: " + booker_, false, 60, 60);
  XRaiseWindow(other_->display(), match);
  XSync(other_->display(), False);
  EXPECT_EQ(startup::FindGameWindow(*ui_, fs_), booker);
  other_->Close(booker);
  EXPECT_EQ(startup::FindGameWindow(*ui_, fs_), match);
}

TEST_F(WindowFinderTest, TheFoundWindowOwnsTheToolWindow) {
  const Window game = other_->Open("DOSBox 0.74, Program: " + booker_, false, 120, 90);
  const WindowHandle owner = startup::FindGameWindow(*ui_, fs_);
  ASSERT_EQ(owner, game);
  DialogTemplate t{.caption = "KAV Ranklet 1.98", .rect = {10, 8, 200, 100}, .icon = 103};
  ui_->RunModal(
      t,
      [&](Dialog& d, const Event& e) {
        if (e.code != Notification::Init) return;
        auto& dialog = dynamic_cast<FltkDialog&>(d);
        Later([&] {
          Window transientFor = 0;
          ASSERT_TRUE(XGetTransientForHint(fl_display, static_cast<Window>(dialog.Handle()),
                                           &transientFor));
          EXPECT_EQ(transientFor, game);
          // Placed from the owner's client area by the template's position.
          EXPECT_EQ(dialog.Window()->x(), 120 + ui_->Metrics().X(10));
          EXPECT_EQ(dialog.Window()->y(), 90 + ui_->Metrics().Y(8));
          dialog.End(0);
        });
      },
      owner);
}

}  // namespace
}  // namespace kav::ui::fltk
