// The Ranklet's dialogs on the desktop backend, on a generated sample game: each drawn under a
// real display, over the main window with a title chosen, and saved as a picture for the
// documentation.
#include <gtest/gtest.h>

// Headers that know nothing of X11 first: the driver brings in X11's macros.
#include "ranklet/main_window.h"
#include "startup/startup.h"
#include "support/temp_dir.h"
// clang-format off
#include "support/gui_driver.h"
// clang-format on
#include <FL/Fl_Button.H>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "ui/fltk/fltk_dialog.h"
#include "ui/fltk/fltk_ui.h"

namespace kav::testing {
namespace {

using ui::Notification;
using ui::fltk::FltkDialog;

// Presses the button of a message box or prompt whose label, without its "&", is the text.
void Press(Fl_Window& box, const std::string& text) {
  for (Fl_Button* b : ChildrenOf<Fl_Button>(box)) {
    std::string label = b->label() ? b->label() : "";
    label.erase(std::remove(label.begin(), label.end(), '&'), label.end());
    if (label == text) {
      b->do_callback();
      // The box's loop looks at its answer after its next event or timeout.
      Fl::add_timeout(0.01, [](void*) {});
      return;
    }
  }
  ADD_FAILURE() << "no button " << text;
}

class RankletScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PrepareDisplay()) GTEST_SKIP() << "no display";
    const std::filesystem::path generator = KAV_TOOLS_DIR "/kav-gamegen";
    if (!std::filesystem::exists(generator)) GTEST_SKIP() << "kav-gamegen not built";
    const std::string command = generator.string() + " --seed 7 --wrestlers 150 --cards 120 '" +
                                dir_.Path().string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    fs_ = std::make_unique<platform::FileSystem>(dir_.Path() / "game");
    ui_ = std::make_unique<ui::fltk::FltkUi>(*fs_);
    s_ = std::make_unique<Session>(*fs_, *ui_);
    s_->names.Start();
    s_->run.mode = database::PluginMode::Ranklet;
    s_->run.toolTitle = "KAV Ranklet 1.98";
    s_->run.pluginDataFolder = "KAVRNKLT";
    s_->run.hostPluginPath = ".\\plugins";
    startup::LoadDatabase(*s_);
  }
  void TearDown() override {
    if (s_) s_->names.TearDown();
  }

  // Saves the picture of the top-most modal window under docs/screenshots.
  Picture Save(const std::string& name) {
    Fl_Window* window = ui_->TopModalWindow();
    EXPECT_NE(window, nullptr) << name;
    if (!window) return {};
    const Picture picture = TakePicture(*window);
    EXPECT_GT(picture.DistinctColours(), 10) << name << " was drawn";
    SavePng(picture, ScreenshotFolder() / name);
    return picture;
  }

  // Presses a button of the top dialog; steps run inside the modal run that it opens.
  void OpenWith(ui::ControlId button, std::function<void(FltkDialog&)> steps) {
    FltkDialog* owner = ui_->TopDialog();
    Later([this, owner, steps = std::move(steps)] {
      Settle();
      FltkDialog* top = ui_->TopDialog();
      ASSERT_NE(top, owner) << "a dialog opened";
      steps(*top);
      if (!top->Ended()) top->End(0);
    });
    owner->Notify(button, Notification::Clicked, -1);
  }

  TempDir dir_;
  std::unique_ptr<platform::FileSystem> fs_;
  std::unique_ptr<ui::fltk::FltkUi> ui_;
  std::unique_ptr<Session> s_;
};

TEST_F(RankletScreens, TheWindowAndEachDialog) {
  bool ran = false;
  Later([&] {
    Settle();
    FltkDialog& main = *ui_->TopDialog();
    // A title chosen: its champion and contenders are listed.
    main.Select(1023, 0);
    main.Notify(1023, Notification::SelectionChanged, -1);
    ASSERT_GT(main.ItemCount(1024), 2);
    // (The window itself is pictured by the tools' desktop test, as ranklet.png.)

    OpenWith(1016, [&](FltkDialog& d) {
      d.SetText(1030, "Junior Heavyweight");
      d.SetText(1032, "180");
      d.SetText(1035, "219");
      Save("ranklet-weight-classes.png");
    });
    // The title round trip opens on a double click.
    Later([&] {
      Settle();
      FltkDialog& d = *ui_->TopDialog();
      Save("ranklet-title-mapping.png");
      d.End(0);
    });
    main.Notify(1023, Notification::DoubleClick, -1);
    OpenWith(1074, [&](FltkDialog& d) {
      d.Select(1073, 0);
      d.Notify(1073, Notification::SelectionChanged, -1);
      Save("ranklet-weight-class-mapping.png");
    });
    OpenWith(1083, [&](FltkDialog& d) {
      d.Select(1073, 1);
      d.Notify(1073, Notification::SelectionChanged, -1);
      Save("ranklet-brand-mapping.png");
    });
    OpenWith(1086, [&](FltkDialog&) { Save("ranklet-zoom-window.png"); });
    // A message box and the input prompt.
    Later([&] {
      Settle();
      Save("ranklet-delete-class-question.png");
      Press(*ui_->TopModalWindow(), "No");
    });
    main.Select(1013, 1);
    main.Notify(1013, Notification::ItemChanged, 1);
    main.Notify(1018, Notification::Clicked, -1);
    Later([&] {
      Settle();
      Save("ranklet-add-brand-prompt.png");
      Press(*ui_->TopModalWindow(), "Cancel");
    });
    main.Notify(1080, Notification::Clicked, -1);
    ran = true;
    main.End(0);
  });
  ranklet::RunRankletWindow(*s_);
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace kav::testing
