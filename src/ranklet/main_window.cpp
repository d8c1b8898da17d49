// The Ranklet's one window.
#include "ranklet/main_window.h"

#include <string>
#include <vector>

#include "chronix/wrestler_records.h"
#include "ranklet/brands.h"
#include "ranklet/control_ids.h"
#include "ranklet/help_page.h"
#include "ranklet/mapping.h"
#include "ranklet/messages.h"
#include "ranklet/ratings_and_contenders.h"
#include "ranklet/text_input.h"
#include "ranklet/weight_classes.h"
#include "ranklet/zoom_and_logs.h"
#include "ui/control_rows.h"

namespace kav::ranklet {

using ui::ControlKind;
using ui::ControlSpec;
using ui::FirstOption;
using ui::Group;
using ui::Label;
using ui::Option;
using ui::Push;
using ui::Rect;

namespace {

// The contender table holds 100 contenders; a larger count in the box acts as 100.
constexpr int kMostContenders = 100;

// Shown for both editing and deleting, since row 0, "All", is not a class that either could work
// on.
const char* const kSelectClassFirst = "Please select a weight class first.";
const char* const kReallyExit = "Do you really want to exit the program?";
const char* const kContenderFile = "contenders.txt";

// Rows of the control table.
// The title, contender and brand lists: notify, vertical scroll bar, sunken edge.
ControlSpec List(ui::ControlId id, Rect r) {
  return {.id = id,
          .kind = ControlKind::ListBox,
          .rect = r,
          .notify = true,
          .verticalScroll = true,
          .sunken = true};
}

// The window while it runs: the session and the dialog the handler was given.
struct Window {
  // Both members are references: a Window is made anew for each event and must not be kept after
  // the handler returns.
  Session& s;
  ui::Dialog& d;
};

// Gives a number, so that the states of several options can be weighed and added up into one
// value.
int Checked(const ui::Dialog& d, ui::ControlId id) { return d.Checked(id) ? 1 : 0; }

// --- the title and contender lists -------------------------------------------------------

void ShowContendersOfSelectedTitle(Window& w) {
  // The title is looked up by its listed name because the list leaves some titles out, so a row
  // number is not a title number. Where two titles share a name, the one with the lower number is
  // taken.
  const int selected = w.d.Selected(id::kTitleList);
  const std::string name = selected < 0 ? std::string() : w.d.ItemText(id::kTitleList, selected);
  // Kept in the view for the handlers that later draw the contenders again, or show the last
  // defenses, without reading the list.
  w.s.view.currentTitle = FindTitleByName(w.s.db, name);
  ShowContenders(w.s, w.d, w.s.view.currentTitle);
}

void OnTitleSelected(Window& w, const ui::Event&) {
  // Without a selection the current title and its contenders stay as they are, instead of being
  // replaced by the result of looking up an empty name.
  if (w.d.Selected(id::kTitleList) < 0) return;
  ShowContendersOfSelectedTitle(w);
}

// Double click on a title: its mapping in the Title Mapping dialog; OK applies it.
void OnTitleDoubleClick(Window& w, const ui::Event&) {
  auto& s = w.s;
  const int selected = w.d.Selected(id::kTitleList);
  const std::string name = selected < 0 ? std::string() : w.d.ItemText(id::kTitleList, selected);
  // Stored before the test below, so a name that is not found leaves 0 as the current title.
  s.view.currentTitle = FindTitleByName(s.db, name);
  const int t = s.view.currentTitle;
  if (t == 0) return;  // no title is listed under that name
  database::Title& title = s.db.titles[t];
  // The dialog works on this copy. The title is written only when the dialog returns -1, so with
  // another result it keeps its old mapping.
  TitleDraft draft{.name = s.names.Make(name),
                   .weightClass = title.weightClassIndex,
                   .gender = title.gender,
                   .styleMask = title.styleMask,
                   .brand = title.brandIndex};
  if (TitleMappingDialog(s, draft, w.d.Handle()) != -1) return;
  title.weightClassIndex = draft.weightClass;
  title.gender = draft.gender;
  title.styleMask = draft.styleMask;
  title.brandIndex = draft.brand;
  // Goes by t, not by the list's selection, which the refill on the next line clears.
  ShowContenders(s, w.d, t);
  // A changed brand can move the title out of the list, or into it, under the brand filter in
  // force.
  RefillTitleList(s, w.d);
}

// A contender line (m >= 2) opens that contender's points log.
void OnContenderDoubleClick(Window& w, const ui::Event&) {
  // Row 2 gives contender 1. Rows 0 and 1 give -1 and 0, and no selection (-1) gives -2, so all
  // three fail the test below.
  const int k = w.d.Selected(id::kContenderList) - 1;
  if (k >= 1 && k <= w.s.run.contenderShowCount) OpenContenderLog(w.s, k);
}

void OnContenderCountLeft(Window& w, const ui::Event&) {
  int count = LeadingNumber(w.d.Text(id::kContenderCount));
  if (count > kMostContenders) {
    count = kMostContenders;
    // The box is corrected as well, so that it shows the count in force: a typed 250 turns into
    // 100.
    w.d.SetText(id::kContenderCount, std::to_string(count));
  }
  // Set before the contenders are drawn again. OnContenderDoubleClick takes this count as its
  // upper limit, so the limit and the list have to change together.
  w.s.run.contenderShowCount = count;
  ShowContendersOfSelectedTitle(w);
}

// --- ratings options, weight classes and brands --------------------------------------------

void OnRatingsOption(Window& w, const ui::Event&) { RefreshRatings(w.s, w.d); }

void OnBrandList(Window& w, const ui::Event&) {
  // Must come first: it copies the chosen brand into view.brandFilter, by which RefillTitleList
  // picks the titles. In the other order the titles would follow the brand chosen before.
  RefreshRatings(w.s, w.d);
  RefillTitleList(w.s, w.d);
}

// Weight class list view: a row other than the current class becomes the current class.
void OnWeightClassRow(Window& w, const ui::Event& e) {
  // A negative item names no row. Skipping the current row saves a needless refresh, also when the
  // report comes from code that highlights that row again.
  if (e.item < 0 || e.item == w.s.view.currentWeightClass) return;
  w.s.view.currentWeightClass = e.item;
  RefreshRatings(w.s, w.d);
}

// After the weight class list is refilled, the current class stays highlighted.
void ShowCurrentWeightClass(Window& w) {
  w.d.Select(id::kWeightClassList, w.s.view.currentWeightClass);
}

void OnAddClass(Window& w, const ui::Event&) {
  if (AddWeightClass(w.s, w.d)) ShowCurrentWeightClass(w);
}

void OnEditClass(Window& w, const ui::Event&) {
  // Row 0 is "All", which has no name or limits to edit.
  if (w.s.view.currentWeightClass == 0) {
    ShowToolMessage(w.s, Notice(kSelectClassFirst), w.d.Handle());
    return;
  }
  if (EditWeightClass(w.s, w.d)) ShowCurrentWeightClass(w);
}

void OnDeleteClass(Window& w, const ui::Event&) {
  if (w.s.view.currentWeightClass == 0) {
    ShowToolMessage(w.s, Notice(kSelectClassFirst), w.d.Handle());
    return;
  }
  if (DeleteWeightClass(w.s, w.d)) {
    // The deleted class's row is gone: "All" becomes the current class.
    w.s.view.currentWeightClass = 0;
    // The current class is already 0 here, so OnWeightClassRow ignores a report of this selection,
    // and the ratings are refreshed by the next line alone.
    ShowCurrentWeightClass(w);
    RefreshRatings(w.s, w.d);
  }
  // Outside the test above: the contenders are drawn again whether or not a class was deleted.
  ShowContenders(w.s, w.d, w.s.view.currentTitle);
}

// After a brand command the brand list shows the brands anew with the entry chosen before
// still chosen (or "All" when it was deleted), so that the ratings and titles keep their brand.
void RefillBrandListSelecting(Window& w, int entry) {
  // Empties the list and with it the selection, which is why the callers read the selected entry
  // before they run their command.
  RefillBrandList(w.s, w.d);
  // With three brands the entries run from 0 to 3, so 4 falls back to "All".
  if (entry > w.s.db.BrandCount()) entry = 0;
  // Has to precede RefreshRatings, which takes the brand filter from this selection;
  // RefillTitleList in turn goes by that filter.
  w.d.Select(id::kBrandList, entry);
  RefreshRatings(w.s, w.d);
  RefillTitleList(w.s, w.d);
}

void OnAddBrand(Window& w, const ui::Event&) {
  const int selected = w.d.Selected(id::kBrandList);
  if (AddBrand(w.s, w.d.Handle())) RefillBrandListSelecting(w, selected);
}

void OnEditBrand(Window& w, const ui::Event&) {
  const int selected = w.d.Selected(id::kBrandList);
  // Covers both no selection (-1) and "All" (0), neither of which is a brand.
  if (selected <= 0) return;
  RenameBrand(w.s, selected, w.d.Handle());
  // RenameBrand does not report whether the name changed, so the list is filled again in either
  // case.
  RefillBrandListSelecting(w, selected);
}

void OnDeleteBrand(Window& w, const ui::Event&) {
  const int selected = w.d.Selected(id::kBrandList);
  if (selected <= 0) return;
  // The old number would now choose the brand that moved into the deleted one's place, so "All" is
  // chosen instead.
  if (DeleteBrand(w.s, selected, w.d.Handle())) RefillBrandListSelecting(w, 0);
}

void OnBrandMapping(Window& w, const ui::Event&) {
  BrandMappingDialog(w.s, w.d.Handle());
  // No result of the dialog is looked at, so both views are drawn again even if nothing was
  // changed in it.
  RefreshRatings(w.s, w.d);
  ShowContenders(w.s, w.d, w.s.view.currentTitle);
}

void OnEditRules(Window& w, const ui::Event&) {
  // The "Edit Rules" button opens the Weight Class Mapping dialog. What it changes can alter both
  // the ratings and the contenders, so both are drawn again.
  WeightClassMappingDialog(w.s, w.d.Handle());
  RefreshRatings(w.s, w.d);
  ShowContenders(w.s, w.d, w.s.view.currentTitle);
}

// --- views, exports, help and leaving ------------------------------------------------------

void OnZoom(Window& w, const ui::Event&) {
  // Works from the lines now in the contender list, not from the database, so it shows what the
  // main window shows.
  ZoomWindow(w.s, ListLines(w.d, id::kContenderList), w.d.Handle());
}

void OnExportContenders(Window& w, const ui::Event&) {
  ExportListToFile(w.s, ListLines(w.d, id::kContenderList), kContenderFile);
}

// Goes by the title last looked up, not by the list's selection, which a refill may have cleared
// since. It is 0 when that lookup found none.
void OnLastDefenses(Window& w, const ui::Event&) { ShowLastDefenses(w.s, w.s.view.currentTitle); }

void OnExportRatings(Window& w, const ui::Event&) { ExportRatings(w.s, w.d); }

void OnBrowseHelp(Window& w, const ui::Event&) {
  w.s.ui.ShowHelp(HelpPagePath(w.s), 500, 350, 103);
}

void OnWrestlerRecords(Window& w, const ui::Event&) {
  chronix::RunWrestlerRecords(w.s, w.d.Handle());
}

void OnExit(Window& w, const ui::Event&) {
  // Only a Yes ends the dialog; with another answer the window simply goes on.
  if (ShowToolMessage(w.s, GuardedQuestion(kReallyExit), w.d.Handle()) == ui::Answer::Yes)
    w.d.End(1);
}

// --- the command table ---------------------------------------------------------------------

enum class On {
  Pressed,  // command code 0 (click) or 1 (keyboard accelerator)
  // One click can send several notifications, so a handler tied to this may run more than once.
  // The ones that are only read the controls anew, and a repeat gives the same view.
  Any,      // every notification of the control
  SelectionChanged,
  DoubleClick,
  FocusLost,
  ItemChanged,
};

// Ties one kind of notification from one control to a handler. A control that needs different
// handlers for different kinds gets a row for each.
struct Command {
  ui::ControlId id;
  On on;
  void (*run)(Window&, const ui::Event&);
};

// The order of the rows does not choose between them: each row that fits an event is run, so a row
// entered twice would run its handler twice. A control without a row is ignored.
const Command kCommands[] = {
    {id::kSinglesRatings, On::Any, OnRatingsOption},
    {id::kTagTeamRatings, On::Any, OnRatingsOption},
    {id::kSixManRatings, On::Any, OnRatingsOption},
    {id::kOverallRatings, On::Any, OnRatingsOption},
    {id::kMaleOnly, On::Any, OnRatingsOption},
    {id::kFemaleOnly, On::Any, OnRatingsOption},
    {id::kAllGenders, On::Any, OnRatingsOption},
    {id::kSortWins, On::Any, OnRatingsOption},
    {id::kSortRanking, On::Any, OnRatingsOption},
    {id::kSortName, On::Any, OnRatingsOption},
    {id::kSortLosses, On::Any, OnRatingsOption},
    {id::kSortDraws, On::Any, OnRatingsOption},
    {id::kSortStreak, On::Any, OnRatingsOption},
    {id::kOrderNormal, On::Any, OnRatingsOption},
    {id::kOrderInverted, On::Any, OnRatingsOption},
    {id::kBrandList, On::Any, OnBrandList},
    {id::kShowRecord, On::Pressed, OnRatingsOption},
    {id::kWeightClassList, On::ItemChanged, OnWeightClassRow},
    {id::kTitleList, On::SelectionChanged, OnTitleSelected},
    {id::kTitleList, On::DoubleClick, OnTitleDoubleClick},
    {id::kContenderList, On::DoubleClick, OnContenderDoubleClick},
    {id::kContenderCount, On::FocusLost, OnContenderCountLeft},
    {id::kAddClass, On::Pressed, OnAddClass},
    {id::kEditClass, On::Pressed, OnEditClass},
    {id::kDeleteClass, On::Pressed, OnDeleteClass},
    {id::kAddBrand, On::Pressed, OnAddBrand},
    {id::kEditBrand, On::Pressed, OnEditBrand},
    {id::kDeleteBrand, On::Pressed, OnDeleteBrand},
    {id::kBrandMapping, On::Pressed, OnBrandMapping},
    {id::kEditRules, On::Pressed, OnEditRules},
    {id::kZoom, On::Pressed, OnZoom},
    {id::kExportContenders, On::Pressed, OnExportContenders},
    {id::kLastDefenses, On::Pressed, OnLastDefenses},
    {id::kExportRatings, On::Pressed, OnExportRatings},
    {id::kBrowseHelp, On::Pressed, OnBrowseHelp},
    {id::kWrestlerRecords, On::Pressed, OnWrestlerRecords},
    {id::kExit, On::Pressed, OnExit},
};

// The caller has already matched the control, so only the kind of notification is judged here.
// Pressed is asked about the event's own id, which leaves the command code to decide.
bool Matches(On on, const ui::Event& e) {
  switch (on) {
    case On::Pressed:
      return e.Pressed(e.id);
    case On::Any:
      return true;
    case On::SelectionChanged:
      return e.code == ui::Notification::SelectionChanged;
    case On::DoubleClick:
      return e.code == ui::Notification::DoubleClick;
    case On::FocusLost:
      return e.code == ui::Notification::FocusLost;
    case On::ItemChanged:
      return e.code == ui::Notification::ItemChanged;
  }
  return false;
}

// Building the window: lists filled, the default options chosen, "All" selected everywhere.
void BuildWindow(Window& w) {
  auto& d = w.d;
  FillWeightClassList(w.s, d);
  // Chooses one option in each radio group and turns the record on. Without kAllGenders, for
  // instance, the gender filter would come out as 0, male only.
  for (ui::ControlId option :
       {id::kSinglesRatings, id::kAllGenders, id::kShowRecord, id::kSortRanking, id::kOrderNormal})
    d.SetChecked(option, true);
  RefillBrandList(w.s, d);
  // Both lists have been filled by now, as row 0 has to exist before it can be selected.
  d.Select(id::kWeightClassList, 0);
  d.Select(id::kBrandList, 0);
  d.SetCaption(w.s.run.toolTitle);
  d.SetText(id::kContenderCount, std::to_string(w.s.run.contenderShowCount));
  // Comes after the options and the brand have been set, since it reads them from the controls.
  // The title list follows, by the brand filter stored here.
  RefreshRatings(w.s, d);
  RefillTitleList(w.s, d);
}

}  // namespace

// Rectangles are left, top, width and height: the Exit button at 461 with a width of 57 ends at
// 518, inside the window's 521. The order of the rows counts for the radio buttons, where each
// FirstOption is followed by the options grouped with it. The caption stays empty here because
// RunRankletWindow sets it on a copy.
const ui::DialogTemplate kRankletWindow{
    .caption = "",
    .rect = {330, 115, 521, 321},
    .minimizeBox = true,
    .icon = 103,
    .controls = {
        Group(id::kRatingsTypeGroup, "Ratings Type", {2, 2, 80, 56}),
        FirstOption(id::kSinglesRatings, "&Singles Ratings", {7, 14, 73, 10}),
        Option(id::kTagTeamRatings, "&Tag Team Ratings", {7, 24, 73, 10}),
        Option(id::kSixManRatings, "Six Man Ratin&gs", {7, 34, 70, 10}),
        Option(id::kOverallRatings, "&Overall Ratings", {7, 44, 70, 10}),
        Group(id::kGenderGroup, "Gender", {84, 2, 62, 56}),
        FirstOption(id::kMaleOnly, "Male Onl&y", {88, 12, 56, 10}),
        Option(id::kFemaleOnly, "&Female Only", {88, 22, 56, 10}),
        Option(id::kAllGenders, "A&ll", {88, 32, 54, 10}),
        Group(id::kWeightClassGroup, "Weight Class", {2, 102, 144, 126}),
        {.id = id::kWeightClassList,
         .kind = ControlKind::ListView,
         .text = "Weight Classes",
         .rect = {5, 113, 137, 100},
         .noScrollBars = true,
         .sunken = true},
        Push(id::kAddClass, "&Add Class", {7, 214, 43, 11}),
        Push(id::kEditClass, "Edit &Class", {53, 214, 43, 11}),
        Push(id::kDeleteClass, "&Delete Class", {99, 214, 43, 11}),
        Label(id::kRatingsLabel, "Ratings", {148, 5, 31, 10}),
        {.id = id::kRatingsTable,
         .kind = ControlKind::ListView,
         .text = "Ratings",
         .rect = {148, 15, 307, 212},
         .headersClickable = false,
         .sunken = true},
        Group(id::kTitlesGroup, "Titles", {147, 228, 311, 87}),
        Label(id::kTitleListLabel, "Select A Title", {151, 237, 53, 11}),
        List(id::kTitleList, {151, 248, 124, 64}),
        Label(id::kContenderListLabel, "Top Contender List      Show:", {277, 237, 93, 9}),
        List(id::kContenderList, {276, 248, 178, 64}),
        Push(id::kExportRatings, "Ex&port Ratings", {460, 15, 57, 17}),
        Push(id::kBrowseHelp, "&Browse Help", {461, 276, 57, 17}),
        Push(id::kExit, "E&xit", {461, 298, 57, 17}),
        {.id = id::kShowRecord,
         .kind = ControlKind::CheckBox,
         .text = "S&how Record",
         .rect = {397, 3, 58, 10},
         .tabStop = true},
        Group(id::kSortGroup, "Sort Ratings By", {2, 56, 144, 47}),
        FirstOption(id::kSortRanking, "Ran&king", {7, 66, 43, 10}),
        Option(id::kSortName, "&Name", {7, 76, 43, 10}),
        Option(id::kSortWins, "W&ins", {7, 86, 42, 10}),
        Option(id::kSortLosses, "Loss&es", {51, 66, 39, 10}),
        Option(id::kSortDraws, "Dra&ws", {51, 76, 39, 10}),
        Option(id::kSortStreak, "St&reak", {51, 86, 38, 10}),
        {.id = id::kSortOrderLine, .kind = ControlKind::VerticalLine, .rect = {90, 63, 1, 36}},
        FirstOption(id::kOrderNormal, "Nor&mal", {92, 66, 47, 10}),
        Option(id::kOrderInverted, "In&verted", {92, 76, 52, 10}),
        Push(id::kEditRules, "Edit R&ules", {460, 35, 57, 17}),
        Group(id::kBrandGroup, "Brand", {2, 228, 144, 87}),
        Push(id::kAddBrand, "&1 Add Brand", {7, 301, 43, 11}),
        Push(id::kEditBrand, "&2 Edit Brand", {53, 301, 43, 11}),
        Push(id::kDeleteBrand, "&3 Del. Brand", {99, 301, 43, 11}),
        List(id::kBrandList, {5, 237, 140, 63}),
        Push(id::kBrandMapping, "Brand Mapping", {460, 55, 57, 17}),
        Push(id::kZoom, "&Zoom", {396, 236, 26, 11}),
        Push(id::kLastDefenses, "Show Last &5 Defenses", {197, 236, 77, 11}),
        {.id = id::kContenderCount,
         .kind = ControlKind::Edit,
         .rect = {374, 236, 20, 11},
         .tabStop = true,
         .digitsOnly = true,
         .horizontalScroll = true,
         .sunken = true},
        Push(id::kExportContenders, "Export", {424, 236, 28, 11}),
        Push(id::kWrestlerRecords, "Wrestler Records", {460, 75, 57, 17}),
    }};

// Brings the session's view in line with the option controls and then fills the table. Handlers
// call it after any change to a control or to the data, so none of them has to track single
// options.
void RefreshRatings(Session& session, ui::Dialog& window) {
  auto& view = session.view;
  const auto& d = window;
  // Female only gives 1, all gives 2 and male only 0. The options exclude each other, so the sum
  // does not reach 3.
  view.genderFilter = Checked(d, id::kFemaleOnly) + 2 * Checked(d, id::kAllGenders);
  view.showRecord = Checked(d, id::kShowRecord);
  session.run.showRecord = view.showRecord;  // one record option for both tools
  // Negative when no entry is selected. Such a filter is neither "All" nor a brand, so a refilled
  // brand list needs its selection back before this runs.
  view.brandFilter = d.Selected(id::kBrandList);
  view.ratingsSortKey = ChosenSortKey(d);
  view.sortInverted = Checked(d, id::kOrderInverted);
  FillRatingsTable(session, window, ChosenRatingsType(d));
}

// Clears the list's selection but leaves view.currentTitle alone, so the contenders on display
// still belong to the title chosen before.
void RefillTitleList(Session& session, ui::Dialog& window) {
  const auto& db = session.db;
  const int brand = session.view.brandFilter;
  window.ClearItems(id::kTitleList);
  for (int t = 1; t <= db.TitleCount(); ++t) {
    const auto& title = db.titles[t];
    // Filter 0 lets all brands through. Filter 2 admits only titles of brand 2, so those without a
    // brand (0) are left out. Titles with a matchType of 4 or more are not listed under any
    // filter.
    if (title.matchType < 4 && (brand == 0 || brand == title.brandIndex))
      window.AddItem(id::kTitleList, title.displayName.View());
  }
}

void RefillBrandList(Session& session, ui::Dialog& window) {
  auto& brands = session.db.brandNames;
  window.ClearItems(id::kBrandList);
  // The brand list must already have its entry 0, which is overwritten here. Holding "All" there
  // makes row k of the control brand k.
  brands[0] = session.names.Make("All");
  for (const auto& b : brands) window.AddItem(id::kBrandList, b.View());
}

// Titles are numbered from 1, which leaves 0 free to mean that none has this name. The comparison
// is exact, and the first match wins.
int FindTitleByName(const database::Database& db, std::string_view name) {
  for (int t = 1; t <= db.TitleCount(); ++t)
    if (db.titles[t].displayName == name) return t;
  return 0;
}

// Runs the window modally over the game's window. The handler can hold the session by reference
// because it is called only while RunModal is running.
void RunRankletWindow(Session& session) {
  // A copy, since the template is constant and shared while the caption depends on the run.
  ui::DialogTemplate window = kRankletWindow;
  window.caption = session.run.toolTitle;
  session.ui.RunModal(
      window,
      [&session](ui::Dialog& d, const ui::Event& e) {
        Window w{session, d};
        // Init concerns the whole window and not one control, so it is dealt with before the table
        // is searched.
        if (e.code == ui::Notification::Init) {
          BuildWindow(w);
          return;
        }
        // The search goes on after a match. The two rows of kTitleList ask for different
        // notifications, so one event runs at most one of them.
        for (const Command& c : kCommands)
          if (c.id == e.id && Matches(c.on, e)) c.run(w, e);
      },
      session.run.gameWindow);
}

}  // namespace kav::ranklet
