// The Ranklet's wrestler mapping dialog: special weight classes and brands.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ranklet/control_ids.h"
#include "ranklet/mapping.h"

namespace kav::ranklet {

using ui::ControlKind;

namespace {

using namespace id::wrestler_mapping;

// What one wrestler dialog edits: the committed field, its pending copy, and where the combo
// box's entries come from.
struct WrestlerMapping {
  // Member pointers into the wrestler record let one dialog procedure serve both mappings: the
  // caller picks the pair of fields, and the code reaches them through w.*mapping.field and
  // w.*mapping.pending.
  std::int32_t database::Wrestler::*field;
  std::int32_t database::Wrestler::*pending;
  bool brands;  // false: weight classes
};

// Both dialogs share this layout and its control ids, which is why RunWrestlerMapping can handle
// either one; they differ in the caption, the choice label and whether the combo box has a
// vertical scroll bar.
ui::DialogTemplate WrestlerMappingTemplate(const char* caption, const char* choiceLabel,
                                           bool dropDownScrolls) {
  return {.caption = caption,
          .rect = {161, 142, 161, 123},
          .icon = 103,
          .controls = {
              {.id = kChoiceLabel,
               .kind = ControlKind::Label,
               .text = choiceLabel,
               .rect = {1, 1, 50, 10}},
              {.id = kOk,
               .kind = ControlKind::Button,
               .text = "&OK",
               .rect = {116, 106, 39, 12},
               .tabStop = true},
              {.id = kCancel,
               .kind = ControlKind::Button,
               .text = "&Cancel",
               .rect = {75, 106, 39, 12},
               .tabStop = true},
              {.id = kWrestlerList,
               .kind = ControlKind::ListBox,
               .rect = {53, 14, 102, 85},
               .tabStop = true,
               .multipleSelection = true,
               .notify = true,
               .verticalScroll = true,
               .sunken = true},
              {.id = kWrestlersLabel,
               .kind = ControlKind::Label,
               .text = "Wrestlers",
               .rect = {1, 14, 52, 10}},
              {.id = kChoice,
               .kind = ControlKind::ComboBox,
               .rect = {54, 0, 100, 40},
               .tabStop = true,
               .verticalScroll = dropDownScrolls},
          }};
}

// Wrestlers in name order: line i of the wrestler list shows wrestler WrestlerOrder[i + 1].
int ListedWrestlerCount(const database::Database& db) {
  // Slot 0 of the order is not listed, hence the - 1. The smaller count wins, so an order shorter
  // than the roster is not read past its end: 12 wrestlers with 11 order slots give 10 lines. An
  // empty order gives -1, which runs no loop and fails each caret check below.
  return std::min(db.WrestlerCount(), static_cast<int>(db.wrestlerOrder.size()) - 1);
}

// Edits go to the pending field of the wrestler records and reach the committed field on OK, so
// assignments for several classes or brands can be made in one run and kept or dropped together.
int RunWrestlerMapping(Session& session, const ui::DialogTemplate& dialog,
                       const WrestlerMapping& mapping, ui::WindowHandle owner) {
  auto& db = session.db;
  return session.ui.RunModal(
      dialog,
      [&](ui::Dialog& d, const ui::Event& e) {
        if (e.code == ui::Notification::Init) {
          if (mapping.brands) {
            for (int b = 1; b <= db.BrandCount(); ++b) d.AddItem(kChoice, db.brandNames[b].View());
          } else {
            for (int c = 1; c <= db.WeightClassCount(); ++c)
              d.AddItem(kChoice, db.weightClasses[c].name.View());
          }
          // Starting from the committed values discards whatever an earlier cancelled run left in
          // the pending fields.
          for (int w = 1; w <= db.WrestlerCount(); ++w)
            db.wrestlers[w].*mapping.pending = db.wrestlers[w].*mapping.field;
        } else if (e.Is(kChoice, ui::Notification::SelectionChanged)) {
          // Every wrestler, with those pending for the chosen class or brand selected.
          const int c = d.Selected(kChoice) + 1;
          // The list is rebuilt for each choice, because its selection shows membership in the
          // chosen class or brand alone.
          d.ClearItems(kWrestlerList);
          for (int i = 1; i <= ListedWrestlerCount(db); ++i) {
            const auto& w = db.wrestlers[db.wrestlerOrder[i]];
            d.AddItem(kWrestlerList, w.name.View());
            d.SetSelected(kWrestlerList, i - 1, w.*mapping.pending == c);
          }
        } else if (e.Is(kWrestlerList, ui::Notification::SelectionChanged)) {
          // The line just toggled moves its wrestler into the shown class, or out of any.
          const int c = d.Selected(kChoice) + 1;
          const int i = d.Caret(kWrestlerList);
          if (i < 0 || i >= ListedWrestlerCount(db)) return;
          auto& w = db.wrestlers[db.wrestlerOrder[i + 1]];
          // A wrestler has a single pending index, so selecting one under class 3 also takes it
          // out of class 2. Deselecting stores 0, which means no class or brand.
          w.*mapping.pending = d.IsSelected(kWrestlerList, i) ? c : 0;
        } else if (e.Pressed(kOk)) {
          // Commits the whole roster, not just the listed lines, since earlier choices in this run
          // may have changed other wrestlers.
          for (int w = 1; w <= db.WrestlerCount(); ++w)
            db.wrestlers[w].*mapping.field = db.wrestlers[w].*mapping.pending;
          d.End(1);
        } else if (e.Pressed(kCancel)) {
          // The pending fields keep their edits here; the committed ones were not touched, and the
          // next Init overwrites the pending copy.
          d.End(0);
        }
      },
      owner);
}

}  // namespace

const ui::DialogTemplate kWeightClassMappingDialog =
    WrestlerMappingTemplate("Weight Class Mapping", "Weight Class", false);
const ui::DialogTemplate kBrandMappingDialog =
    WrestlerMappingTemplate("Brand Mapping", "Brand", true);

int WeightClassMappingDialog(Session& session, ui::WindowHandle owner) {
  return RunWrestlerMapping(
      session, kWeightClassMappingDialog,
      {&database::Wrestler::weightClassIndex, &database::Wrestler::pendingWeightClass, false},
      owner);
}

int BrandMappingDialog(Session& session, ui::WindowHandle owner) {
  return RunWrestlerMapping(
      session, kBrandMappingDialog,
      {&database::Wrestler::brandIndex, &database::Wrestler::pendingBrand, true}, owner);
}

}  // namespace kav::ranklet
