// The Ranklet's title mapping dialog: weight class, gender, styles and brand of a title.
#include <algorithm>
#include <string>
#include <vector>

#include "ranklet/control_ids.h"
#include "ranklet/mapping.h"
#include "ranklet/messages.h"

namespace kav::ranklet {

using ui::ControlKind;

namespace {

using namespace id::title_mapping;

// The position of an entry is the gender number a title stores, so the order must stay. Accepting
// the dialog compares the selected text with "Male" and "Female", so those spellings must match
// there too.
const std::vector<std::string> kGenders{"Male", "Female", "All"};

// Entry k stands for bit k of a style mask; entry 0 for every style.
const std::vector<std::string> kStyles{"All",         "Technical Wrestlers", "Brawlers",
                                       "High-Flyers", "Powerhouses",         "Wrestlers",
                                       "Heels",       "Old-Style Wrestlers", "Martial Artists",
                                       "Shooters",    "Hardcore Wrestlers"};
// Must equal the number of entries after "All" in kStyles and the bits set in kAllStylesMask,
// because the loops over the styles run from 1 to this count.
constexpr int kStyleCount = 10;

const char* const kChoiceMissing = "Please assign a weight class and a gender.";
const char* const kClassNotFound = "Can't find weightclass!";

// A list box of the dialog: notifies, vertical scroll bar, tab stop, sunken edge.
ui::ControlSpec MappingList(ui::ControlId id, ui::Rect rect, bool multiple = false) {
  // Only the style list asks for multiple selection; the other lists hold one choice, which
  // SelectedText and Selected rely on.
  return {.id = id,
          .kind = ControlKind::ListBox,
          .rect = rect,
          .tabStop = true,
          .multipleSelection = multiple,
          .notify = true,
          .verticalScroll = true,
          .sunken = true};
}

// An empty result stands for "nothing selected", which spares the caller a separate test of the
// index.
std::string SelectedText(const ui::Dialog& d, ui::ControlId list) {
  const int selected = d.Selected(list);
  return selected < 0 ? std::string() : d.ItemText(list, selected);
}

// Fills the lists first and selects afterwards, because the range checks compare the draft with
// the number of entries just added. Classes and brands go in by database order, so an entry's
// position is also the index that the title stores.
void OpenTitleMapping(Session& session, ui::Dialog& d, const TitleDraft& draft) {
  const auto& db = session.db;
  d.SetText(kNameField, draft.name.View());
  for (const auto& c : db.weightClasses) d.AddItem(kWeightClassList, c.name.View());
  for (const auto& b : db.brandNames) d.AddItem(kBrandList, b.View());
  for (const auto& g : kGenders) d.AddItem(kGenderList, g);
  for (const auto& s : kStyles) d.AddItem(kStyleList, s);

  // Indexes that name no entry select nothing.
  d.Select(kWeightClassList,
           draft.weightClass >= 0 && draft.weightClass < d.ItemCount(kWeightClassList)
               ? draft.weightClass
               : -1);
  d.Select(kGenderList, draft.gender >= 0 && draft.gender <= 2 ? draft.gender : -1);
  // A mask of 0 is shown as "All" alone. Any other mask is shown bit by bit: 6 has bits 1 and 2
  // set and selects "Technical Wrestlers" and "Brawlers". The full mask 2046 therefore selects the
  // ten styles and not the "All" entry.
  if (draft.styleMask != 0) {
    for (int k = 1; k <= kStyleCount; ++k) d.SetSelected(kStyleList, k, (draft.styleMask >> k) & 1);
    d.SetSelected(kStyleList, 0, false);
  } else {
    d.SetSelected(kStyleList, 0, true);
  }
  d.Select(kBrandList,
           draft.brand >= 0 && draft.brand < d.ItemCount(kBrandList) ? draft.brand : -1);
}

// OK: true when the choices are complete and were copied into the draft.
bool AcceptTitleMapping(Session& session, ui::Dialog& d, TitleDraft& draft) {
  const auto& classes = session.db.weightClasses;
  const std::string name = d.Text(kNameField);
  const std::string weightClass = SelectedText(d, kWeightClassList);
  const std::string gender = SelectedText(d, kGenderList);
  // Tested before the draft is touched, so a missing choice leaves it as it was.
  if (weightClass.empty() || gender.empty()) {
    ShowToolMessage(session, Notice(kChoiceMissing), d.Handle());
    return false;
  }
  // The field is read-only, so this is the name shown at the start. The draft may be changed even
  // if the class lookup below fails; its values count only once the dialog has returned -1.
  draft.name = session.names.Make(name);

  // The class is found again by the text of the selected entry. The search stops at the first
  // class with exactly that name, and -1 remains when there is none.
  int found = -1;
  for (int c = 0; c < static_cast<int>(classes.size()); ++c)
    if (classes[c].name == weightClass) {
      found = c;
      break;
    }
  if (found < 0) {
    session.ui.Message(Notice(kClassNotFound), d.Handle());  // this one has no caption
    return false;
  }
  draft.weightClass = found;
  // Whatever is neither "Male" nor "Female" must be "All", since an empty choice was turned away
  // above.
  draft.gender = gender == "Male" ? 0 : gender == "Female" ? 1 : 2;

  // "All" overrides the single styles: with it selected every bit from 1 to 10 is set, whatever
  // else is marked.
  const bool allStyles = d.IsSelected(kStyleList, 0);
  std::int32_t mask = 0;
  // Starts at 1, so bit 0, the place of the "All" entry, is never set. Entries 1 and 3 give 2 + 8
  // = 10. With nothing selected the mask stays 0, which the dialog shows as "All" when it opens
  // again.
  for (int k = 1; k <= kStyleCount; ++k)
    if (allStyles || d.IsSelected(kStyleList, k)) mask |= 1 << k;
  draft.styleMask = mask;

  // A title always belongs to a listed brand entry; with none selected it keeps no brand
  // rather than an index that names no entry.
  draft.brand = std::max(d.Selected(kBrandList), 0);
  return true;
}

}  // namespace

// Holds only the layout. The lists are empty here and get their entries when the dialog reports
// Init, so a change in the database shows the next time it opens.
const ui::DialogTemplate kTitleMappingDialog{
    .caption = "Title Mapping",
    .rect = {70, 70, 183, 232},
    .icon = 103,
    .controls = {
        {.id = kNameField, .kind = ControlKind::Edit, .rect = {54, 2, 123, 12}, .readOnly = true},
        {.id = kNameLabel,
         .kind = ControlKind::Label,
         .text = "Title Name",
         .rect = {0, 2, 40, 10}},
        {.id = kOk,
         .kind = ControlKind::Button,
         .text = "&OK",
         .rect = {140, 212, 39, 12},
         .tabStop = true},
        {.id = kCancel,
         .kind = ControlKind::Button,
         .text = "&Cancel",
         .rect = {99, 212, 39, 12},
         .tabStop = true},
        MappingList(kWeightClassList, {53, 15, 100, 55}),
        {.id = kWeightClassLabel,
         .kind = ControlKind::Label,
         .text = "Weight Class",
         .rect = {1, 15, 52, 10}},
        {.id = kGenderLabel, .kind = ControlKind::Label, .text = "Gender", .rect = {1, 72, 52, 10}},
        MappingList(kGenderList, {53, 70, 100, 33}),
        {.id = kStyleLabel, .kind = ControlKind::Label, .text = "Style", .rect = {0, 104, 50, 10}},
        MappingList(kStyleList, {53, 103, 100, 52}, /*multiple=*/true),
        MappingList(kBrandList, {53, 155, 100, 52}),
        {.id = kBrandLabel, .kind = ControlKind::Label, .text = "Brand", .rect = {0, 156, 50, 10}},
    }};

// The handler holds session and draft by reference, which works because the modal run ends before
// this function returns. The result is the value handed to End.
int TitleMappingDialog(Session& session, TitleDraft& draft, ui::WindowHandle owner) {
  return session.ui.RunModal(
      kTitleMappingDialog,
      [&](ui::Dialog& d, const ui::Event& e) {
        if (e.code == ui::Notification::Init) {
          OpenTitleMapping(session, d, draft);
        } else if (e.Pressed(kOk)) {
          // A refused OK does not end the dialog, so the user returns to the choices as they
          // stand.
          if (AcceptTitleMapping(session, d, draft)) d.End(-1);
        } else if (e.Pressed(kCancel)) {
          d.End(0);
        }
      },
      owner);
}

}  // namespace kav::ranklet
