// Both tools on the desktop backend, on a generated game: start-up loads the game, the tool's
// window opens and works, and its close box ends the run with the plugin's files saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "session/session.h"
#include "startup/startup.h"
#include "support/gui_driver.h"
#include "support/temp_dir.h"
#include "ui/fltk/controls.h"
#include "ui/fltk/fltk_dialog.h"
#include "ui/fltk/fltk_ui.h"

namespace kav::ui::fltk {
namespace {

using kav::testing::Click;
using kav::testing::Settle;
using kav::testing::WhenDialog;

// Each test gets its own generated game in a temporary folder, with a file system and a desktop UI
// built over it. The test queues what to do with the tool's dialog, then makes a session and runs
// the plugin on it. Without a display or the generator the test is skipped.
class ToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kav::testing::PrepareDisplay()) GTEST_SKIP() << "no display";
    const std::filesystem::path generator = KAV_TOOLS_DIR "/kav-gamegen";
    if (!std::filesystem::exists(generator)) GTEST_SKIP() << "kav-gamegen not built";
    const std::string command = generator.string() + " --seed 7 --wrestlers 60 --cards 30 '" +
                                dir_.Path().string() + "' > /dev/null";
    // A non-zero exit status stops the set-up here, and the test body is then not run, so no tool
    // starts on a half-made game.
    ASSERT_EQ(std::system(command.c_str()), 0);
    fs_ = std::make_unique<platform::FileSystem>(dir_.Path() / "game");
    ui_ = std::make_unique<FltkUi>(*fs_);
  }

  // Clicks the middle of a list box entry.
  static void ClickEntry(FltkDialog& d, ControlId id, int index) {
    // The cast gives null for a control that is not a list box. A failed assertion leaves only
    // this helper, so the calling test goes on.
    auto* list = dynamic_cast<ListBox*>(d.Widget(id));
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->EntryY(index), 0);
    Click(*list, 10, list->EntryY(index));
    Settle(0.05);
  }

  // Declared first, so destroyed last: the file system and the UI go before the folder they work
  // on.
  kav::testing::TempDir dir_;
  std::unique_ptr<platform::FileSystem> fs_;
  std::unique_ptr<FltkUi> ui_;
};

TEST_F(ToolsTest, RankletRunsAndSavesWhenClosed) {
  // Registered before the run, because RunPlugin returns only once the window has been closed.
  WhenDialog(*ui_, "KAV Ranklet 1.98", [&](FltkDialog& d) {
    EXPECT_GT(d.ItemCount(1014), 0) << "the ratings table";
    EXPECT_GT(d.ItemCount(1023), 0) << "the title list";
    ClickEntry(d, 1023, 0);
    EXPECT_GT(d.ItemCount(1024), 1) << "the champion and the contenders";
    const auto picture = kav::testing::TakePicture(*d.Window());
    EXPECT_GT(picture.DistinctColours(), 20);
    kav::testing::SavePng(picture, kav::testing::ScreenshotFolder() / "ranklet.png");
    kav::testing::CloseBox(*d.Window());
  });
  // A local of the test, so it is gone before the fixture's file system and UI that it was built
  // on.
  Session session(*fs_, *ui_);
  EXPECT_EQ(startup::RunPlugin(session, ".\\plugins KAVRNKLT 1"), 0);
  EXPECT_TRUE(std::filesystem::exists(dir_.Path() / "game" / "KAVRNKLT" / "conf.cnf"));
}

TEST_F(ToolsTest, ChronixRunsAndShowsRecords) {
  WhenDialog(*ui_, "KAV Chronix 1.5", [&](FltkDialog& d) {
    ASSERT_GT(d.ItemCount(1093), 0) << "the wrestler list";
    ClickEntry(d, 1093, 0);
    EXPECT_GT(d.ItemCount(1014), 0) << "the record against other wrestlers";
    const auto picture = kav::testing::TakePicture(*d.Window());
    EXPECT_GT(picture.DistinctColours(), 20);
    kav::testing::SavePng(picture, kav::testing::ScreenshotFolder() / "chronix.png");
    kav::testing::CloseBox(*d.Window());
  });
  Session session(*fs_, *ui_);
  EXPECT_EQ(startup::RunPlugin(session, ".\\plugins KAVCHRNX 1"), 0);
  EXPECT_TRUE(std::filesystem::exists(dir_.Path() / "game" / "KAVCHRNX" / "conf.cnf"));
}

}  // namespace
}  // namespace kav::ui::fltk
