// A dialog of the headless backend.
#include "ui/script/script_dialog.h"

#include <algorithm>

#include "ui/list_order.h"

namespace kav::ui::script {
namespace {

// Implements a dialog purely as data: the constructor turns the template's controls into
// ControlState records, and the methods look a record up by id and read or change it. Unknown ids
// are tolerated: changes do nothing and queries give an empty, false, zero or -1 result. Item
// lists keep one mark per item, so items and marked change together. Single-selection controls use
// selected, while multiple-selection list boxes use marked and caret.
bool IsItemList(ControlKind kind) {
  return kind == ControlKind::ListBox || kind == ControlKind::ComboBox;
}

int ClampPosition(int position, int low, int high) {
  // std::clamp is undefined when low exceeds high, so a reversed range leaves the position as
  // given.
  if (low > high) return position;
  return std::clamp(position, low, high);
}

}  // namespace

int ControlState::Count() const {
  if (def.kind == ControlKind::ListView) return static_cast<int>(rows.size());
  return static_cast<int>(items.size());
}

std::string ControlState::Item(int index) const {
  if (index < 0 || index >= Count()) return {};
  if (def.kind != ControlKind::ListView) return items[index];
  const auto& row = rows[index];
  // A list view row may have been added without cells.
  return row.empty() ? std::string() : row[0];
}

std::string_view KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::GroupBox:
      return "group box";
    case ControlKind::OptionButton:
      return "option button";
    case ControlKind::CheckBox:
      return "check box";
    case ControlKind::Label:
      return "label";
    case ControlKind::VerticalLine:
      return "vertical line";
    case ControlKind::Button:
      return "button";
    case ControlKind::Edit:
      return "edit box";
    case ControlKind::ListBox:
      return "list box";
    case ControlKind::ComboBox:
      return "combo box";
    case ControlKind::ListView:
      return "list view";
    case ControlKind::ProgressBar:
      return "progress bar";
  }
  // Reached only for a value that is none of the enumerators.
  return "control";
}

// Keeps its own copy of the template, but only a reference to ui, which must outlive the dialog.
// Controls keep the template's order, on which CheckOption relies.
ScriptDialog::ScriptDialog(Ui& ui, const DialogTemplate& dialog, WindowHandle handle)
    : ui_(ui), template_(dialog), handle_(handle), caption_(dialog.caption) {
  controls_.reserve(dialog.controls.size());
  for (const auto& def : dialog.controls) {
    ControlState state;
    state.def = def;
    state.text = def.text;
    controls_.push_back(std::move(state));
  }
}

// Returns the first control with the id. The pointer leads into controls_, so it holds only while
// that vector is not resized; the methods here do not resize it after construction.
ControlState* ScriptDialog::Find(ControlId id) {
  for (auto& c : controls_)
    if (c.def.id == id) return &c;
  return nullptr;
}

const ControlState* ScriptDialog::Find(ControlId id) const {
  for (const auto& c : controls_)
    if (c.def.id == id) return &c;
  return nullptr;
}

// Meant for the id of an option button: with any other kind of control, no option button in its
// group would stay checked.
void ScriptDialog::CheckOption(ControlId id) {
  // The group runs from the last control at or before this one that starts a group up to the
  // next control that starts one, in template order.
  size_t at = 0;
  while (at < controls_.size() && controls_[at].def.id != id) ++at;
  if (at == controls_.size()) return;
  // With controls 0 to 4, of which 0 and 3 start groups, checking 2 moves first back to 0 and
  // stops last at 3, so only the option buttons among 0, 1 and 2 change. Without a starting
  // control before it, the group begins at 0.
  size_t first = at;
  while (first > 0 && !controls_[first].def.startsGroup) --first;
  size_t last = at + 1;
  while (last < controls_.size() && !controls_[last].def.startsGroup) ++last;
  for (size_t i = first; i < last; ++i)
    if (controls_[i].def.kind == ControlKind::OptionButton) controls_[i].checked = (i == at);
}

// Only records the outcome, which callers read through Ended() and Result(); a later call replaces
// the result.
void ScriptDialog::End(int result) {
  ended_ = true;
  result_ = result;
}

std::string ScriptDialog::Text(ControlId id) const {
  const ControlState* c = Find(id);
  if (!c) return {};
  // A drop-down list shows the selected entry as its text.
  if (c->def.kind == ControlKind::ComboBox) return c->Item(c->selected);
  return c->text;
}

void ScriptDialog::SetText(ControlId id, std::string_view text) {
  if (ControlState* c = Find(id)) c->text = text;
}

bool ScriptDialog::Checked(ControlId id) const {
  const ControlState* c = Find(id);
  return c && c->checked;
}

void ScriptDialog::SetChecked(ControlId id, bool checked) {
  if (ControlState* c = Find(id)) c->checked = checked;
}

void ScriptDialog::Enable(ControlId id, bool enabled) {
  if (ControlState* c = Find(id)) c->enabled = enabled;
}

void ScriptDialog::Focus(ControlId id) {
  if (Find(id)) focused_ = id;
}

// Empties the contents for every kind of list and resets both indices, which would otherwise point
// at removed items. A list view's columns stay.
void ScriptDialog::ClearItems(ControlId id) {
  ControlState* c = Find(id);
  if (!c) return;
  c->items.clear();
  c->marked.clear();
  c->rows.clear();
  c->selected = -1;
  c->caret = -1;
}

// Returns the index where the text ended up, or -1 if the control is unknown or holds no items. In
// a list view the text becomes a new last row with a single cell.
int ScriptDialog::AddItem(ControlId id, std::string_view text) {
  ControlState* c = Find(id);
  if (!c) return -1;
  if (c->def.kind == ControlKind::ListView) {
    c->rows.push_back({std::string(text)});
    return c->Count() - 1;
  }
  if (!IsItemList(c->def.kind)) return -1;
  int at = c->def.sorted ? SortedInsertIndex(c->items, text) : c->Count();
  c->items.insert(c->items.begin() + at, std::string(text));
  // The new flag goes in at the same index, so that the marks after it still belong to their
  // items.
  c->marked.insert(c->marked.begin() + at, false);
  // The selection and the caret stay on the items they were on.
  if (c->selected >= at) ++c->selected;
  if (c->caret >= at) ++c->caret;
  return at;
}

int ScriptDialog::ItemCount(ControlId id) const {
  const ControlState* c = Find(id);
  return c ? c->Count() : 0;
}

std::string ScriptDialog::ItemText(ControlId id, int index) const {
  const ControlState* c = Find(id);
  return c ? c->Item(index) : std::string();
}

// For a multiple-selection list box this is the caret, which need not be a marked item; IsSelected
// reads the marks.
int ScriptDialog::Selected(ControlId id) const {
  const ControlState* c = Find(id);
  if (!c) return -1;
  return c->IsMultipleSelection() ? c->caret : c->selected;
}

// Makes index the sole selection. An index out of range, such as -1, clears the selection instead.
void ScriptDialog::Select(ControlId id, int index) {
  ControlState* c = Find(id);
  if (!c) return;
  bool valid = index >= 0 && index < c->Count();
  if (c->IsMultipleSelection()) {
    std::fill(c->marked.begin(), c->marked.end(), false);
    if (valid) c->marked[index] = true;
    c->caret = valid ? index : -1;
    return;
  }
  c->selected = valid ? index : -1;
}

bool ScriptDialog::IsSelected(ControlId id, int index) const {
  const ControlState* c = Find(id);
  if (!c || index < 0 || index >= c->Count()) return false;
  return c->IsMultipleSelection() ? bool(c->marked[index]) : c->selected == index;
}

// Changes one item's state and, in a multiple-selection list box, leaves the other marks and the
// caret alone.
void ScriptDialog::SetSelected(ControlId id, int index, bool selected) {
  ControlState* c = Find(id);
  if (!c) return;
  if (c->IsMultipleSelection()) {
    // Index -1 stands for every item, as with the Windows list box.
    if (index == -1) {
      std::fill(c->marked.begin(), c->marked.end(), selected);
    } else if (index >= 0 && index < c->Count()) {
      c->marked[index] = selected;
    }
    return;
  }
  if (index < 0 || index >= c->Count()) return;
  if (selected) {
    c->selected = index;
  } else if (c->selected == index) {
    c->selected = -1;
  }
}

int ScriptDialog::Caret(ControlId id) const {
  const ControlState* c = Find(id);
  if (!c) return -1;
  return c->IsMultipleSelection() ? c->caret : c->selected;
}

void ScriptDialog::SetColumns(ControlId id, const std::vector<Column>& columns) {
  if (ControlState* c = Find(id)) c->columns = columns;
}

int ScriptDialog::ColumnCount(ControlId id) const {
  const ControlState* c = Find(id);
  return c ? static_cast<int>(c->columns.size()) : 0;
}

// The number of cells is not matched against the columns; CellText gives an empty string for a
// cell that a short row lacks.
void ScriptDialog::AddRow(ControlId id, const std::vector<std::string>& cells) {
  ControlState* c = Find(id);
  if (c && c->def.kind == ControlKind::ListView) c->rows.push_back(cells);
}

std::string ScriptDialog::CellText(ControlId id, int row, int column) const {
  const ControlState* c = Find(id);
  if (!c || row < 0 || row >= static_cast<int>(c->rows.size())) return {};
  const auto& cells = c->rows[row];
  if (column < 0 || column >= static_cast<int>(cells.size())) return {};
  return cells[column];
}

void ScriptDialog::SetRange(ControlId id, int low, int high) {
  ControlState* c = Find(id);
  if (!c) return;
  c->low = low;
  c->high = high;
  // The old position is fitted to the new range: at 80, a change from 0..100 to 0..50 moves it to
  // 50.
  c->position = ClampPosition(c->position, low, high);
}

void ScriptDialog::SetPosition(ControlId id, int position) {
  // Clamped to the current range, so a wider range has to be set before a position beyond the old
  // one.
  if (ControlState* c = Find(id)) c->position = ClampPosition(position, c->low, c->high);
}

}  // namespace kav::ui::script
