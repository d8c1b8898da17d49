// A dialog of the headless backend: every control's state kept in memory, changed by the
// window's handler through Dialog and by the script's actions through ScriptUi.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/dialog.h"

namespace kav::ui::script {

struct ControlState {
  ControlSpec def;  // the control as the template defines it
  std::string text;
  bool checked = false;
  bool enabled = true;
  // List boxes and combo boxes.
  std::vector<std::string> items;
  std::vector<bool> marked;  // multiple-selection list boxes, one flag per item
  int caret = -1;            // multiple-selection list boxes: the line last toggled
  // Single-selection list boxes, combo boxes and list views: the selected item or row.
  int selected = -1;
  // List views.
  std::vector<Column> columns;
  std::vector<std::vector<std::string>> rows;
  // Progress bars, with the common control's default range.
  int low = 0, high = 100, position = 0;

  bool IsMultipleSelection() const {
    return def.kind == ControlKind::ListBox && def.multipleSelection;
  }
  int Count() const;
  // An item's text; for list views the row's first cell.
  std::string Item(int index) const;
};

// The display name of a control kind, for messages ("list box").
std::string_view KindName(ControlKind kind);

class ScriptDialog : public Dialog {
 public:
  ScriptDialog(Ui& ui, const DialogTemplate& dialog, WindowHandle handle);

  bool Ended() const { return ended_; }
  int Result() const { return result_; }
  const DialogTemplate& Template() const { return template_; }
  ControlId Focused() const { return focused_; }
  std::vector<ControlState>& Controls() { return controls_; }
  const std::vector<ControlState>& Controls() const { return controls_; }
  ControlState* Find(ControlId id);
  const ControlState* Find(ControlId id) const;
  // The script's blur: the control no longer has the keyboard focus.
  void LoseFocus(ControlId id) {
    if (focused_ == id) focused_ = 0;
  }
  // Checks an option button and unchecks the other option buttons of its group.
  void CheckOption(ControlId id);

  Ui& GetUi() override { return ui_; }
  WindowHandle Handle() const override { return handle_; }
  void End(int result) override;
  void SetCaption(std::string_view caption) override { caption_ = caption; }
  std::string Caption() const override { return caption_; }

  std::string Text(ControlId id) const override;
  void SetText(ControlId id, std::string_view text) override;
  bool Checked(ControlId id) const override;
  void SetChecked(ControlId id, bool checked) override;
  void Enable(ControlId id, bool enabled) override;
  void Focus(ControlId id) override;

  void ClearItems(ControlId id) override;
  int AddItem(ControlId id, std::string_view text) override;
  int ItemCount(ControlId id) const override;
  std::string ItemText(ControlId id, int index) const override;
  int Selected(ControlId id) const override;
  void Select(ControlId id, int index) override;
  bool IsSelected(ControlId id, int index) const override;
  void SetSelected(ControlId id, int index, bool selected) override;
  int Caret(ControlId id) const override;

  void SetColumns(ControlId id, const std::vector<Column>& columns) override;
  int ColumnCount(ControlId id) const override;
  void AddRow(ControlId id, const std::vector<std::string>& cells) override;
  std::string CellText(ControlId id, int row, int column) const override;

  void SetRange(ControlId id, int low, int high) override;
  void SetPosition(ControlId id, int position) override;

 private:
  Ui& ui_;
  DialogTemplate template_;
  WindowHandle handle_;
  std::string caption_;
  std::vector<ControlState> controls_;
  ControlId focused_ = 0;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace kav::ui::script
