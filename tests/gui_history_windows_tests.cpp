// The Chronix's two windows on the desktop backend, on the sample game, used as the user uses
// them (clicks on the lists and buttons), with pictures for the documentation.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "session/session.h"
#include "startup/startup.h"
#include "support/chronix_game.h"
#include "support/gui_driver.h"
#include "support/temp_dir.h"
#include "ui/fltk/controls.h"
#include "ui/fltk/fltk_dialog.h"
#include "ui/fltk/fltk_ui.h"
#include "ui/fltk/list_view.h"

namespace kav::ui::fltk {
namespace {

using kav::testing::Click;
using kav::testing::WhenDialog;

constexpr ControlId kRecords = 1014, kWrestlers = 1093, kMatches = 1094;
constexpr ControlId kTitleHistories = 1102, kHistoryOk = 1108;
constexpr ControlId kTitles = 1100, kHolders = 1101, kDefenses = 1104, kTitlesOk = 1106;

// A click on an entry of a list box, scrolled into view first.
void ClickEntry(FltkDialog& d, ControlId id, int index) {
  auto* list = dynamic_cast<ListBox*>(d.Widget(id));
  ASSERT_NE(list, nullptr);
  list->topline(index + 1);
  ASSERT_GE(list->EntryY(index), 0);
  Click(*list, 10, list->EntryY(index));
}

// A click on a row of a report list view that is on show without scrolling.
void ClickRow(FltkDialog& d, ControlId id, int row) {
  auto* view = dynamic_cast<ListView*>(d.Widget(id));
  ASSERT_NE(view, nullptr);
  const int y = view->col_header_height() + row * view->row_height(0) + view->row_height(0) / 2;
  ASSERT_LT(y + 2, view->h()) << "row " << row << " is not on show";
  Click(*view, 40, y + 2);
}

void Press(FltkDialog& d, ControlId id) { Click(*d.Widget(id)); }

void Photograph(FltkDialog& d, const char* name) {
  const auto picture = kav::testing::TakePicture(*d.Window());
  EXPECT_GT(picture.DistinctColours(), 10);
  kav::testing::SavePng(picture, kav::testing::ScreenshotFolder() / name);
}

// The rows on show without scrolling.
int RowsOnShow(FltkDialog& d, ControlId id) {
  auto* view = dynamic_cast<ListView*>(d.Widget(id));
  return (view->h() - view->col_header_height()) / view->row_height(0) - 1;
}

// The wrestler to show: one who held titles, with the most opponents. Found through the
// window's own reports, then chosen again below with a click.
int MostTellingWrestler(FltkDialog& d) {
  int best = -1, bestRows = -1;
  for (int i = 0; i < d.ItemCount(kWrestlers); ++i) {
    d.Select(kWrestlers, i);
    d.Notify(kWrestlers, Notification::SelectionChanged, -1);
    const bool heldTitles = d.ItemCount(kMatches) > 4;
    if (heldTitles && d.ItemCount(kRecords) > bestRows) {
      best = i;
      bestRows = d.ItemCount(kRecords);
    }
  }
  d.Select(kWrestlers, -1);
  return best;
}

void InTitleHistories(FltkDialog& d) {
  EXPECT_EQ(d.Text(kDefenses), "Title Defenses");
  // The title with the most reigns, then its reign with the most defenses.
  int title = 0, reigns = -1;
  for (int t = 0; t < d.ItemCount(kTitles) && t < RowsOnShow(d, kTitles); ++t) {
    ClickRow(d, kTitles, t);
    if (d.ItemCount(kHolders) > reigns) reigns = d.ItemCount(kHolders), title = t;
  }
  ClickRow(d, kTitles, title);
  ASSERT_GT(d.ItemCount(kHolders), 1);
  int reign = 0;
  for (int r = 0; r < d.ItemCount(kHolders) && r < RowsOnShow(d, kHolders); ++r)
    if (std::stoi(d.CellText(kHolders, r, 3)) > std::stoi(d.CellText(kHolders, reign, 3)))
      reign = r;
  ClickRow(d, kHolders, reign);
  EXPECT_EQ(d.Text(kDefenses).rfind("At \"", 0), 0u) << d.Text(kDefenses);
  auto* text = dynamic_cast<Fl_Text_Display*>(d.Widget(kDefenses));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->textfont(), FL_COURIER);
  Photograph(d, "chronix-title-histories.png");
  Press(d, kTitlesOk);
}

void InHistoryWindow(FltkUi& ui, FltkDialog& d) {
  EXPECT_EQ(d.ColumnCount(kRecords), 6);
  auto* matches = dynamic_cast<Fl_Browser*>(d.Widget(kMatches));
  ASSERT_NE(matches, nullptr);
  EXPECT_EQ(matches->textfont(), FL_COURIER);

  const int wrestler = MostTellingWrestler(d);
  ASSERT_GE(wrestler, 0);
  ClickEntry(d, kWrestlers, wrestler);
  EXPECT_EQ(d.Selected(kWrestlers), wrestler);
  ASSERT_GT(d.ItemCount(kRecords), 0);
  EXPECT_EQ(d.ItemText(kMatches, 0), "Titles Held:");
  Photograph(d, "chronix-titles-held.png");

  ClickRow(d, kRecords, 0);
  EXPECT_EQ(d.ItemText(kMatches, 0).rfind("At \"", 0), 0u) << d.ItemText(kMatches, 0);
  Photograph(d, "chronix-matches.png");

  WhenDialog(ui, "Title Histories", InTitleHistories);
  Press(d, kTitleHistories);  // returns when the title histories window has closed
  Press(d, kHistoryOk);
}

TEST(GuiHistoryWindows, TheChronixOnTheSampleGame) {
  if (!kav::testing::PrepareDisplay()) GTEST_SKIP() << "no display";
  kav::testing::TempDir dir;
  const std::filesystem::path game = kav::testing::GenerateGame(dir.Path(), 1, 300, 200);
  ASSERT_FALSE(game.empty());
  platform::FileSystem fs(game);
  FltkUi ui(fs);
  Session session(fs, ui);
  bool shown = false;
  WhenDialog(ui, "KAV Chronix 1.5", [&](FltkDialog& d) {
    shown = true;
    InHistoryWindow(ui, d);
    if (!d.Ended()) d.End(0);
  });
  startup::RunPlugin(session, ".\\plugins KAVCHRNX 1");
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace kav::ui::fltk
