// A test fixture with the desktop backend on a temporary folder, skipped without a display.
#pragma once

#include <memory>

#include "platform/file_system.h"
#include "support/gui_driver.h"  // FLTK and X11, after GoogleTest
#include "support/temp_dir.h"
#include "ui/fltk/fltk_ui.h"

namespace kav::testing {

class DesktopUiTest : public ::testing::Test {
 protected:
  DesktopUiTest() : fs_(dir_.Path()) {}
  void SetUp() override {
    if (!PrepareDisplay()) GTEST_SKIP() << "no display";
    ui_ = std::make_unique<ui::fltk::FltkUi>(fs_);
  }

  TempDir dir_;
  platform::FileSystem fs_;
  std::unique_ptr<ui::fltk::FltkUi> ui_;
};

}  // namespace kav::testing
