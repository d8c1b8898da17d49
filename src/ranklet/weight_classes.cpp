// The weight class editor of the Ranklet.
#include "ranklet/weight_classes.h"

#include <string>
#include <vector>

#include "ranklet/control_ids.h"
#include "ranklet/messages.h"
#include "ranklet/text_input.h"

namespace kav::ranklet {

using ui::ControlKind;

namespace {

using namespace id::weight_class;

// The order must match the cells FillWeightClassList adds: name, minimum, maximum.
const std::vector<ui::Column> kWeightClassColumns{{.text = "Weight Class", .width = 140},
                                                  {.text = "From", .width = 35},
                                                  {.text = "To", .width = 30}};

const char* const kNameMissing = "Please give the weight class a name.";
const char* const kMinimumMissing = "Please select a minimum weight.";
const char* const kMaximumMissing = "Please select a maximum weight.";
const char* const kTitlesResetHeading =
    "The following titles had their weight class reset to 'All':";
const char* const kWrestlersResetHeading =
    "The following wrestlers had their assigned special weight class removed:";

// Shows a reset report: the heading, then every name on a line of its own after an empty line.
void ShowResetReport(Session& session, const char* heading, const std::string& names,
                     ui::WindowHandle owner) {
  // Without a reset there is nothing to tell, so no box appears. Each name in the text already
  // begins with a line break; the one added after the heading makes the empty line.
  if (names.empty()) return;
  ShowToolMessage(session, Notice(std::string(heading) + "\r\n" + names), owner);
}

// Keeps a reference to class k valid after class k is deleted: the classes above k move down,
// and a reference to k itself becomes 0. True when the reference was to k.
bool FollowDeletedClass(std::int32_t& index, int k) {
  // With k = 3, an index of 5 becomes 4, 3 becomes 0 and 2 stays. The moved index must not be
  // tested again: a 4 that has become 3 means the class that followed the deleted one.
  if (index > k) {
    --index;
  } else if (index == k) {
    // Class 0 can take over the reference because DeleteWeightClass refuses to delete it.
    index = 0;
    return true;
  }
  return false;
}

}  // namespace

// Both weight fields accept digits only, while the name field takes free text, which is why the
// name gets a check of its own on OK.
const ui::DialogTemplate kWeightClassDialog{
    .caption = "Weight Classes",
    .rect = {70, 70, 193, 60},
    .icon = 103,
    .controls = {
        {.id = kNameField, .kind = ControlKind::Edit, .rect = {67, 4, 123, 12}, .tabStop = true},
        {.id = kNameLabel,
         .kind = ControlKind::Label,
         .text = "Weight Class Name",
         .rect = {3, 5, 62, 10}},
        {.id = kMinimumField,
         .kind = ControlKind::Edit,
         .rect = {67, 17, 32, 12},
         .tabStop = true,
         .digitsOnly = true,
         .horizontalScroll = true,
         .sunken = true},
        {.id = kMinimumLabel,
         .kind = ControlKind::Label,
         .text = "Minimum Weight",
         .rect = {12, 18, 54, 10}},
        {.id = kMinimumUnit, .kind = ControlKind::Label, .text = "lbs", .rect = {101, 18, 11, 10}},
        {.id = kMaximumField,
         .kind = ControlKind::Edit,
         .rect = {67, 30, 32, 12},
         .tabStop = true,
         .digitsOnly = true,
         .horizontalScroll = true,
         .sunken = true},
        {.id = kMaximumLabel,
         .kind = ControlKind::Label,
         .text = "Maximum Weight",
         .rect = {11, 31, 54, 10}},
        {.id = kMaximumUnit, .kind = ControlKind::Label, .text = "lbs", .rect = {101, 31, 11, 10}},
        {.id = kOk,
         .kind = ControlKind::Button,
         .text = "&OK",
         .rect = {151, 45, 39, 12},
         .tabStop = true},
        {.id = kCancel,
         .kind = ControlKind::Button,
         .text = "&Cancel",
         .rect = {110, 45, 39, 12},
         .tabStop = true},
    }};

// Rebuilds the whole list in database order, class 0 included, so a row's position equals the
// class index.
void FillWeightClassList(Session& session, ui::Dialog& main) {
  const auto& classes = session.db.weightClasses;
  main.ClearItems(id::kWeightClassList);
  main.SetColumns(id::kWeightClassList, kWeightClassColumns);
  for (const auto& c : classes)
    main.AddRow(id::kWeightClassList,
                {c.name.Str(), std::to_string(c.minWeight), std::to_string(c.maxWeight)});
}

// Works on the draft alone and never on the database. The draft is filled step by step while OK is
// being checked, so callers may use it only when the result is not 0.
int WeightClassDialog(Session& session, WeightClassDraft& draft, ui::WindowHandle owner) {
  return session.ui.RunModal(
      kWeightClassDialog,
      [&](ui::Dialog& d, const ui::Event& e) {
        if (e.code == ui::Notification::Init) {
          d.SetText(kNameField, draft.name.View());
          d.SetText(kMinimumField, std::to_string(draft.minWeight));
          d.SetText(kMaximumField, std::to_string(draft.maxWeight));
        } else if (e.Pressed(kOk)) {
          // Each check in turn; the first that fails keeps the dialog open as typed.
          const std::string name = d.Text(kNameField);
          // The stripped text serves this test only; the name goes into the draft as it was typed.
          if (StripBlanks(name).empty()) {
            ShowToolMessage(session, Notice(kNameMissing), d.Handle());
            return;
          }
          // Refuses a name with a field separator or line break before it can reach the draft and,
          // from there, the database.
          if (const std::string refusal = UnsavableNameMessage(name); !refusal.empty()) {
            ShowToolMessage(session, Notice(refusal), d.Handle());
            return;
          }
          draft.name = session.names.Make(name);
          const std::string minimum = d.Text(kMinimumField);
          // Blank text needs its own test, because LeadingNumber gives 0 for it just as for a
          // typed "0", and a missing weight would pass as zero.
          if (StripBlanks(minimum).empty()) {
            ShowToolMessage(session, Notice(kMinimumMissing), d.Handle());
            return;
          }
          // Set even if the maximum is refused next; a later OK reads all the fields afresh and
          // overwrites it.
          draft.minWeight = LeadingNumber(minimum);
          const std::string maximum = d.Text(kMaximumField);
          if (StripBlanks(maximum).empty()) {
            ShowToolMessage(session, Notice(kMaximumMissing), d.Handle());
            return;
          }
          draft.maxWeight = LeadingNumber(maximum);
          // Reached only when every check has passed, so a result of -1 vouches for a complete
          // draft.
          d.End(-1);
        } else if (e.Pressed(kCancel)) {
          d.End(0);
        }
      },
      owner);
}

// Returns true only when a class was added, so false tells the caller that nothing changed.
bool AddWeightClass(Session& session, ui::Dialog& main) {
  WeightClassDraft draft{.name = session.names.Make("")};
  if (WeightClassDialog(session, draft, main.Handle()) == 0) return false;
  // Added at the end, so the indexes that titles and wrestlers already store keep their meaning.
  session.db.weightClasses.push_back({draft.name, draft.minWeight, draft.maxWeight});
  FillWeightClassList(session, main);
  return true;
}

bool EditWeightClass(Session& session, ui::Dialog& main) {
  auto& classes = session.db.weightClasses;
  const int k = session.view.currentWeightClass;
  // Class 0 cannot be edited, and an index beyond the last class is turned away before it is used.
  if (k <= 0 || k >= static_cast<int>(classes.size())) return false;
  // The dialog gets a copy, so Cancel leaves the class as it is even after a partly accepted OK.
  WeightClassDraft draft{.name = session.names.Make(classes[k].name.View()),
                         .minWeight = classes[k].minWeight,
                         .maxWeight = classes[k].maxWeight};
  if (WeightClassDialog(session, draft, main.Handle()) == 0) return false;
  // Replaced in the same place: titles and wrestlers refer to the class by index and so follow the
  // new name and limits without an update.
  classes[k] = {draft.name, draft.minWeight, draft.maxWeight};
  FillWeightClassList(session, main);
  return true;
}

// Removes the chosen class and then repairs the stored indexes of titles and wrestlers. Returns
// false, with nothing changed, when the choice cannot be deleted or the user does not answer Yes.
bool DeleteWeightClass(Session& session, ui::Dialog& main) {
  auto& db = session.db;
  const int k = session.view.currentWeightClass;
  // Must come before the question, which reads the name of class k. Class 0 stays because reset
  // references point to it.
  if (k <= 0 || k > db.WeightClassCount()) return false;
  const std::string question =
      "Do you really want to delete the weight class '" + db.weightClasses[k].name.Str() + "'?";
  if (ShowToolMessage(session, GuardedQuestion(question), main.Handle()) != ui::Answer::Yes)
    return false;

  // Every class above k moves down one place here, so the stored indexes are out of step until
  // both loops below have run.
  db.weightClasses.erase(db.weightClasses.begin() + k);
  std::string titleReport, wrestlerReport;
  // Titles and wrestlers count from 1. The call is needed for each of them, not just for those
  // that used the class: after deleting class 2, a title with class 4 must be set to 3. Only a
  // reset to 0 puts the name into the report.
  for (int t = 1; t <= db.TitleCount(); ++t)
    if (FollowDeletedClass(db.titles[t].weightClassIndex, k))
      titleReport += "\r\n" + db.titles[t].displayName.Str();
  for (int w = 1; w <= db.WrestlerCount(); ++w)
    if (FollowDeletedClass(db.wrestlers[w].weightClassIndex, k))
      wrestlerReport += "\r\n" + db.wrestlers[w].name.Str();

  // The reports wait until all indexes are repaired. Each box appears only if its text holds a
  // name, so a class nobody used is deleted without either.
  ShowResetReport(session, kTitlesResetHeading, titleReport, main.Handle());
  ShowResetReport(session, kWrestlersResetHeading, wrestlerReport, main.Handle());
  FillWeightClassList(session, main);
  return true;
}

}  // namespace kav::ranklet
