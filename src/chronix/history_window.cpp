// The Chronix's main window.
#include "chronix/history_window.h"

#include <string>

#include "chronix/control_ids.h"
#include "chronix/title_histories_window.h"
#include "chronix/window_context.h"
#include "history/records.h"
#include "history/title_history.h"
#include "ui/control_rows.h"

namespace kav::chronix {

using ui::ControlKind;
using ui::ControlSpec;
using ui::FirstOption;
using ui::Group;
using ui::Label;
using ui::Notification;
using ui::Option;
using ui::Push;

namespace {

// The records table's columns, with the record and without it.
constexpr ui::ColumnLayout kRecordLayout[] = {{30}, {230}, {40}, {50}, {40}, {50}};
// Two columns to match the table without records; a layout has to fit the table that RecordsTable
// builds for the same flag.
constexpr ui::ColumnLayout kNameOnlyLayout[] = {{30}, {410}};

// The caption when the Ranklet opens the window; the Chronix shows its own tool title.
constexpr const char* kRankletCaption = "Wrestler Records";

// "Count Matches": singles 1, tags 2, all 3, added up over the options checked.
int MatchFilterOf(const ui::Dialog& d) {
  // With no option checked the sum is 0, which is none of the three filters.
  return (d.Checked(id::kSinglesOnly) ? history::kSinglesOnly : 0) +
         (d.Checked(id::kTagsOnly) ? history::kTagsOnly : 0) +
         (d.Checked(id::kAllMatches) ? history::kAllMatches : 0);
}

// "Use Wrestlers": hired only 1, all in the database 2, all names 0.
int WrestlerFilterOf(const ui::Dialog& d) {
  // The "All" option needs no term of its own, since its value is the 0 left when neither of the
  // others is checked.
  return (d.Checked(id::kHiredOnly) ? history::kHiredOnly : 0) +
         (d.Checked(id::kAllInDatabase) ? history::kAllInDatabase : 0);
}

// The wrestler chosen in the list; empty when none is.
std::string ChosenWrestler(const ui::Dialog& d) {
  // A negative index means no selection, so it is tested before the row's text is asked for.
  const int selected = d.Selected(id::kWrestlers);
  return selected < 0 ? std::string() : d.ItemText(id::kWrestlers, selected);
}

// What one event needs. It is built anew for each event, so a value stored here is lost when the
// handler returns; what has to last belongs in the session or in the controls.
struct Window {
  Session& s;
  ui::Dialog& d;
  history::ChronixContext ctx;
};

// Refilling empties the list first, so the selection goes too. The records table and the matches
// list keep their contents until something else refills them.
void RefillWrestlers(Window& w) {
  ShowLines(w.d, id::kWrestlers, history::WrestlerList(w.ctx, WrestlerFilterOf(w.d)));
}

// Computes nothing: it shows the opponents the session already holds. The same flag picks the
// table's columns and the layout, six with the record and two without, so both have to change
// together.
void ShowRecords(Window& w) {
  const bool record = w.s.run.showRecord != 0;
  ShowTable(w.d, id::kRecords, history::RecordsTable(w.s.history.opponents, record),
            record ? std::span<const ui::ColumnLayout>(kRecordLayout) : kNameOnlyLayout);
}

// ComputeOpponentRecords leaves its result in the session's history, which ShowRecords then reads,
// so the order matters.
void RecomputeRecords(Window& w) {
  history::ComputeOpponentRecords(w.ctx, ChosenWrestler(w.d), MatchFilterOf(w.d));
  ShowRecords(w);
}

// No wrestler is chosen yet, so the records table starts with whatever opponents the session
// holds.
void Open(Window& w) {
  if (w.s.run.mode == database::PluginMode::Chronix) w.d.SetCaption(w.s.run.toolTitle);
  ShowRecords(w);
  w.d.SetChecked(id::kAllMatches, true);
  // Has to come before RefillWrestlers, which reads the checked option to decide the names. A
  // rosterScope of 0 starts with the hired wrestlers, any other value with all names.
  w.d.SetChecked(w.s.run.rosterScope == 0 ? id::kHiredOnly : id::kAllNames, true);
  RefillWrestlers(w);
}

// The matches list serves two purposes: it shows the titles held after a wrestler is chosen, and
// the matches against one opponent after a records row is.
void OnWrestlerChosen(Window& w) {
  RecomputeRecords(w);
  ShowLines(w.d, id::kMatches, history::TitlesHeld(w.ctx, ChosenWrestler(w.d)));
}

// A records row changed its state: the matches against that row's opponent.
void OnRecordsRow(Window& w, int row) {
  // The opponent is read back from the cell's text. Column 1 exists in both layouts, so this works
  // with and without the record.
  constexpr int kEntryColumn = 1;
  // Without a result the list keeps the lines it had, instead of being emptied.
  if (auto lines = history::MatchesAgainst(w.ctx, w.d.CellText(id::kRecords, row, kEntryColumn)))
    ShowLines(w.d, id::kMatches, *lines);
}

// Routes each event to at most one action. Init comes first because Open sets the options that the
// other handlers read.
void Handle(Window& w, const ui::Event& e) {
  if (e.code == Notification::Init) return Open(w);
  if (e.Is(id::kWrestlers, Notification::SelectionChanged)) return OnWrestlerChosen(w);
  // Which option was pressed does not matter here, because MatchFilterOf reads all three again.
  if (e.Pressed(id::kSinglesOnly) || e.Pressed(id::kTagsOnly) || e.Pressed(id::kAllMatches))
    return RecomputeRecords(w);
  // Only the list of names changes; the records are not computed again until a wrestler is chosen
  // or a match option is pressed.
  if (e.Pressed(id::kHiredOnly) || e.Pressed(id::kAllInDatabase) || e.Pressed(id::kAllNames))
    return RefillWrestlers(w);
  // A list view can report a change with item -1, which names no row to read.
  if (e.Is(id::kRecords, Notification::ItemChanged) && e.item >= 0) return OnRecordsRow(w, e.item);
  if (e.Pressed(id::kTitleHistories)) return ShowTitleHistoriesWindow(w.s, w.d.Handle());
  if (e.Pressed(id::kOk)) w.d.End(1);
}

}  // namespace

// The ids tie each control to the tests in Handle. The wrestlers list is sorted, so its row
// numbers need not follow the order of WrestlerList; that is why the choice is read as text and
// not used as an index.
const ui::DialogTemplate kHistoryWindow{
    .caption = kRankletCaption,
    .rect = {0, 0, 491, 313},
    .centred = true,
    .minimizeBox = true,
    .icon = 111,
    .controls = {
        {.id = id::kRecords,
         .kind = ControlKind::ListView,
         .text = "Ratings",
         .rect = {92, 11, 307, 135},
         .tabStop = true,
         .headersClickable = false},
        {.id = id::kWrestlers,
         .kind = ControlKind::ListBox,
         .rect = {0, 10, 92, 301},
         .tabStop = true,
         .sorted = true,
         .verticalScroll = true,
         .sunken = true},
        {.id = id::kMatches,
         .kind = ControlKind::ListBox,
         .rect = {91, 157, 398, 153},
         .tabStop = true,
         .verticalScroll = true,
         .sunken = true,
         .font = {.face = "Courier New", .points = 9}},
        Group(id::kCountMatchesGroup, "Count Matches", {406, 8, 69, 43}),
        FirstOption(id::kSinglesOnly, "Singles Onl&y", {410, 18, 56, 10}),
        Option(id::kTagsOnly, "&Tags Only", {410, 28, 56, 10}),
        Option(id::kAllMatches, "A&ll", {410, 38, 54, 10}),
        Push(id::kTitleHistories, "Title Histories", {417, 110, 57, 17}),
        Push(id::kOk, "&OK", {417, 129, 57, 17}),
        Label(id::kMatchesLabel, "Matches:", {92, 148, 39, 8}),
        Label(id::kRecordsLabel, "Record Against Other Wrestlers:", {93, 2, 112, 8}),
        Label(id::kWrestlersLabel, "Select Wrestler", {1, 2, 89, 8}),
        Group(id::kUseWrestlersGroup, "Use Wrestlers", {406, 54, 69, 43}),
        FirstOption(id::kHiredOnly, "&Hired Only", {410, 64, 56, 10}),
        Option(id::kAllInDatabase, "All In Data&base", {410, 74, 62, 10}),
        Option(id::kAllNames, "&All", {410, 84, 54, 10}),
    }};

void ShowHistoryWindow(Session& session, ui::WindowHandle owner) {
  session.ui.RunModal(
      kHistoryWindow,
      [&session](ui::Dialog& d, const ui::Event& e) {
        // The callback captures the session by reference, which holds because RunModal does not
        // return until the window has ended.
        Window w{session, d, ContextOf(session)};
        Handle(w, e);
      },
      owner);
}

}  // namespace kav::chronix
