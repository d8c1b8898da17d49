// A dialog template made into an FLTK window: one control per template entry, placed by dialog
// units, with the handler receiving the controls' notifications.
#pragma once

#include <FL/Fl_Widget.H>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/fltk/controls.h"
#include "ui/fltk/dialog_units.h"
#include "ui/fltk/kav_window.h"

namespace kav::ui::fltk {

class FltkUi;

class FltkDialog final : public Dialog, public ControlSink {
 public:
  FltkDialog(FltkUi& ui, const DialogTemplate& dialog, const Handler& handler,
             const DialogMetrics& metrics);
  ~FltkDialog() override;

  // Dialog
  Ui& GetUi() override;
  WindowHandle Handle() const override;
  void End(int result) override;
  void SetCaption(std::string_view caption) override;
  std::string Caption() const override;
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

  // ControlSink: a control tells what the user did.
  void Notify(ControlId id, Notification code, int item) override;

  // The backend's side.
  KavWindow* Window() const { return window_.get(); }
  const DialogTemplate& Template() const { return template_; }
  bool Ended() const { return ended_; }
  int Result() const { return result_; }
  // Delivers Init; the window exists and is shown.
  void Start();
  // The widget of a control (null for an unknown id); tests drive the controls through it.
  Fl_Widget* Widget(ControlId id) const;

 private:
  struct Control {
    const ControlSpec* entry = nullptr;
    Fl_Widget* widget = nullptr;
  };
  void Build();
  Fl_Widget* MakeControl(const ControlSpec& entry, int x, int y, int w, int h);
  void ApplyFont(Fl_Widget* widget, const ControlSpec& entry);
  const Control* Find(ControlId id) const;
  template <typename T>
  T* As(ControlId id) const {
    const Control* c = Find(id);
    return c ? dynamic_cast<T*>(c->widget) : nullptr;
  }
  static void CloseBox(Fl_Widget* w, void* self);

  FltkUi& ui_;
  DialogTemplate template_;
  Handler handler_;
  const DialogMetrics& metrics_;
  std::unique_ptr<KavWindow> window_;
  std::map<ControlId, Control> controls_;
  std::string caption_;  // Windows-1252
  std::string shownCaption_;
  bool started_ = false;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace kav::ui::fltk
