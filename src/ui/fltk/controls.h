// The controls of a dialog on FLTK widgets. Each control knows its id and tells its dialog what
// the user did in the notifications of ui/dialog.h; changes made by the program send nothing.
#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Progress.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Editor.H>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialog.h"
#include "ui/type_ahead.h"

namespace kav::ui::fltk {

// Where a control's notifications go (the dialog that holds it).
class ControlSink {
 public:
  virtual ~ControlSink() = default;
  virtual void Notify(ControlId id, Notification code, int item) = 0;
};

struct ControlHook {
  ControlSink* sink = nullptr;
  ControlId id = 0;
  void Notify(Notification code, int item = -1) const {
    if (sink) sink->Notify(id, code, item);
  }
};

// Labels are drawn as plain text: "@" means nothing special in the game's names. Registered once
// when the display opens.
inline constexpr Fl_Labeltype kPlainLabel = FL_FREE_LABELTYPE;
// FLTK draws a label aligned left or right inside its box this many pixels in from each side: a
// box made for a measured text is that much wider on each side.
inline constexpr int kLabelInset = 3;
void RegisterPlainLabel();

// Tells the control's window that it holds the keyboard focus now, so that the window can give
// the focus back to it after a deactivation.
void NoteFocus(Fl_Widget* control);

// Edit boxes and list boxes report the keyboard focus coming and going, once each way, and the
// control that loses the focus reports it before the one that gains it.
class FocusReporter {
 public:
  explicit FocusReporter(ControlHook hook) : hook_(hook) {}
  virtual ~FocusReporter() = default;

 protected:
  void Gained(Fl_Widget* self);
  void Lost();
  ControlHook hook_;

 private:
  bool reported_ = false;
};

// A control with a text of its own (buttons, labels, frames), kept as the program gave it.
class LabelledControl {
 public:
  virtual ~LabelledControl() = default;
  const std::string& LabelText() const { return text_; }

 protected:
  std::string text_;  // Windows-1252
};

// True when the shortcut event being handled is this label's mnemonic: Alt with the letter, or
// the letter alone while the keyboard focus is on a button-like control of the same window (as
// dialog keyboards work: an edit box or a list keeps its letters).
bool MnemonicPressed(const Fl_Widget* control, char mnemonic);

class PushButton : public Fl_Button, public LabelledControl {
 public:
  PushButton(int x, int y, int w, int h, ControlHook hook, std::string_view label);
  int handle(int event) override;
  void SetLabel(std::string_view cp1252);

 private:
  static void Clicked(Fl_Widget* w, void*);
  ControlHook hook_;
  char mnemonic_ = 0;
};

class CheckBox : public Fl_Check_Button, public LabelledControl {
 public:
  CheckBox(int x, int y, int w, int h, ControlHook hook, std::string_view label);
  int handle(int event) override;
  void SetLabel(std::string_view cp1252);

 private:
  static void Clicked(Fl_Widget* w, void*);
  ControlHook hook_;
  char mnemonic_ = 0;
};

// An option button checks itself when chosen and clears the others of its group; the arrow keys
// move the choice within the group.
class OptionButton : public Fl_Round_Button, public LabelledControl {
 public:
  OptionButton(int x, int y, int w, int h, ControlHook hook, std::string_view label);
  int handle(int event) override;
  void SetLabel(std::string_view cp1252);
  // The option buttons of this one's group, in dialog order (itself included).
  void SetGroup(std::shared_ptr<std::vector<OptionButton*>> group) { group_ = std::move(group); }
  void SetChecked(bool checked);  // the program's change: no notification, no group effect

 private:
  static void Clicked(Fl_Widget* w, void*);
  void Choose(Notification code);
  ControlHook hook_;
  char mnemonic_ = 0;
  std::shared_ptr<std::vector<OptionButton*>> group_;
};

// A label; a one-line text a little too wide for its box is drawn a little smaller instead of
// losing its end (the layouts were made for a narrower face).
class StaticLabel : public Fl_Box, public LabelledControl {
 public:
  StaticLabel(int x, int y, int w, int h, std::string_view label);
  void SetLabel(std::string_view cp1252);
  void draw() override;
};

class GroupFrame : public Fl_Box, public LabelledControl {
 public:
  GroupFrame(int x, int y, int w, int h, std::string_view label);
  void SetLabel(std::string_view cp1252);
  void draw() override;
};

class VerticalLine : public Fl_Box {
 public:
  VerticalLine(int x, int y, int w, int h);
  void draw() override;
};

// A one-line edit box; digits only when asked. Characters that the game's texts cannot hold are
// refused as they are typed.
class EditBox : public Fl_Input, public FocusReporter {
 public:
  EditBox(int x, int y, int w, int h, ControlHook hook, bool digitsOnly, bool readOnly);
  int handle(int event) override;
  std::string Text() const;
  void SetText(std::string_view cp1252);

 private:
  bool Accepts(std::string_view typed) const;
  bool digitsOnly_ = false;
};

// A multi-line edit box with scroll bars; its text keeps CR LF line ends on the program's side.
class MultiLineEdit : public Fl_Text_Editor, public FocusReporter {
 public:
  MultiLineEdit(int x, int y, int w, int h, ControlHook hook, bool readOnly);
  ~MultiLineEdit() override;
  int handle(int event) override;
  std::string Text() const;
  void SetText(std::string_view cp1252);

 private:
  Fl_Text_Buffer* buffer_;
  bool readOnly_ = false;
};

// A list box. Single selection: a click selects and notifies, a second click on the same entry is
// a double click. Multiple selection: a click (or Space) toggles an entry and makes it the caret.
// Sorted lists insert each entry at its place in list order.
class ListBox : public Fl_Browser, public FocusReporter {
 public:
  ListBox(int x, int y, int w, int h, ControlHook hook, bool multiple, bool sorted);
  int handle(int event) override;

  void Clear();
  int Add(std::string_view cp1252);
  int Count() const { return static_cast<int>(items_.size()); }
  std::string Item(int index) const;
  int Selected() const;  // single: the selected entry; multiple: the caret
  void Select(int index);
  bool IsSelected(int index) const;
  void SetSelected(int index, bool selected);
  int Caret() const { return caret_; }
  // Where an entry is shown: its middle line, from the control's top; -1 when not in view.
  int EntryY(int index);

 private:
  int HandlePush();
  int HandleDrag();
  int HandleKey();
  void MoveTo(int index, bool toggle);
  int PageLines() const;
  bool multiple_ = false;
  bool sorted_ = false;
  std::vector<std::string> items_;  // Windows-1252, in list order
  int caret_ = -1;
  int pressedLine_ = -1;
  TypeAhead typeAhead_;
};

// The drop-down list combo box (choosing only, no typing).
class ComboBox : public Fl_Choice {
 public:
  ComboBox(int x, int y, int w, int h, ControlHook hook, bool sorted);
  int handle(int event) override;

  void Clear();
  int Add(std::string_view cp1252);
  int Count() const { return static_cast<int>(items_.size()); }
  std::string Item(int index) const;
  int Selected() const;
  void Select(int index);

 private:
  static void Picked(Fl_Widget* w, void*);
  void Rebuild(int selected);
  ControlHook hook_;
  bool sorted_ = false;
  std::vector<std::string> items_;   // Windows-1252
  std::vector<std::string> labels_;  // what the menu shows
  std::vector<Fl_Menu_Item> menu_;
};

class ProgressBar : public Fl_Progress {
 public:
  ProgressBar(int x, int y, int w, int h);
  void SetRange(int low, int high);
  void SetPosition(int position);
  int Position() const { return position_; }
  int Low() const { return low_; }
  int High() const { return high_; }

 private:
  int low_ = 0, high_ = 100, position_ = 0;
};

}  // namespace kav::ui::fltk
