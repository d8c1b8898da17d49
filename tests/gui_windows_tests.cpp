// The desktop backend's other windows under a real display: message boxes, the input prompt, the
// progress window, the help window and the text viewer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "support/desktop_ui_test.h"
#include "support/gui_driver.h"
#include "support/temp_dir.h"
#include "ui/fltk/artwork.h"
#include "ui/fltk/controls.h"
#include "ui/fltk/fltk_dialog.h"
#include "ui/fltk/fltk_ui.h"
#include "ui/fltk/progress_window.h"
#include "ui/fltk/text_viewer.h"

namespace kav::ui::fltk {
namespace {

using kav::testing::ChildrenOf;
using kav::testing::Click;
using kav::testing::Key;
using kav::testing::Later;
using kav::testing::Settle;

std::vector<PushButton*> Buttons(Fl_Window& window) { return ChildrenOf<PushButton>(window); }

// The label is compared with its "&" included, so callers pass "&No", not "No". The first match is
// returned, or null when the window has no such button.
PushButton* ButtonLabelled(Fl_Window& window, const std::string& label) {
  for (PushButton* b : Buttons(window))
    if (b->LabelText() == label) return b;
  return nullptr;
}

// Returns void because ASSERT_NE leaves the function with a bare return. On a missing button that
// ends only this helper, not the test that called it.
void PressLabelled(Fl_Window& window, const char* label) {
  PushButton* button = ButtonLabelled(window, label);
  ASSERT_NE(button, nullptr) << label;
  Click(*button);
}

// Gives the shared fixture a suite name of its own. The ui_, fs_ and dir_ that the tests below use
// come from it.
class WindowsTest : public kav::testing::DesktopUiTest {};

TEST_F(WindowsTest, MessageBoxShowsItsTextButtonsAndDefault) {
  const MessageBoxSpec box{.text = "Do you really want to exit the program?",
                           .caption = "KAV Ranklet 1.98",
                           .buttons = MessageButtons::YesNo,
                           .icon = MessageIcon::Question,
                           .defaultButton = 1,
                           .systemModal = true};
  // Queued before the box is opened, because Message returns only once the box is answered: the
  // steps run inside its loop. They may capture locals by reference, as the test is still waiting
  // in Message while they run.
  Later([&] {
    KavWindow* window = ui_->TopModalWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->label(), "KAV Ranklet 1.98");
    std::vector<std::string> labels;
    for (PushButton* b : Buttons(*window)) labels.push_back(b->LabelText());
    EXPECT_EQ(labels, (std::vector<std::string>{"&Yes", "&No"}));
    // The default button is counted from 0, so defaultButton = 1 picks the second label, "&No".
    EXPECT_EQ(Fl::focus(), ButtonLabelled(*window, "&No")) << "No is the default button";
    const auto picture = kav::testing::TakePicture(*window);
    EXPECT_GT(picture.DistinctColours(), 10);
    kav::testing::SavePng(picture, kav::testing::ScreenshotFolder() / "message_box.png");
    // Enter goes to the focused button. With "&Yes" standing first, the answer No below shows that
    // the default was used and not simply the first button.
    Key(*window, FL_Enter, "\r");
  });
  EXPECT_EQ(ui_->Message(box), Answer::No);
}

// One row of the table below: the buttons of the box, what is done to the open box, and the answer
// that Message must then return.
struct AnswerCase {
  const char* name;
  MessageButtons buttons;
  // GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
  // instead of the bytes of the struct.
  friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
  std::function<void(Fl_Window&)> act;
  Answer expected;
};

// WithParamInterface adds the parameter to the existing fixture, which TestWithParam could not do
// without a second ::testing::Test base.
class MessageAnswerTest : public WindowsTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MessageAnswerTest, GivesTheAnswer) {
  const AnswerCase& c = GetParam();
  Later([&] {
    KavWindow* window = ui_->TopModalWindow();
    ASSERT_NE(window, nullptr);
    c.act(*window);
  });
  EXPECT_EQ(ui_->Message({.text = "Question",
                          .caption = "KAV Ranklet 1.98",
                          .buttons = c.buttons,
                          .icon = MessageIcon::Warning}),
            c.expected);
}

// The lambda at the end names each test after its row, so row names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, MessageAnswerTest,
    ::testing::Values(AnswerCase{"OkByEnter", MessageButtons::Ok,
                                 [](Fl_Window& w) { Key(w, FL_Enter, "\r"); }, Answer::Ok},
                      AnswerCase{"OkByCloseBox", MessageButtons::Ok,
                                 [](Fl_Window& w) { kav::testing::CloseBox(w); }, Answer::Ok},
                      AnswerCase{"CancelByClick", MessageButtons::OkCancel,
                                 [](Fl_Window& w) { PressLabelled(w, "Cancel"); }, Answer::Cancel},
                      AnswerCase{"CancelByEscape", MessageButtons::OkCancel,
                                 [](Fl_Window& w) { Key(w, FL_Escape); }, Answer::Cancel},
                      AnswerCase{"CancelByCloseBox", MessageButtons::OkCancel,
                                 [](Fl_Window& w) { kav::testing::CloseBox(w); }, Answer::Cancel},
                      // A question must be answered: Escape and the close box do nothing.
                      AnswerCase{"YesByMnemonicAfterEscapeAndClose", MessageButtons::YesNo,
                                 [](Fl_Window& w) {
                                   Key(w, FL_Escape);
                                   kav::testing::CloseBox(w);
                                   // The "&" in "&Yes" makes y its key. Had Escape or the close
                                   // box ended the question before this, Message would not have
                                   // returned Yes.
                                   Key(w, 'y', "y");
                                 },
                                 Answer::Yes},
                      AnswerCase{"NoByClick", MessageButtons::YesNo,
                                 [](Fl_Window& w) { PressLabelled(w, "&No"); }, Answer::No}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(WindowsTest, PromptReturnsTheTypedTextOrNothing) {
  Later([&] {
    KavWindow* window = ui_->TopModalWindow();
    ASSERT_NE(window, nullptr);
    auto edits = ChildrenOf<EditBox>(*window);
    ASSERT_EQ(edits.size(), 1u);
    // The edit box has the focus from the start, so the keys below reach it without a click.
    EXPECT_EQ(Fl::focus(), edits[0]);
    EXPECT_STREQ(edits[0]->value(), "Monday Nitro");
    // The default text is selected: typing replaces it.
    Key(*window, 'R', "R");
    // The key event carries é as the two UTF-8 bytes C3 A9, while Prompt hands it back as the
    // single byte E9. With the R typed before it, the result is "R\xE9".
    Key(*window, 0xe9, "\xC3\xA9");
    const auto picture = kav::testing::TakePicture(*window);
    kav::testing::SavePng(picture, kav::testing::ScreenshotFolder() / "input_prompt.png");
    Key(*window, FL_Enter, "\r");
  });
  EXPECT_EQ(ui_->Prompt("KAV Ranklet 1.98", "What is the brand's new name?", "Monday Nitro"),
            std::optional<std::string>("R\xE9"));

  // Nothing is typed and the default is empty, yet nullopt must come back: a cancelled prompt is
  // distinct from an empty text.
  Later([&] { Key(*ui_->TopModalWindow(), FL_Escape); });
  EXPECT_EQ(ui_->Prompt("KAV Ranklet 1.98", "What brand do you wish to add?", ""), std::nullopt);
  // The default "x" is there so that a close box wrongly taken as OK would show up as "x" instead
  // of nullopt.
  Later([&] { kav::testing::CloseBox(*ui_->TopModalWindow()); });
  EXPECT_EQ(ui_->Prompt("KAV Ranklet 1.98", "What brand do you wish to add?", "x"), std::nullopt);
  // Accepts the default untouched: the byte EB must survive the way into the edit box and back.
  Later([&] { PressLabelled(*ui_->TopModalWindow(), "OK"); });
  EXPECT_EQ(ui_->Prompt("KAV Ranklet 1.98", "What brand do you wish to add?", "Zo\xEB"),
            std::optional<std::string>("Zo\xEB"));
}

TEST_F(WindowsTest, ProgressWindowShowsStepsWithoutALoopOfItsOwn) {
  // OpenProgress returns at once, so the checks follow it directly and need no Later.
  ui_->OpenProgress("Loading And Parsing Data... Please Wait...", 9);
  Fl_Window* window = ui_->ProgressWindowForTesting();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->shown());
  EXPECT_STREQ(window->label(), "Loading And Parsing Data... Please Wait...");
  EXPECT_EQ(window->w(), ui_->Metrics().X(181));
  auto bars = ChildrenOf<ProgressBar>(*window);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0]->High(), 9);
  ui_->SetProgress(6);
  EXPECT_EQ(bars[0]->Position(), 6);
  const auto picture = kav::testing::TakePicture(*window);
  EXPECT_GT(picture.DistinctColours(), 3);
  kav::testing::SavePng(picture, kav::testing::ScreenshotFolder() / "progress.png");
  // The close box does nothing: the code that opened the window closes it.
  kav::testing::CloseBox(*window);
  EXPECT_TRUE(window->shown());
  // A second window replaces the first.
  ui_->OpenProgress("Parsing Cards... Please Wait...", 0);
  // The window is fetched anew, since the pointers taken above belong to the first window, which
  // has been replaced.
  EXPECT_STREQ(ui_->ProgressWindowForTesting()->label(), "Parsing Cards... Please Wait...");
  // A step beyond the maximum of 0 given above: the call only has to be accepted, and no position
  // is checked.
  ui_->SetProgress(3);
  ui_->CloseProgress();
  EXPECT_EQ(ui_->ProgressWindowForTesting(), nullptr);
}

TEST_F(WindowsTest, ProgressKeepsTheToolWindowFromInput) {
  DialogTemplate t{.caption = "Wrestler Records", .rect = {0, 0, 100, 40}, .centred = true};
  t.controls = {{.id = 1108, .kind = ControlKind::Button, .text = "&OK", .rect = {5, 5, 40, 14}}};
  // Counts the clicks that reach the dialog. The first falls while the progress window is open and
  // is dropped, the second comes after it has closed, so the count ends at 1.
  int presses = 0;
  ui_->RunModal(t, [&](Dialog& d, const Event& e) {
    if (e.Pressed(1108)) ++presses;
    // The handler runs for every event of the dialog, but the steps must be queued just once, at
    // Init. The press count stands above this return because it has to see the later events.
    if (e.code != Notification::Init) return;
    auto& dialog = dynamic_cast<FltkDialog&>(d);
    Later([&] {
      ui_->OpenProgress("Parsing Cards... Please Wait...", 3);
      EXPECT_TRUE(dialog.Window()->Disabled());
      Click(*dialog.Widget(1108));
      ui_->CloseProgress();
      EXPECT_FALSE(dialog.Window()->Disabled());
      Click(*dialog.Widget(1108));
      dialog.End(0);
    });
  });
  EXPECT_EQ(presses, 1);
}

TEST_F(WindowsTest, HelpWindowShowsThePageAndReturnsWhenClosed) {
  const std::string page =
      (std::filesystem::path(KAV_SOURCE_DIR) / "docs" / "readmewc.htm").string();
  // Tells the two openings apart: the hook runs once for each ShowHelp, and the picture is taken
  // on the first only.
  int opened = 0;
  // Set before ShowHelp, which returns only when the help window is closed. The hook queues the
  // steps, and they run while ShowHelp waits.
  ui_->SetHelpShownHook([&](Fl_Window& window) {
    ++opened;
    Later([&] {
      EXPECT_STREQ(window.label(), "KAV Help");
      EXPECT_EQ(window.w(), ui_->Metrics().X(500));
      EXPECT_EQ(window.h(), ui_->Metrics().Y(350));
      auto views = ChildrenOf<Fl_Help_View>(window);
      ASSERT_EQ(views.size(), 1u);
      ASSERT_NE(views[0]->value(), nullptr);
      EXPECT_NE(std::string(views[0]->value()).find("Ranklet"), std::string::npos);
      if (opened == 1) {
        const auto picture = kav::testing::TakePicture(window);
        EXPECT_GT(picture.DistinctColours(), 10);
        kav::testing::SavePng(picture, kav::testing::ScreenshotFolder() / "help_window.png");
      }
      // The page follows the window's size.
      window.size(window.w() + 40, window.h() - 30);
      EXPECT_EQ(views[0]->w(), window.w());
      EXPECT_EQ(views[0]->h(), window.h());
      // FLTK by default treats an unused Escape as a request to close the window, so the help
      // window has to hold out against it.
      Key(window, FL_Escape);
      EXPECT_TRUE(window.shown()) << "Escape leaves the help open";
      kav::testing::CloseBox(window);
    });
  });
  ui_->ShowHelp(page, 500, 350, 103);
  // The first window was made 40 wider and 30 lower before it closed. The size checks in the hook
  // run again here, so the second must open at 500 by 350 units once more.
  ui_->ShowHelp(page, 500, 350, 103);
  EXPECT_EQ(opened, 2);
}

TEST_F(WindowsTest, HelpWindowSaysWhenThePageIsMissing) {
  ui_->SetHelpShownHook([&](Fl_Window& window) {
    Later([&] {
      auto views = ChildrenOf<Fl_Help_View>(window);
      ASSERT_EQ(views.size(), 1u);
      // value() may be null, and a std::string must not be built from a null pointer.
      const std::string shown = views[0]->value() ? views[0]->value() : "";
      EXPECT_NE(shown.find("could not be found"), std::string::npos);
      EXPECT_NE(shown.find("nowhere"), std::string::npos) << "the path looked at is named";
      kav::testing::CloseBox(window);
    });
  });
  // The "nowhere" folder is never created, so the page cannot be read, and its name in the shown
  // text can only come from the path.
  ui_->ShowHelp((dir_.Path() / "nowhere" / "readmewc.htm").string(), 500, 350, 103);
}

TEST_F(WindowsTest, BuiltInViewerOpensEachFileWithoutWaiting) {
  // The setting belongs to the whole process, so it is removed right after the two calls that need
  // it, before other tests can see it.
  setenv("KAV_VIEWER", "builtin", 1);
  dir_.Write("title.log", "Zo\xEB Fontaine def. Big Jim\r\nTitle retained\r\n");
  dir_.Write("contenders.txt", "Champion: Zo\xEB\r\n");
  fs_.StartViewer("title.log");
  fs_.StartViewer("contenders.txt");
  unsetenv("KAV_VIEWER");
  // The list holds the windows in the order their files were opened: title.log at 0,
  // contenders.txt at 1.
  const auto windows = ui_->ViewerWindows();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_STREQ(windows[0]->label(), "title.log - KAV Viewer");
  auto views = ChildrenOf<Fl_Text_Display>(*windows[0]);
  ASSERT_EQ(views.size(), 1u);
  // FLTK's text() returns a copy allocated with malloc that the caller owns, hence the std::free
  // below.
  char* text = views[0]->buffer()->text();
  // The viewer shows UTF-8 with plain line feeds: the file's byte EB has become C3 AB, and each
  // "\r\n" a single "\n".
  EXPECT_STREQ(text, "Zo\xC3\xAB Fontaine def. Big Jim\nTitle retained\n");
  std::free(text);
  // A viewer window is never held back by the tool's modal dialogs.
  DialogTemplate t{.caption = "Zoom Window", .rect = {0, 0, 100, 40}, .systemMenu = false};
  ui_->RunModal(t, [&](Dialog& d, const Event& e) {
    if (e.code != Notification::Init) return;
    Later([&] {
      EXPECT_FALSE(dynamic_cast<KavWindow*>(windows[1])->Disabled());
      kav::testing::CloseBox(*windows[1]);
      EXPECT_FALSE(windows[1]->shown());
      d.End(0);
    });
  });
}

TEST_F(WindowsTest, ViewerProgramFromTheSettingGetsTheFile) {
  const std::filesystem::path viewer = dir_.Path() / "viewer.sh";
  // The script writes its first argument, the file to view, into opened.txt in its own folder,
  // where the test looks for it.
  dir_.Write("viewer.sh", "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/opened.txt\"\n");
  // Without the execute permission the script could not be started as a program.
  std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
  dir_.Write("ratings.tmp", "x\r\n");
  setenv("KAV_VIEWER", viewer.c_str(), 1);
  fs_.StartViewer("ratings.tmp");
  unsetenv("KAV_VIEWER");
  EXPECT_TRUE(ui_->ViewerWindows().empty());
  // StartViewer does not wait for the program, so its output is polled for: 200 tries of 10 ms,
  // about two seconds at most.
  for (int i = 0; i < 200 && !dir_.Exists("opened.txt"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_NE(dir_.Read("opened.txt").find("ratings.tmp"), std::string::npos);
}

TEST(ArtworkTest, IconsAreOurOwnPictures) {
  Artwork art;
  EXPECT_EQ(art.Icon(0), nullptr);
  EXPECT_EQ(art.Icon(104), nullptr);
  // Both icons side by side on white, at 64 pixels, for the documentation.
  kav::testing::Picture picture;
  // Two icons of 64 with margins of 8 on the left, between and on the right give a width of 152;
  // one icon with margins above and below gives a height of 80.
  picture.w = 2 * 64 + 3 * 8;
  picture.h = 64 + 2 * 8;
  picture.rgb.assign(static_cast<std::size_t>(picture.w) * picture.h * 3, 255);
  int left = 8;
  for (int resource : {103, 111}) {
    const Fl_RGB_Image* icon = art.Icon(resource, 64);
    ASSERT_NE(icon, nullptr);
    // Four bytes a pixel, red, green, blue and alpha: the pixel offsets and the blending below
    // rely on it.
    ASSERT_EQ(icon->d(), 4);
    const auto* bits = reinterpret_cast<const unsigned char*>(icon->data()[0]);
    int opaque = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const unsigned char* p = bits + (y * 64 + x) * 4;
        if (p[3] > 200) ++opaque;
        // Three bytes a pixel in the picture, shifted by the margins. The second icon has left =
        // 80, so its first pixel starts at (8 * 152 + 80) * 3 = 3888.
        unsigned char* out = &picture.rgb[((y + 8) * picture.w + left + x) * 3];
        // Blends each colour over white by its alpha: 0 leaves 255, 255 keeps the icon's colour,
        // and a value of 100 at alpha 51 gives (5100 + 52020) / 255 = 224.
        for (int c = 0; c < 3; ++c)
          out[c] = static_cast<unsigned char>((p[c] * p[3] + 255 * (255 - p[3])) / 255);
      }
    // More than 1365 of the 4096 pixels must be nearly opaque, so an empty or faint icon fails;
    // the next check fails one that fills the whole square.
    EXPECT_GT(opaque, 64 * 64 / 3) << resource;
    EXPECT_LT(opaque, 64 * 64) << "the corners stay clear";
    left += 64 + 8;
  }
  EXPECT_NE(art.Icon(103, 64), art.Icon(111, 64));
  kav::testing::SavePng(picture, kav::testing::ScreenshotFolder() / "icons.png");
}

}  // namespace
}  // namespace kav::ui::fltk
