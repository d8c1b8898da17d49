// The Title Histories window, opened from the history window.
#include "chronix/title_histories_window.h"

#include "chronix/control_ids.h"
#include "chronix/window_context.h"
#include "history/title_history.h"

namespace kav::chronix {

using ui::ControlKind;
using ui::Notification;

namespace {

// Shows titles, their holders and the text of their title matches as three linked views. Choosing
// a title row resets the selection and refills the holders; choosing a holder row adds the reign,
// and both then rewrite the defenses text. The selection is a reference into the session, so it
// outlives both the single event and the window. Handlers update it before they refill anything,
// because the refills read from it.
constexpr ui::ColumnLayout kTitleListLayout[] = {{150}, {37}, {53}, {54}};
constexpr ui::ColumnLayout kHoldersLayout[] = {{30}, {235}, {40}, {60}};

// These positions have to follow the column order of the engine's tables, since choices are read
// back from cell text.
constexpr int kTitleNameColumn = 0;
// Column 0 of the holders table, unlike that of the title list, is read as a number.
constexpr int kReignColumn = 0;
constexpr int kHolderColumn = 1;

// Rebuilt for every event, but chosen refers to the session's selection, so what a handler writes
// there is still present at the next event.
struct Window {
  ui::Dialog& d;
  history::ChronixContext ctx;
  history::TitleHistoriesSelection& chosen;
};

// Replaces the whole text from the title and reign in w.chosen, so callers set those first. The
// flag is passed in rather than read here.
void ShowDefenses(Window& w, bool ignoreDefenses) {
  w.d.SetText(id::kDefenses,
              history::TitleDefenses(w.ctx, w.chosen.title, w.chosen.reign, ignoreDefenses));
}

// The holders table is asked for with an empty title, not with the selection kept from an earlier
// opening. That selection is left unchanged, and the defenses text is not written until a row is
// chosen or the check box is pressed.
void Open(Window& w) {
  ShowTable(w.d, id::kTitles, history::TitleListTable(w.ctx), kTitleListLayout);
  ShowTable(w.d, id::kHolders, history::HoldersTable(w.ctx, ""), kHoldersLayout);
}

void OnTitleRow(Window& w, int row) {
  // Assigns the whole selection, so reign and holder fall back to their defaults. Setting the
  // title alone would carry the old reign over: after reign 3 of one title, the next title would
  // also start at reign 3.
  w.chosen = {.title = w.d.CellText(id::kTitles, row, kTitleNameColumn)};
  ShowTable(w.d, id::kHolders, history::HoldersTable(w.ctx, w.chosen.title), kHoldersLayout);
  // Runs after the reset above, so the text is built for the new title without a reign chosen by
  // the user.
  ShowDefenses(w, w.d.Checked(id::kIgnoreDefenses));
}

// Keeps the title and changes only the reign and the holder, so it depends on OnTitleRow having
// set the title that these rows belong to.
void OnHolderRow(Window& w, int row) {
  // A cell "3" gives reign 3; a cell that does not start with a number gives 0.
  w.chosen.reign = RowNumber(w.d.CellText(id::kHolders, row, kReignColumn));
  // Kept in the session only; the defenses text is found by title and reign, not by this name.
  w.chosen.holder = w.d.CellText(id::kHolders, row, kHolderColumn);
  ShowDefenses(w, w.d.Checked(id::kIgnoreDefenses));
}

// Each event leads to at most one action, and events not listed are ignored.
void Handle(Window& w, const ui::Event& e) {
  if (e.code == Notification::Init) return Open(w);
  // Item -1 stands for no single row, so it must not reach CellText.
  if (e.Is(id::kTitles, Notification::ItemChanged) && e.item >= 0) return OnTitleRow(w, e.item);
  if (e.Is(id::kHolders, Notification::ItemChanged) && e.item >= 0) return OnHolderRow(w, e.item);
  // Rewrites the text for the same title and reign; both tables stay as they are.
  if (e.Pressed(id::kIgnoreDefenses)) return ShowDefenses(w, w.d.Checked(id::kIgnoreDefenses));
  if (e.Pressed(id::kTitleHistoriesOk)) w.d.End(1);
}

}  // namespace

// The ids have to match those tested in Handle. The defenses box accepts the Enter key as text,
// but nothing here reads the box back, so typing in it changes no stored data.
const ui::DialogTemplate kTitleHistoriesWindow{.caption = "Title Histories",
                                               .rect = {0, 0, 521, 321},
                                               .centred = true,
                                               .minimizeBox = true,
                                               .icon = 103,
                                               .controls = {
                                                   {.id = id::kTitles,
                                                    .kind = ControlKind::ListView,
                                                    .text = "Title List",
                                                    .rect = {0, 5, 210, 155},
                                                    .tabStop = true,
                                                    .headersClickable = false},
                                                   {.id = id::kHolders,
                                                    .kind = ControlKind::ListView,
                                                    .text = "Holders",
                                                    .rect = {215, 5, 261, 155},
                                                    .tabStop = true,
                                                    .headersClickable = false},
                                                   {.id = id::kDefenses,
                                                    .kind = ControlKind::Edit,
                                                    .text = "Title Defenses",
                                                    .rect = {0, 165, 398, 150},
                                                    .tabStop = true,
                                                    .multiLine = true,
                                                    .wantReturn = true,
                                                    .verticalScroll = true,
                                                    .horizontalScroll = true,
                                                    .sunken = true,
                                                    .font = {.face = "Courier New", .points = 9}},
                                                   {.id = id::kIgnoreDefenses,
                                                    .kind = ControlKind::CheckBox,
                                                    .text = "&Ignore Defenses",
                                                    .rect = {400, 166, 70, 15},
                                                    .tabStop = true},
                                                   {.id = id::kTitleHistoriesOk,
                                                    .kind = ControlKind::Button,
                                                    .text = "&OK",
                                                    .rect = {480, 5, 39, 12},
                                                    .tabStop = true},
                                               }};

void ShowTitleHistoriesWindow(Session& session, ui::WindowHandle owner) {
  session.ui.RunModal(
      kTitleHistoriesWindow,
      [&session](ui::Dialog& d, const ui::Event& e) {
        // The selection is bound to the session here, which is what lets it last beyond this call.
        Window w{d, ContextOf(session), session.history.titleSelection};
        Handle(w, e);
      },
      owner);
}

}  // namespace kav::chronix
