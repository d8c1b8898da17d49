// The desktop backend's dialogs under a real display: a gallery dialog that holds every control
// kind, driven by synthetic mouse and key events, with the notifications its handler receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/gui_driver.h"
#include "support/temp_dir.h"
#include "ui/fltk/controls.h"
#include "ui/fltk/fltk_dialog.h"
#include "ui/fltk/fltk_ui.h"
#include "ui/fltk/list_view.h"

namespace kav::ui::fltk {
namespace {

using kav::testing::Click;
using kav::testing::Key;
using kav::testing::Later;
using kav::testing::Settle;

// The fixed underlying type lets the names pass as ControlId without a cast. The expected
// notifications spell these numbers out, such as "1020 Clicked" for kApply, so a changed id must
// be changed in those strings too.
enum : ControlId {
  kTypeFrame = 1001,
  kSingles = 1002,
  kTags = 1003,
  kBoth = 1004,
  kNormal = 1005,
  kInverted = 1006,
  kRecord = 1010,
  kNameLabel = 1011,
  kDivider = 1012,
  kApply = 1020,
  kExit = 1021,
  kName = 1030,
  kCount = 1031,
  kTitleName = 1032,
  kDefenses = 1033,
  kWrestlers = 1040,
  kStyles = 1041,
  kMatches = 1042,
  kBrand = 1050,
  kRatings = 1060,
  kProgress = 1070,
};

// The order of the controls carries meaning. An option button belongs to the group opened by the
// nearest startsGroup before it, so kSingles, kTags and kBoth form one group, and kNormal and
// kInverted another, with the divider between them splitting nothing. Each call builds a fresh
// template, so a test may alter its copy.
DialogTemplate Gallery() {
  DialogTemplate t;
  t.caption = "KAV Ranklet 1.98 - Gallery";
  t.rect = {20, 20, 420, 250};
  t.icon = 103;
  t.minimizeBox = true;
  // Differs from the 99 that Run ends with, so a result of 7 can only come from the close box.
  t.closeResult = 7;
  t.controls = {
      {.id = kTypeFrame,
       .kind = ControlKind::GroupBox,
       .text = "Ratings Type",
       .rect = {4, 2, 84, 66}},
      {.id = kSingles,
       .kind = ControlKind::OptionButton,
       .text = "&Singles Ratings",
       .rect = {9, 14, 74, 10},
       .startsGroup = true},
      {.id = kTags,
       .kind = ControlKind::OptionButton,
       .text = "&Tag Team Ratings",
       .rect = {9, 25, 76, 10}},
      {.id = kBoth,
       .kind = ControlKind::OptionButton,
       .text = "Six Man Ratin&gs",
       .rect = {9, 36, 74, 10}},
      {.id = kNormal,
       .kind = ControlKind::OptionButton,
       .text = "Nor&mal",
       .rect = {9, 50, 36, 10},
       .startsGroup = true},
      {.id = kDivider, .kind = ControlKind::VerticalLine, .rect = {46, 48, 1, 14}},
      {.id = kInverted,
       .kind = ControlKind::OptionButton,
       .text = "In&verted",
       .rect = {49, 50, 38, 10}},
      {.id = kRecord,
       .kind = ControlKind::CheckBox,
       .text = "S&how Record",
       .rect = {4, 72, 70, 10},
       .startsGroup = true},
      {.id = kNameLabel,
       .kind = ControlKind::Label,
       .text = "Weight Class Name",
       .rect = {94, 5, 66, 10}},
      {.id = kName, .kind = ControlKind::Edit, .rect = {160, 4, 100, 12}},
      {.id = kCount, .kind = ControlKind::Edit, .rect = {264, 4, 24, 12}, .digitsOnly = true},
      {.id = kTitleName,
       .kind = ControlKind::Edit,
       .text = "World Heavyweight Title",
       .rect = {292, 4, 124, 12},
       .readOnly = true},
      {.id = kWrestlers,
       .kind = ControlKind::ListBox,
       .rect = {94, 20, 96, 62},
       .sorted = true,
       .verticalScroll = true,
       .sunken = true},
      {.id = kStyles,
       .kind = ControlKind::ListBox,
       .rect = {194, 20, 96, 62},
       .multipleSelection = true,
       .verticalScroll = true},
      {.id = kBrand, .kind = ControlKind::ComboBox, .rect = {294, 20, 122, 60}},
      {.id = kApply, .kind = ControlKind::Button, .text = "&Apply", .rect = {294, 52, 58, 14}},
      {.id = kExit, .kind = ControlKind::Button, .text = "E&xit", .rect = {358, 52, 58, 14}},
      {.id = kRatings,
       .kind = ControlKind::ListView,
       .text = "Ratings",
       .rect = {4, 88, 286, 78},
       .headersClickable = false},
      {.id = kMatches,
       .kind = ControlKind::ListBox,
       .rect = {294, 88, 122, 78},
       .verticalScroll = true,
       .font = {"Courier New", 9}},
      {.id = kDefenses,
       .kind = ControlKind::Edit,
       .text = "Title Defenses",
       .rect = {4, 170, 412, 58},
       .multiLine = true,
       .wantReturn = true,
       .verticalScroll = true,
       .font = {"Courier New", 9}},
      {.id = kProgress,
       .kind = ControlKind::ProgressBar,
       .text = "Progress",
       .rect = {4, 234, 412, 10}},
  };
  return t;
}

// Turns a notification into a line such as "1020 Clicked". The item is added for ItemChanged
// alone, as in "1060 ItemChanged 2"; for the other codes it is dropped and so goes unchecked.
std::string Describe(const Event& e) {
  static const char* const kNames[] = {"Init",        "Clicked",     "Accelerator", "SelChange",
                                       "DoubleClick", "FocusGained", "FocusLost",   "ItemChanged"};
  // The code is used as an index, so kNames must follow the numeric order of the Notification
  // values, and a new value needs its name here.
  std::string text = std::to_string(e.id) + " " + kNames[static_cast<int>(e.code)];
  if (e.code == Notification::ItemChanged) text += " " + std::to_string(e.item);
  return text;
}

// Each test gets its own backend over a temporary folder. Run shows the dialog and collects its
// notifications in seen_; the steps then compare them piece by piece through Take.
class GalleryTest : public ::testing::Test {
 protected:
  GalleryTest() : fs_(dir_.Path()) {}
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so no test meets the null ui_.
    if (!kav::testing::PrepareDisplay()) GTEST_SKIP() << "no display";
    ui_ = std::make_unique<FltkUi>(fs_);
  }

  // Runs the gallery; fill runs on Init, steps once the dialog is on the screen.
  int Run(const std::function<void(FltkDialog&)>& steps,
          const std::function<void(Dialog&)>& fill = {}) {
    // RunModal returns only when the dialog has ended, so the steps cannot simply follow it: they
    // are queued from the Init handler and run inside the modal loop. That also keeps the captured
    // references good, as Run's frame, with steps in it, is alive until then.
    return ui_->RunModal(Gallery(), [&](Dialog& d, const Event& e) {
      if (e.code == Notification::Init) {
        // The steps need the window and its widgets, which the Dialog interface does not offer
        // here. The reference form of the cast throws std::bad_cast if another kind of dialog
        // arrives.
        auto& dialog = dynamic_cast<FltkDialog&>(d);
        FillGallery(d);
        if (fill) fill(d);
        Later([&dialog, &steps] {
          Settle();
          steps(dialog);
          // Steps that don't close the dialog would leave RunModal waiting for ever. A failed
          // ASSERT returns from the steps alone, so this line is still reached then.
          if (!dialog.Ended()) dialog.End(99);
        });
      }
      // Init itself is recorded too, after the filling. Had the filling sent notifications, they
      // would stand before "0 Init", and the first test would fail.
      seen_.push_back(Describe(e));
    });
  }

  // Gives the starting state that the tests count on. Texts go in as Windows-1252 bytes, the form
  // the program's side uses. The selections come last because they address entries by index, which
  // needs the lists filled.
  static void FillGallery(Dialog& d) {
    // Given out of order for the sorted list, with two names that differ only in the case of one
    // letter, so that both the sorting and its tie rule show.
    for (const char* name :
         {"Zed Zeppelin", "beta Blocker", "Alpha Omega", "\xC9mile Dubois", "Beta Blocker"})
      d.AddItem(kWrestlers, name);
    for (const char* style :
         {"All", "Technical Wrestlers", "Brawlers", "High-Flyers", "Powerhouses", "Heels"})
      d.AddItem(kStyles, style);
    for (const char* brand : {"Monday Night", "Saturday Slam", "B&B Wrestling"})
      d.AddItem(kBrand, brand);
    d.SetColumns(
        kRatings,
        {{"#", 30}, {"Name", 150}, {"Pts", 40, Align::Right}, {"W-L-D", 50, Align::Center}});
    // A hex escape swallows every hex digit after it, and here the space ends it. A name with a
    // letter from a to f straight after the escape would need the literal split in two.
    d.AddRow(kRatings, {"1", "Zo\xEB Fontaine", "124", "12-3-1"});
    d.AddRow(kRatings, {"2", "Ren\xE9 Dupr\xE9", "117", "11-4-0"});
    d.AddRow(kRatings, {"3", "The Masked Marauder With A Very Long Name", "98", "9-6-2"});
    d.AddRow(kRatings, {"4", "Big Jim", "75", "7-8-0"});
    for (const char* line :
         {"Wrestler        W  L  D", "Alpha Omega     3  1  0", "Zed Zeppelin    1  3  0"})
      d.AddItem(kMatches, line);
    // Five lines, the third of them empty, parted by CR LF as the program writes them.
    d.SetText(kDefenses,
              "Zo\xEB Fontaine def. Big Jim (pinfall)\r\nTitle retained\r\n\r\n"
              "Ren\xE9 Dupr\xE9 def. Zo\xEB Fontaine\r\nNEW CHAMPION");
    d.SetChecked(kSingles, true);
    d.SetChecked(kNormal, true);
    d.SetChecked(kRecord, true);
    // The edit box test types after this digit, which is why it expects "57".
    d.SetText(kCount, "5");
    d.SetRange(kProgress, 0, 9);
    d.SetPosition(kProgress, 6);
    // Index 0 in sorted order, so this is Alpha Omega, not Zed Zeppelin, who was added first.
    d.Select(kWrestlers, 0);
    d.SetSelected(kStyles, 1, true);
    d.SetSelected(kStyles, 3, true);
    d.Select(kBrand, 0);
    // The list view test relies on this row: its first click must report that row 0 lost the
    // selection.
    d.Select(kRatings, 0);
  }

  // The notifications since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    // The swap hands over the collected lines and leaves seen_ empty. Tests also call Take without
    // using the result, to drop what came before the step they check.
    out.swap(seen_);
    return out;
  }

  // The order of these members matters: fs_ is built from dir_'s path and ui_ from fs_, and
  // destruction runs the other way, so the backend goes before the file system and the folder
  // last.
  kav::testing::TempDir dir_;
  platform::FileSystem fs_;
  std::unique_ptr<FltkUi> ui_;
  std::vector<std::string> seen_;
};

using Seen = std::vector<std::string>;

TEST_F(GalleryTest, InitComesFirstAndTheCloseBoxGivesTheCloseResult) {
  const int result = Run([&](FltkDialog& d) {
    EXPECT_EQ(Take(), (Seen{"0 Init"}));
    // Escape means nothing to the tools' dialogs; the close box ends them.
    Key(*d.Window(), FL_Escape);
    EXPECT_FALSE(d.Ended());
    kav::testing::CloseBox(*d.Window());
  });
  EXPECT_EQ(result, 7);
}

// Calls RunModal itself, since Run always shows the unaltered gallery. The steps must therefore
// end the dialog on their own, here with -1.
TEST_F(GalleryTest, WithoutSystemMenuTheCloseBoxDoesNothing) {
  DialogTemplate t = Gallery();
  t.systemMenu = false;
  const int result = ui_->RunModal(t, [&](Dialog& d, const Event& e) {
    if (e.code != Notification::Init) return;
    auto& dialog = dynamic_cast<FltkDialog&>(d);
    Later([&dialog] {
      kav::testing::CloseBox(*dialog.Window());
      EXPECT_FALSE(dialog.Ended());
      dialog.End(-1);
    });
  });
  EXPECT_EQ(result, -1);
}

// The figures are those of the template's rectangles, in dialog units. Width and height are
// converted by themselves, so kName is X(100) wide, which rounding could make differ from X(260) -
// X(160).
TEST_F(GalleryTest, LaysOutByDialogUnits) {
  Run([&](FltkDialog& d) {
    const DialogMetrics& m = ui_->Metrics();
    EXPECT_EQ(d.Window()->w(), m.X(420));
    EXPECT_EQ(d.Window()->h(), m.Y(250));
    Fl_Widget* name = d.Widget(kName);
    EXPECT_EQ(name->x(), m.X(160));
    EXPECT_EQ(name->y(), m.Y(4));
    EXPECT_EQ(name->w(), m.X(100));
    EXPECT_EQ(name->h(), m.Y(12));
    // Every control is a child of the window itself.
    for (const ControlSpec& c : Gallery().controls)
      EXPECT_EQ(d.Widget(c.id)->parent(), d.Window()) << c.id;
    // The monospaced font of the matches list.
    auto* matches = dynamic_cast<Fl_Browser*>(d.Widget(kMatches));
    EXPECT_EQ(matches->textfont(), FL_COURIER);
    EXPECT_EQ(matches->textsize(), m.FontPixels(9));
    EXPECT_EQ(d.Window()->label(), std::string("KAV Ranklet 1.98 - Gallery"));
  });
}

TEST_F(GalleryTest, ButtonsReportClicksAndMnemonics) {
  Run([&](FltkDialog& d) {
    Take();
    Click(*d.Widget(kApply));
    EXPECT_EQ(Take(), (Seen{"1020 Clicked"}));
    // Alt and the letter press the button wherever the focus is.
    d.Widget(kName)->take_focus();
    // Drops the edit box's FocusGained, so that the next check sees the accelerator alone.
    Take();
    Key(*d.Window(), 'a', "a", FL_ALT);
    EXPECT_EQ(Take(), (Seen{"1020 Accelerator"}));
    // The letter alone types into the edit box ...
    Key(*d.Window(), 'x', "x");
    EXPECT_EQ(Take(), Seen{});
    EXPECT_EQ(d.Text(kName), "x");
    // ... but presses the button when the focus is on a button.
    d.Widget(kApply)->take_focus();
    // Only the edit box speaks: the button that gains the focus sends no notification for it.
    EXPECT_EQ(Take(), (Seen{"1030 FocusLost"}));
    Key(*d.Window(), 'x', "x");
    EXPECT_EQ(Take(), (Seen{"1021 Accelerator"}));
    // Enter presses the focused button; a disabled button takes nothing.
    Key(*d.Window(), FL_Enter, "\r");
    // The x above pressed Exit without moving the focus, so Enter still goes to Apply. It reports
    // Clicked, where a mnemonic reports Accelerator.
    EXPECT_EQ(Take(), (Seen{"1020 Clicked"}));
    d.Enable(kExit, false);
    Click(*d.Widget(kExit));
    Key(*d.Window(), 'x', "x", FL_ALT);
    EXPECT_EQ(Take(), Seen{});
    // A new text brings its own mnemonic.
    EXPECT_EQ(d.Text(kApply), "&Apply");
    d.SetText(kApply, "&Go");
    EXPECT_EQ(d.Text(kApply), "&Go");
    // The new letter is also that of "Six Man Ratin&gs". The single line expected below means that
    // the button, which held the focus, takes the key and the option button stays silent. Alt+A,
    // the old mnemonic, must give nothing.
    Key(*d.Window(), 'g', "g", FL_ALT);
    Key(*d.Window(), 'a', "a", FL_ALT);
    EXPECT_EQ(Take(), (Seen{"1020 Accelerator"}));
  });
}

TEST_F(GalleryTest, OptionButtonsFormGroupsFromTheirStartFlag) {
  Run([&](FltkDialog& d) {
    Take();
    // The click also brings the focus into the group, which the arrow keys below need.
    Click(*d.Widget(kTags));
    EXPECT_EQ(Take(), (Seen{"1003 Clicked"}));
    EXPECT_TRUE(d.Checked(kTags));
    EXPECT_FALSE(d.Checked(kSingles));
    EXPECT_TRUE(d.Checked(kNormal)) << "another group keeps its choice";
    // Clicking the chosen button keeps it chosen, and still says so.
    Click(*d.Widget(kTags));
    EXPECT_TRUE(d.Checked(kTags));
    EXPECT_EQ(Take(), (Seen{"1003 Clicked"}));
    // The arrow keys move the choice within the group, wrapping round.
    Key(*d.Window(), FL_Down);
    EXPECT_TRUE(d.Checked(kBoth));
    // kBoth is the last of its group, so this step wraps to kSingles and does not run on into
    // kNormal.
    Key(*d.Window(), FL_Down);
    EXPECT_TRUE(d.Checked(kSingles));
    EXPECT_FALSE(d.Checked(kBoth));
    EXPECT_EQ(Take(), (Seen{"1004 Clicked", "1002 Clicked"}));
    // The mnemonic chooses too.
    Key(*d.Window(), 'v', "v", FL_ALT);
    EXPECT_TRUE(d.Checked(kInverted));
    EXPECT_FALSE(d.Checked(kNormal));
    EXPECT_TRUE(d.Checked(kSingles));
    EXPECT_EQ(Take(), (Seen{"1006 Accelerator"}));
    // The program's changes send nothing.
    d.SetChecked(kNormal, true);
    d.SetChecked(kInverted, false);
    EXPECT_EQ(Take(), Seen{});
  });
}

TEST_F(GalleryTest, CheckBoxTogglesThenReports) {
  Run([&](FltkDialog& d) {
    Take();
    // The box starts checked by FillGallery, so the click clears it and the mnemonic sets it
    // again.
    Click(*d.Widget(kRecord));
    EXPECT_FALSE(d.Checked(kRecord));
    Key(*d.Window(), 'h', "h", FL_ALT);
    EXPECT_TRUE(d.Checked(kRecord));
    EXPECT_EQ(Take(), (Seen{"1010 Clicked", "1010 Accelerator"}));
  });
}

TEST_F(GalleryTest, SortedListBoxKeepsListOrder) {
  Run([&](FltkDialog& d) {
    // Letters compare without case, ties by bytes; accented letters after ASCII.
    std::vector<std::string> items;
    for (int i = 0; i < d.ItemCount(kWrestlers); ++i) items.push_back(d.ItemText(kWrestlers, i));
    // "Beta" precedes "beta" because B (0x42) is the smaller byte once the letters tie, and the
    // \xC9 of the last name lies above all of ASCII, hence after Z.
    EXPECT_EQ(items, (std::vector<std::string>{"Alpha Omega", "Beta Blocker", "beta Blocker",
                                               "Zed Zeppelin", "\xC9mile Dubois"}));
    // AddItem returns the index where the entry landed: Carl follows the two Blockers at 1 and 2,
    // and moves Zed to 4 and \xC9mile to 5.
    EXPECT_EQ(d.AddItem(kWrestlers, "Carl"), 3);
    // The list shows UTF-8.
    auto* list = dynamic_cast<Fl_Browser*>(d.Widget(kWrestlers));
    EXPECT_STREQ(list->text(6), "\xC3\x89mile Dubois");
    // An unsorted list keeps the order given.
    EXPECT_EQ(d.ItemText(kStyles, 0), "All");
    // It would sort first, but goes to the end, after the six styles at 0 to 5.
    EXPECT_EQ(d.AddItem(kStyles, "Aardvarks"), 6);
  });
}

TEST_F(GalleryTest, ListBoxReportsSelectionDoubleClickAndFocus) {
  Run([&](FltkDialog& d) {
    auto* list = dynamic_cast<ListBox*>(d.Widget(kWrestlers));
    // Puts the focus elsewhere first, so that the click has to move it. The expected order is then
    // the loss, the gain and only after them the new selection.
    d.Widget(kName)->take_focus();
    Take();
    const int secondRow = list->EntryY(1);
    Click(*list, 10, secondRow);
    EXPECT_EQ(d.Selected(kWrestlers), 1);
    EXPECT_EQ(Take(), (Seen{"1030 FocusLost", "1040 FocusGained", "1040 SelChange"}));
    // The last argument makes this the second press of a double click. The entry is already
    // selected, so no further SelChange comes with it.
    Click(*list, 10, secondRow, 1);
    EXPECT_EQ(Take(), (Seen{"1040 DoubleClick"}));
    // The keyboard moves the selection.
    Key(*d.Window(), FL_Down);
    EXPECT_EQ(d.Selected(kWrestlers), 2);
    Key(*d.Window(), 'z', "z");
    EXPECT_EQ(d.ItemText(kWrestlers, d.Selected(kWrestlers)), "Zed Zeppelin");
    EXPECT_EQ(Take(), (Seen{"1040 SelChange", "1040 SelChange"}));
    // The program's selection sends nothing.
    d.Select(kWrestlers, -1);
    EXPECT_EQ(d.Selected(kWrestlers), -1);
    // Leaving the list flushes out what it has to say: FocusLost alone shows that clearing the
    // selection above was silent.
    d.Widget(kApply)->take_focus();
    EXPECT_EQ(Take(), (Seen{"1040 FocusLost"}));
  });
}

TEST_F(GalleryTest, MultipleSelectionTogglesAndMovesTheCaret) {
  Run([&](FltkDialog& d) {
    auto* list = dynamic_cast<ListBox*>(d.Widget(kStyles));
    Take();
    EXPECT_TRUE(d.IsSelected(kStyles, 1));
    EXPECT_TRUE(d.IsSelected(kStyles, 3));
    auto row = [&](int i) { return list->EntryY(i); };
    Click(*list, 10, row(2));
    EXPECT_TRUE(d.IsSelected(kStyles, 2));
    EXPECT_TRUE(d.IsSelected(kStyles, 1)) << "a click toggles one entry only";
    EXPECT_EQ(d.Caret(kStyles), 2);
    // Entries 1, 2 and 3 are selected now. Selected gives 2, the entry at the caret, not the
    // lowest one.
    EXPECT_EQ(d.Selected(kStyles), 2);
    Click(*list, 10, row(1));
    EXPECT_FALSE(d.IsSelected(kStyles, 1));
    EXPECT_EQ(d.Caret(kStyles), 1);
    EXPECT_EQ(Take(), (Seen{"1041 FocusGained", "1041 SelChange", "1041 SelChange"}));
    // Arrows move the caret alone; Space toggles the entry at the caret.
    Key(*d.Window(), FL_Down);
    EXPECT_EQ(d.Caret(kStyles), 2);
    EXPECT_TRUE(d.IsSelected(kStyles, 2));
    Key(*d.Window(), ' ', " ");
    EXPECT_FALSE(d.IsSelected(kStyles, 2));
    // One line for two keys: the arrow, which changed no selection, reports nothing.
    EXPECT_EQ(Take(), (Seen{"1041 SelChange"}));
    // The program's changes leave the caret where it is.
    d.SetSelected(kStyles, 5, true);
    EXPECT_EQ(d.Caret(kStyles), 2);
    EXPECT_TRUE(d.IsSelected(kStyles, 5));
  });
}

TEST_F(GalleryTest, ComboBoxReportsAChoice) {
  Run([&](FltkDialog& d) {
    auto* combo = dynamic_cast<ComboBox*>(d.Widget(kBrand));
    Take();
    EXPECT_EQ(d.Selected(kBrand), 0);
    // Hands the menu item to the widget directly, as if it had been chosen, so no popup menu has
    // to be opened and driven.
    combo->picked(&combo->menu()[2]);
    EXPECT_EQ(d.Selected(kBrand), 2);
    EXPECT_EQ(d.Text(kBrand), "B&B Wrestling");
    EXPECT_EQ(Take(), (Seen{"1050 SelChange"}));
    // An ampersand of a name is shown, not taken as a mnemonic.
    EXPECT_STREQ(combo->menu()[2].label(), "B&&B Wrestling");
    d.Select(kBrand, -1);
    EXPECT_EQ(d.Selected(kBrand), -1);
    // The new entry takes index 3, after the three brands, and must not become the choice of a box
    // that has none.
    EXPECT_EQ(d.AddItem(kBrand, "Zeta"), 3);
    EXPECT_EQ(d.Selected(kBrand), -1);
  });
}

TEST_F(GalleryTest, EditBoxesTakeWindows1252TextAndReportFocus) {
  Run([&](FltkDialog& d) {
    d.Widget(kName)->take_focus();
    Take();
    Key(*d.Window(), 0xe9, "\xC3\xA9");        // é
    Key(*d.Window(), 0x20ac, "\xE2\x82\xAC");  // € is a Windows-1252 character (0x80)
    Key(*d.Window(), 0x141, "\xC5\x81");       // Ł is not: refused as typed
    // The program's side reads one byte for each character, though the keys brought two and three
    // bytes of UTF-8.
    EXPECT_EQ(d.Text(kName), "\xE9\x80");
    d.SetText(kName, "Zo\xEB");
    EXPECT_STREQ(dynamic_cast<Fl_Input*>(d.Widget(kName))->value(), "Zo\xC3\xAB");
    // Digits only.
    d.Widget(kCount)->take_focus();
    Key(*d.Window(), '7', "7");
    Key(*d.Window(), 'a', "a");
    Key(*d.Window(), '-', "-");
    EXPECT_EQ(d.Text(kCount), "57");
    // Read-only.
    d.Widget(kTitleName)->take_focus();
    Key(*d.Window(), 'q', "q");
    EXPECT_EQ(d.Text(kTitleName), "World Heavyweight Title");
    // Only the focus moves are reported: neither typing, refused keys nor SetText sends anything.
    EXPECT_EQ(Take(),
              (Seen{"1030 FocusLost", "1031 FocusGained", "1031 FocusLost", "1032 FocusGained"}));
    // Multi-line text keeps CR LF on the program's side and LF in the widget.
    auto* editor = dynamic_cast<Fl_Text_Editor*>(d.Widget(kDefenses));
    d.SetText(kDefenses, "a\r\nb");
    // count_lines counts the line breaks in the range, so two lines give 1.
    EXPECT_EQ(editor->buffer()->count_lines(0, editor->buffer()->length()), 1);
    EXPECT_EQ(d.Text(kDefenses), "a\r\nb");
    editor->take_focus();
    // End moves to the end of the first line, behind the a. Enter and c then go in there, ahead of
    // the b, and the new break comes back as CR LF like the old one.
    Key(*d.Window(), FL_End, "");
    Key(*d.Window(), FL_Enter, "\r");
    Key(*d.Window(), 'c', "c");
    EXPECT_EQ(d.Text(kDefenses), "a\r\nc\r\nb");
    EXPECT_EQ(Take(), (Seen{"1032 FocusLost", "1033 FocusGained"}));
  });
}

TEST_F(GalleryTest, ListViewReportsTheRowThatLostThenTheRowThatGained) {
  Run([&](FltkDialog& d) {
    auto* view = dynamic_cast<ListView*>(d.Widget(kRatings));
    Take();
    EXPECT_EQ(d.ColumnCount(kRatings), 4);
    EXPECT_EQ(d.ItemCount(kRatings), 4);
    // For a list view, ItemText reads the first column, here the rank; CellText reaches the
    // others.
    EXPECT_EQ(d.ItemText(kRatings, 1), "2");
    EXPECT_EQ(d.CellText(kRatings, 1, 1), "Ren\xE9 Dupr\xE9");
    EXPECT_EQ(view->col_width(1), ui_->Metrics().ColumnPixels(150));
    const int header = view->col_header_height();
    const int row = view->row_height(0);
    // Aims at the middle of row r, a little below it, and takes all rows to be as high as row 0.
    // With a header of 20 and rows of 16 pixels, row 2 gives 20 + 32 + 8 + 2 = 62.
    auto rowY = [&](int r) { return header + r * row + row / 2 + 2; };
    Click(*view, 40, rowY(2));
    EXPECT_EQ(d.Selected(kRatings), 2);
    EXPECT_EQ(Take(), (Seen{"1060 ItemChanged 0", "1060 ItemChanged 2"}));
    // The selected row again: no change, no notification.
    Click(*view, 200, rowY(2));
    EXPECT_EQ(Take(), Seen{});
    Key(*d.Window(), FL_Down);
    EXPECT_EQ(Take(), (Seen{"1060 ItemChanged 2", "1060 ItemChanged 3"}));
    // The headers are not clickable: nothing happens there.
    Click(*view, 40, header / 2);
    EXPECT_EQ(d.Selected(kRatings), 3);
    // Below the last row the selection goes.
    ASSERT_LT(rowY(4), view->h() - 4);
    Click(*view, 40, view->h() - 4);
    EXPECT_EQ(d.Selected(kRatings), -1);
    // A single line, for the row that lost: no row gained the selection.
    EXPECT_EQ(Take(), (Seen{"1060 ItemChanged 3"}));
    d.Select(kRatings, 1);
    EXPECT_EQ(Take(), Seen{});
    // New columns keep the rows.
    d.SetColumns(kRatings, {{"Weight Class", 140}, {"From", 35}, {"To", 30}});
    EXPECT_EQ(d.ColumnCount(kRatings), 3);
    d.ClearItems(kRatings);
    EXPECT_EQ(d.ItemCount(kRatings), 0);
    EXPECT_EQ(d.Selected(kRatings), -1);
  });
}

TEST_F(GalleryTest, ProgressBarFollowsRangeAndPosition) {
  Run([&](FltkDialog& d) {
    auto* bar = dynamic_cast<ProgressBar*>(d.Widget(kProgress));
    EXPECT_FLOAT_EQ(bar->value(), 6);
    EXPECT_FLOAT_EQ(bar->maximum(), 9);
    // With both ends at 0 there is no span to show a position in, so 3 must come out as 0.
    d.SetRange(kProgress, 0, 0);
    d.SetPosition(kProgress, 3);
    EXPECT_FLOAT_EQ(bar->value(), 0) << "an empty range shows an empty bar";
  });
}

TEST_F(GalleryTest, NestedModalBlocksTheOwnerAndGivesTheFocusBack) {
  Run([&](FltkDialog& d) {
    d.Widget(kName)->take_focus();
    Take();
    DialogTemplate inner;
    inner.caption = "Weight Classes";
    inner.rect = {70, 70, 193, 60};
    inner.controls = {
        {.id = 1038, .kind = ControlKind::Button, .text = "&OK", .rect = {151, 45, 39, 12}}};
    std::vector<std::string> innerSeen;
    // This call runs within the owner's steps and returns only when the inner dialog has ended, so
    // the checks after it see the owner freed again.
    const int result = ui_->RunModal(
        inner,
        [&](Dialog& in, const Event& e) {
          innerSeen.push_back(Describe(e));
          // Only Init queues the inner steps. Later events leave here, and the press of the OK
          // button ends the dialog with -1.
          if (e.code != Notification::Init) {
            if (e.Pressed(1038)) in.End(-1);
            return;
          }
          auto& nested = dynamic_cast<FltkDialog&>(in);
          Later([&] {
            Settle();
            EXPECT_TRUE(d.Window()->Disabled());
            EXPECT_EQ(ui_->TopDialog(), &nested);
            // The owner takes no clicks while the nested dialog runs.
            Click(*d.Widget(kApply));
            Key(*d.Window(), 'a', "a", FL_ALT);
            // Searches seen_ without Take, because the owner's FocusLost is already in it and the
            // check at the end still needs it.
            EXPECT_TRUE(std::find(seen_.begin(), seen_.end(), "1020 Clicked") == seen_.end());
            EXPECT_TRUE(std::find(seen_.begin(), seen_.end(), "1020 Accelerator") == seen_.end());
            Click(*nested.Widget(1038));
          });
        },
        d.Handle());
    EXPECT_EQ(result, -1);
    EXPECT_EQ(innerSeen, (Seen{"0 Init", "1038 Clicked"}));
    EXPECT_FALSE(d.Window()->Disabled());
    // The owner's focus came back to the edit box it was left in.
    EXPECT_EQ(Fl::focus(), d.Widget(kName));
    // The loss came when the nested dialog took the focus, the gain when it closed; the blocked
    // click and key left nothing between them.
    EXPECT_EQ(Take(), (Seen{"1030 FocusLost", "1030 FocusGained"}));
  });
}

TEST_F(GalleryTest, FocusIsRememberedAcrossDeactivation) {
  Run([&](FltkDialog& d) {
    d.Widget(kCount)->take_focus();
    Fl::focus(nullptr);  // another application took the focus
    // The window keeps the widget that had the focus, as FLTK itself now has none to return to.
    EXPECT_EQ(d.Window()->RememberedFocus(), d.Widget(kCount));
    d.Window()->take_focus();  // and gave it back
    EXPECT_EQ(Fl::focus(), d.Widget(kCount));
    EXPECT_EQ(d.Window()->RememberedFocus(), nullptr) << "the memory is used once";
  });
}

TEST_F(GalleryTest, Screenshot) {
  Run([&](FltkDialog& d) {
    d.Widget(kWrestlers)->take_focus();
    const kav::testing::Picture picture = kav::testing::TakePicture(*d.Window());
    // Stops here if the picture has another width than the window, before a wrong image is saved.
    ASSERT_EQ(picture.w, d.Window()->w());
    EXPECT_GT(picture.DistinctColours(), 20) << "the gallery was drawn";
    kav::testing::SavePng(picture, kav::testing::ScreenshotFolder() / "gallery.png");
  });
}

}  // namespace
}  // namespace kav::ui::fltk

// The system's font and X libraries keep caches for the life of the process; the leak checker of
// the sanitizer build would report them, and they are not this program's.
extern "C" const char* __lsan_default_suppressions() {
  // The leak checker looks this function up by its plain C name, so it must stay extern "C". Each
  // line is matched as part of a name in the leak's call stack, so a library file with a version
  // suffix after .so is covered too.
  return "leak:libfontconfig.so\nleak:libX11.so\nleak:libXft.so\nleak:libxcb.so\n"
         "leak:libfreetype.so\n";
}
