// The controls of a dialog on FLTK widgets.
#include "ui/fltk/controls.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "ui/fltk/display_text.h"
#include "ui/fltk/kav_window.h"
#include "ui/list_order.h"

namespace kav::ui::fltk {

namespace {
void DrawPlainLabel(const Fl_Label* label, int x, int y, int w, int h, Fl_Align align) {
  fl_font(label->font, label->size);
  fl_color(static_cast<Fl_Color>(label->color));
  // The last argument turns off symbol parsing; left on, fl_draw would replace an "@" sequence in
  // a name with a picture.
  fl_draw(label->value, x, y, w, h, align, label->image, 0);
}
void MeasurePlainLabel(const Fl_Label* label, int& w, int& h) {
  fl_font(label->font, label->size);
  // Symbols are off here as well: measuring must read the text as the drawing does, or a label
  // with "@" gets the wrong size.
  fl_measure(label->value, w, h, 0);
}
}  // namespace

// Fills FLTK's free label slot with the pair above. It has to run before a widget with kPlainLabel
// is measured or drawn.
void RegisterPlainLabel() { Fl::set_labeltype(kPlainLabel, DrawPlainLabel, MeasurePlainLabel); }

void NoteFocus(Fl_Widget* control) {
  if (auto* w = dynamic_cast<KavWindow*>(control->top_window())) w->NoteFocus(control);
}

namespace {

// A null widget gives false, so with no focus at all no mnemonic matches.
bool SameTopWindow(const Fl_Widget* a, const Fl_Widget* b) {
  return a && b && a->top_window() == b->top_window();
}

// Reduces the key to what a mnemonic is compared with: keypad 7 (FL_KP + '7') becomes '7' and
// letters become lower case. Keys outside ASCII give 0, which MnemonicPressed cannot match because
// it has already turned away a zero mnemonic.
int EventKeyChar() {
  int key = Fl::event_key();
  if (key >= FL_KP + '0' && key <= FL_KP + '9') key -= FL_KP;
  if (key > 0 && key < 128) return std::tolower(key);
  return 0;
}

// A list box shows its selection in the highlight colour whether or not it has the focus.
constexpr Fl_Color kSelection = FL_SELECTION_COLOR;

}  // namespace

void FocusReporter::Gained(Fl_Widget* self) {
  if (reported_) return;  // a question whether the control takes the focus, or a repeat
  // FLTK offers FL_FOCUS to the new control while Fl::focus() still names the old one, so the old
  // one is made to report its loss now. Its own FL_UNFOCUS comes later, finds reported_ cleared
  // and stays silent. Controls that are not FocusReporters, such as buttons, cast to null and are
  // skipped.
  if (auto* old = dynamic_cast<FocusReporter*>(Fl::focus()); old && old != this) old->Lost();
  // Set before the calls below, so that a further FL_FOCUS raised while a handler runs does not
  // report a second time.
  reported_ = true;
  NoteFocus(self);
  hook_.Notify(Notification::FocusGained);
}

void FocusReporter::Lost() {
  if (!reported_) return;
  reported_ = false;
  hook_.Notify(Notification::FocusLost);
}

bool MnemonicPressed(const Fl_Widget* control, char mnemonic) {
  if (!mnemonic || Fl::event() != FL_SHORTCUT) return false;
  // The _r forms look at the parents too: a control inside a hidden or disabled group does not
  // answer to its letter.
  if (!control->active_r() || !control->visible_r()) return false;
  if (Fl::event_state(FL_CTRL | FL_META)) return false;
  if (EventKeyChar() != mnemonic) return false;
  const Fl_Widget* focus = Fl::focus();
  if (!SameTopWindow(focus, control)) return false;
  if (Fl::event_state(FL_ALT)) return true;
  // Check boxes and option buttons derive from Fl_Button and pass this test. Fl_Choice does not,
  // so a combo box with the focus keeps its plain letters as well.
  return dynamic_cast<const Fl_Button*>(focus) != nullptr;
}

// ---- Push buttons ----------------------------------------------------------------------------

PushButton::PushButton(int x, int y, int w, int h, ControlHook hook, std::string_view label)
    : Fl_Button(x, y, w, h), hook_(hook) {
  labeltype(kPlainLabel);
  // Makes FLTK draw "&" in the label as an underline below the next letter instead of as a
  // character.
  set_flag(SHORTCUT_LABEL);
  SetLabel(label);
  callback(Clicked);
}

void PushButton::SetLabel(std::string_view cp1252) {
  text_ = std::string(cp1252);
  // The converted string is a temporary, so FLTK must take a copy. text_ keeps the Windows-1252
  // original for LabelText().
  copy_label(ToDisplay(cp1252).c_str());
  mnemonic_ = MnemonicOf(cp1252);
}

void PushButton::Clicked(Fl_Widget* w, void*) {
  static_cast<PushButton*>(w)->hook_.Notify(Notification::Clicked);
}

int PushButton::handle(int event) {
  switch (event) {
    case FL_SHORTCUT:
      // Returning 0 lets FLTK offer the key to the other controls. A match is reported as
      // Accelerator straight through the hook, without running the Clicked callback.
      if (!MnemonicPressed(this, mnemonic_)) return 0;
      hook_.Notify(Notification::Accelerator);
      return 1;
    case FL_KEYBOARD:
      // The focused push button is the one that Enter presses.
      if (Fl::focus() == this && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
        hook_.Notify(Notification::Clicked);
        return 1;
      }
      break;
    // Buttons only record the focus with the window; unlike edit and list boxes they send no
    // FocusGained or FocusLost.
    case FL_FOCUS:
      NoteFocus(this);
      break;
    default:
      break;
  }
  return Fl_Button::handle(event);
}

// ---- Check boxes -----------------------------------------------------------------------------

CheckBox::CheckBox(int x, int y, int w, int h, ControlHook hook, std::string_view label)
    : Fl_Check_Button(x, y, w, h), hook_(hook) {
  labeltype(kPlainLabel);
  set_flag(SHORTCUT_LABEL);
  SetLabel(label);
  callback(Clicked);
  when(FL_WHEN_RELEASE);
}

void CheckBox::SetLabel(std::string_view cp1252) {
  text_ = std::string(cp1252);
  // A blank keeps the text off the box, as the system draws it.
  copy_label((" " + ToDisplay(cp1252)).c_str());
  mnemonic_ = MnemonicOf(cp1252);
}

void CheckBox::Clicked(Fl_Widget* w, void*) {
  static_cast<CheckBox*>(w)->hook_.Notify(Notification::Clicked);
}

int CheckBox::handle(int event) {
  switch (event) {
    case FL_SHORTCUT:
      if (!MnemonicPressed(this, mnemonic_)) return 0;
      // Taking the focus first lets an edit or list box that held it report FocusLost before this
      // control's Accelerator goes out.
      take_focus();
      // Setting value() from code does not run the callback, so the toggle is made by hand and one
      // notification follows.
      value(!value());
      hook_.Notify(Notification::Accelerator);
      return 1;
    case FL_FOCUS:
      NoteFocus(this);
      break;
    default:
      break;
  }
  return Fl_Check_Button::handle(event);
}

// ---- Option buttons --------------------------------------------------------------------------

OptionButton::OptionButton(int x, int y, int w, int h, ControlHook hook, std::string_view label)
    : Fl_Round_Button(x, y, w, h), hook_(hook) {
  labeltype(kPlainLabel);
  set_flag(SHORTCUT_LABEL);
  SetLabel(label);
  callback(Clicked);
  // FL_WHEN_NOT_CHANGED asks for the callback even when FLTK sees no change of value, so that
  // picking the current choice again still reaches Choose.
  when(FL_WHEN_RELEASE | FL_WHEN_NOT_CHANGED);
}

void OptionButton::SetLabel(std::string_view cp1252) {
  text_ = std::string(cp1252);
  // The leading blank is there for display, as in CheckBox; text_ stays without it, so LabelText()
  // returns the text as given.
  copy_label((" " + ToDisplay(cp1252)).c_str());
  mnemonic_ = MnemonicOf(cp1252);
}

void OptionButton::SetChecked(bool checked) { value(checked ? 1 : 0); }

// Clears the rest of the group silently, sets this button, and notifies last, so a handler that
// reads the group finds the new choice in place. Without a group just this button changes.
void OptionButton::Choose(Notification code) {
  if (group_) {
    for (OptionButton* other : *group_)
      if (other != this && other->value()) other->value(0);
  }
  value(1);
  hook_.Notify(code);
}

void OptionButton::Clicked(Fl_Widget* w, void*) {
  // A click never clears an option button: it becomes the group's choice.
  static_cast<OptionButton*>(w)->Choose(Notification::Clicked);
}

int OptionButton::handle(int event) {
  switch (event) {
    case FL_SHORTCUT:
      if (!MnemonicPressed(this, mnemonic_)) return 0;
      take_focus();
      Choose(Notification::Accelerator);
      return 1;
    case FL_KEYBOARD: {
      const int key = Fl::event_key();
      const bool back = key == FL_Up || key == FL_Left;
      const bool forward = key == FL_Down || key == FL_Right;
      // Leaving the switch here hands the key to Fl_Round_Button; a button with no group or alone
      // in it has nowhere to move the choice.
      if (!(back || forward) || !group_ || group_->size() < 2) break;
      auto& g = *group_;
      const auto self = std::find(g.begin(), g.end(), this);
      if (self == g.end()) break;
      const int n = static_cast<int>(g.size());
      int i = static_cast<int>(self - g.begin());
      // At most n - 1 steps, so the search visits the other buttons once and stops before coming
      // back to this one. Disabled buttons are passed over.
      for (int step = 0; step < n - 1; ++step) {
        // Going back adds n - 1 instead of subtracting 1, which keeps the remainder from turning
        // negative: with 4 buttons, back from 0 gives (0 + 3) % 4 = 3, and forward from 3 gives 0.
        i = (i + (forward ? 1 : n - 1)) % n;
        if (g[i]->active_r()) {
          OptionButton* next = g[i];
          next->take_focus();
          next->Choose(Notification::Clicked);
          return 1;
        }
      }
      // No other button is active. The key is still consumed, so FLTK does not use the arrow to
      // move the focus out of the group.
      return 1;
    }
    case FL_FOCUS:
      NoteFocus(this);
      break;
    default:
      break;
  }
  return Fl_Round_Button::handle(event);
}

// ---- Labels, frames and lines ----------------------------------------------------------------

StaticLabel::StaticLabel(int x, int y, int w, int h, std::string_view label) : Fl_Box(x, y, w, h) {
  labeltype(kPlainLabel);
  set_flag(SHORTCUT_LABEL);
  align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP | FL_ALIGN_CLIP);
  SetLabel(label);
}

void StaticLabel::SetLabel(std::string_view cp1252) {
  text_ = std::string(cp1252);
  copy_label(ToDisplay(cp1252).c_str());
}

void StaticLabel::draw() {
  const Fl_Fontsize size = labelsize();
  const char* text = label();
  fl_font(labelfont(), size);
  // A box lower than two text lines counts as one-line: with a line height of 16, a box of 20
  // qualifies and one of 32 does not. A text with its own line break is left to wrap.
  const bool oneLine = text && !std::strchr(text, '\n') && h() < 2 * fl_height();
  Fl_Fontsize fitted = size;
  const Fl_Align wanted = align();
  // The size goes down one step at a time to a floor of two thirds, but not below 6: from 14 the
  // floor is 9, from 8 it is 6. A text still too wide at the floor is drawn at that size.
  if (oneLine) {
    // A one-line label a little too wide for its box is drawn smaller, and it always stays on
    // its one line instead of wrapping into a second line that its box cuts off.
    const Fl_Fontsize smallest = std::max(6, size * 2 / 3);
    while (fl_width(text) > w() && fitted > smallest) fl_font(labelfont(), --fitted);
    align((wanted & ~(FL_ALIGN_WRAP | FL_ALIGN_CLIP)) | FL_ALIGN_INSIDE);
  }
  labelsize(fitted);
  Fl_Box::draw();
  // The fitted size and alignment are for this one drawing. If they stayed, the next draw would
  // start from the reduced size and shrink the label further.
  labelsize(size);
  align(wanted);
}

GroupFrame::GroupFrame(int x, int y, int w, int h, std::string_view label) : Fl_Box(x, y, w, h) {
  labeltype(kPlainLabel);
  set_flag(SHORTCUT_LABEL);
  SetLabel(label);
}

void GroupFrame::SetLabel(std::string_view cp1252) {
  text_ = std::string(cp1252);
  copy_label(ToDisplay(cp1252).c_str());
}

void GroupFrame::draw() {
  fl_font(labelfont(), labelsize());
  const int textHeight = fl_height();
  // The top edge runs through the middle of the title: with y 100 and a text height of 16 it lies
  // at 108.
  const int top = y() + textHeight / 2;
  // The etched frame: a shadow line with a light line inside it.
  fl_color(fl_darker(FL_BACKGROUND_COLOR));
  fl_rect(x(), top, w() - 1, h() - (top - y()) - 1);
  fl_color(FL_WHITE);
  // Shifted one pixel right and down. With y 100, h 60 and text height 16 the shadow covers rows
  // 108 to 158 and the light line rows 109 to 159, the last row of the box.
  fl_rect(x() + 1, top + 1, w() - 1, h() - (top - y()) - 1);
  if (label() && *label()) {
    // A width of 0 asks for the natural width, without wrapping.
    int lw = 0, lh = 0;
    measure_label(lw, lh);
    const int textX = x() + textHeight / 2 + 2;
    // Caps the title 2 pixels short of the right edge: with w 100 and a text height of 16 it
    // starts 10 pixels in and gets at most 88.
    lw = std::min(lw + 4, w() - (textX - x()) - 2);
    fl_color(parent() ? parent()->color() : FL_BACKGROUND_COLOR);
    // Wipes the stretch of frame behind the title in the parent's colour, so the line appears
    // broken there. It must come after both rectangles and before the text.
    fl_rectf(textX - 2, y(), lw, textHeight);
    draw_label(textX, y(), lw, textHeight, FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  }
}

// At least 2 wide, because draw() paints two columns, a dark one and a light one beside it.
VerticalLine::VerticalLine(int x, int y, int w, int h) : Fl_Box(x, y, std::max(w, 2), h) {}

void VerticalLine::draw() {
  fl_color(fl_darker(FL_BACKGROUND_COLOR));
  fl_yxline(x(), y(), y() + h() - 1);
  fl_color(FL_WHITE);
  fl_yxline(x() + 1, y(), y() + h() - 1);
}

// ---- Edit boxes ------------------------------------------------------------------------------

EditBox::EditBox(int x, int y, int w, int h, ControlHook hook, bool digitsOnly, bool readOnly)
    : Fl_Input(x, y, w, h), FocusReporter(hook), digitsOnly_(digitsOnly) {
  // Typing runs no callback: the hook carries focus changes alone, and the dialog reads the
  // content through Text().
  when(FL_WHEN_NEVER);
  if (readOnly) {
    readonly(1);
    color(FL_BACKGROUND_COLOR);
    // No caret where nothing can be typed: FLTK draws one in read-only inputs too.
    cursor_color(FL_BACKGROUND_COLOR);
  }
}

std::string EditBox::Text() const { return FromDisplay(value()); }

void EditBox::SetText(std::string_view cp1252) { value(ToDisplay(cp1252).c_str()); }

bool EditBox::Accepts(std::string_view typed) const {
  if (typed.empty()) return true;
  if (!Cp1252CanHold(typed)) return false;
  if (digitsOnly_)
    return std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; });
  return true;
}

int EditBox::handle(int event) {
  switch (event) {
    case FL_KEYBOARD:
      // Keys such as Backspace, with codes below 32, and Ctrl, Alt or Meta combinations skip the
      // filter and go to Fl_Input. The cast matters: as signed char, the lead byte of a non-ASCII
      // character would be negative and slip past. A refused key returns 1, so it does not turn
      // into a shortcut elsewhere.
      if (!readonly() && !Fl::event_state(FL_CTRL | FL_ALT | FL_META) && Fl::event_length() > 0 &&
          static_cast<unsigned char>(Fl::event_text()[0]) >= 32 &&
          !Accepts(std::string_view(Fl::event_text(), Fl::event_length()))) {
        fl_beep(FL_BEEP_ERROR);
        return 1;
      }
      break;
    case FL_PASTE:
      // A paste is taken or refused as a whole: "12a" into a digits-only box leaves the text as it
      // was.
      if (!Accepts(std::string_view(Fl::event_text(), Fl::event_length()))) {
        fl_beep(FL_BEEP_ERROR);
        return 1;
      }
      break;
    case FL_FOCUS: {
      const int r = Fl_Input::handle(event);
      // The base class decides first, and the gain is reported only if it accepted the focus.
      if (r) Gained(this);
      return r;
    }
    case FL_UNFOCUS: {
      const int r = Fl_Input::handle(event);
      Lost();
      return r;
    }
    default:
      break;
  }
  return Fl_Input::handle(event);
}

MultiLineEdit::MultiLineEdit(int x, int y, int w, int h, ControlHook hook, bool readOnly)
    : Fl_Text_Editor(x, y, w, h),
      FocusReporter(hook),
      buffer_(new Fl_Text_Buffer()),
      readOnly_(readOnly) {
  buffer(buffer_);
  scrollbar_align(FL_ALIGN_RIGHT | FL_ALIGN_BOTTOM);
  if (readOnly) {
    color(FL_BACKGROUND_COLOR);
    show_cursor(0);  // no caret where nothing can be typed
  }
}

MultiLineEdit::~MultiLineEdit() {
  // Detached before it is deleted, because the base class destructor runs afterwards and would
  // otherwise still work on the freed buffer.
  buffer(nullptr);
  delete buffer_;
}

std::string MultiLineEdit::Text() const {
  char* text = buffer_->text();
  std::string out = FromDisplayLines(text ? text : "");
  // text() returned a malloc'ed copy that belongs to the caller; out already holds the converted
  // text.
  std::free(text);
  return out;
}

void MultiLineEdit::SetText(std::string_view cp1252) {
  buffer_->text(ToDisplay(cp1252).c_str());
  // Cursor and view go back to the start, so a new text is shown from its first line.
  insert_position(0);
  scroll(1, 0);
}

int MultiLineEdit::handle(int event) {
  switch (event) {
    case FL_KEYBOARD:
      // Tab moves on to the next control, as in any dialog.
      if (Fl::event_key() == FL_Tab && !Fl::event_state(FL_CTRL)) return 0;
      if (!Fl::event_state(FL_CTRL | FL_ALT | FL_META) && Fl::event_length() > 0 &&
          static_cast<unsigned char>(Fl::event_text()[0]) >= 32) {
        if (readOnly_) return 1;
        if (!Cp1252CanHold(std::string_view(Fl::event_text(), Fl::event_length()))) {
          fl_beep(FL_BEEP_ERROR);
          return 1;
        }
      }
      if (readOnly_ && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_BackSpace ||
                        Fl::event_key() == FL_Delete))
        return 1;
      break;
    case FL_FOCUS: {
      const int r = Fl_Text_Editor::handle(event);
      if (r) Gained(this);
      return r;
    }
    case FL_UNFOCUS: {
      const int r = Fl_Text_Editor::handle(event);
      Lost();
      return r;
    }
    default:
      break;
  }
  return Fl_Text_Editor::handle(event);
}

// ---- List boxes ------------------------------------------------------------------------------

ListBox::ListBox(int x, int y, int w, int h, ControlHook hook, bool multiple, bool sorted)
    : Fl_Browser(x, y, w, h), FocusReporter(hook), multiple_(multiple), sorted_(sorted) {
  type(multiple ? FL_MULTI_BROWSER : FL_HOLD_BROWSER);
  // Without format and column characters, "@" and tabs in an entry are shown as plain text instead
  // of steering the layout.
  format_char(0);
  column_char(0);
  has_scrollbar(VERTICAL);
  color(FL_WHITE);
  selection_color(kSelection);
  when(FL_WHEN_NEVER);
}

// items_ and the browser's lines run in parallel, entry i being line i + 1 since the browser
// counts from 1, so both are emptied together. The caret and the pressed line would otherwise name
// entries that are gone.
void ListBox::Clear() {
  Fl_Browser::clear();
  items_.clear();
  caret_ = -1;
  pressedLine_ = -1;
}

int ListBox::Add(std::string_view cp1252) {
  const int index = sorted_ ? SortedInsertIndex(items_, cp1252) : Count();
  items_.insert(items_.begin() + index, std::string(cp1252));
  // An empty entry is shown as a blank: without a format character Fl_Browser looks at the byte
  // after an empty line's end when it measures or draws the line.
  const std::string shown = cp1252.empty() ? std::string(" ") : ToDisplay(cp1252);
  if (index >= Fl_Browser::size())
    Fl_Browser::add(shown.c_str());
  else
    Fl_Browser::insert(index + 1, shown.c_str());
  // An entry inserted at or before the caret pushes it down: caret 2 with an insert at 1 becomes
  // 3, with an insert at 3 it stays 2. In single selection the browser keeps track of its selected
  // line itself.
  if (multiple_ && caret_ >= index) ++caret_;
  return index;
}

std::string ListBox::Item(int index) const {
  if (index < 0 || index >= Count()) return {};
  return items_[index];
}

int ListBox::Selected() const {
  if (multiple_) return caret_;
  const int line = Fl_Browser::value();
  return line > 0 ? line - 1 : -1;
}

void ListBox::Select(int index) {
  if (multiple_) {
    // In a multiple list this drops the whole selection and leaves one entry selected as the
    // caret. An index out of range just drops the selection; the caret stays.
    deselect();
    if (index >= 0 && index < Count()) {
      Fl_Browser::select(index + 1, 1);
      caret_ = index;
    }
    return;
  }
  if (index < 0 || index >= Count()) {
    deselect();
    return;
  }
  Fl_Browser::select(index + 1, 1);
  make_visible(index + 1);
}

bool ListBox::IsSelected(int index) const {
  if (index < 0 || index >= Count()) return false;
  return Fl_Browser::selected(index + 1) != 0;
}

void ListBox::SetSelected(int index, bool selected) {
  if (index < 0 || index >= Count()) return;
  if (!multiple_) {
    if (selected)
      Select(index);
    else if (Selected() == index)
      deselect();
    return;
  }
  // Fl_Browser moves its focus box with every select(); the caret stays where the user left it.
  void* focusBox = Fl_Browser_::selection();
  Fl_Browser::select(index + 1, selected ? 1 : 0);
  // Passing the old entry its own present state moves the focus box back without changing what is
  // selected.
  if (focusBox) Fl_Browser_::select(focusBox, item_selected(focusBox));
  redraw();
}

// Probes the list area row by row and keeps the first and last row that belong to the entry. Rows
// 20 to 33 in a control at y 10 give (20 + 33) / 2 - 10 = 16. For a partly scrolled entry this is
// the middle of the visible part.
int ListBox::EntryY(int index) {
  int X, Y, W, H;
  bbox(X, Y, W, H);
  int top = -1, bottom = -1;
  for (int y = Y; y < Y + H; ++y) {
    void* item = find_item(y);
    if (item && lineno(item) == index + 1) {
      if (top < 0) top = y;
      bottom = y;
    }
  }
  return top < 0 ? -1 : (top + bottom) / 2 - this->y();
}

int ListBox::PageLines() const {
  int X, Y, W, H;
  bbox(X, Y, W, H);
  fl_font(textfont(), textsize());
  // One line less than fits, so a page step keeps one line of context: height 100 and font height
  // 14 give 100 / 16 - 1 = 5. The two max calls prevent a division by zero and a step of 0.
  return std::max(1, H / std::max(1, fl_height() + 2) - 1);
}

// Moves the single selection (or the caret of a multiple-selection list) to an entry, as the
// keyboard does, and says so.
void ListBox::MoveTo(int index, bool toggle) {
  if (Count() == 0) return;
  // Callers may pass an index past either end: Up on entry 0 asks for -1 and stays at 0.
  index = std::clamp(index, 0, Count() - 1);
  if (multiple_) {
    // Without toggle the entry gets its own state back, so the arrow keys move the focus box and
    // caret and leave the selection alone.
    const bool on = toggle ? !IsSelected(index) : IsSelected(index);
    Fl_Browser::select(index + 1, on ? 1 : 0);
    caret_ = index;
    make_visible(index + 1);
    redraw();
    if (toggle) hook_.Notify(Notification::SelectionChanged);
    return;
  }
  // Up on the first entry or Down on the last changes nothing and so sends nothing.
  if (Selected() == index) return;
  Select(index);
  hook_.Notify(Notification::SelectionChanged);
}

int ListBox::HandlePush() {
  int X, Y, W, H;
  bbox(X, Y, W, H);
  if (!Fl::event_inside(X, Y, W, H)) return Fl_Browser::handle(FL_PUSH);  // a scroll bar
  if (Fl::visible_focus()) take_focus();
  void* item = find_item(Fl::event_y());
  const int index = item ? lineno(item) - 1 : -1;
  // A repeat click counts as a double click only on the entry of the press before it, so two quick
  // clicks on different entries are two selections.
  const bool again = Fl::event_clicks() != 0 && index == pressedLine_;
  pressedLine_ = index;
  if (index < 0) return 1;
  if (multiple_) {
    // Both presses of a double click toggle, so the entry ends as it began; the second press sends
    // SelectionChanged and then DoubleClick.
    Fl_Browser::select(index + 1, IsSelected(index) ? 0 : 1);
    caret_ = index;
    redraw();
    hook_.Notify(Notification::SelectionChanged);
    if (again) hook_.Notify(Notification::DoubleClick);
    return 1;
  }
  if (again) {
    hook_.Notify(Notification::DoubleClick);
    return 1;
  }
  // Unlike MoveTo, a click notifies even when the entry was already selected.
  Select(index);
  hook_.Notify(Notification::SelectionChanged);
  return 1;
}

int ListBox::HandleDrag() {
  // Dragging moves the choice only in a single-selection list, and only if the last press landed
  // on an entry.
  if (multiple_ || pressedLine_ < 0) return 1;
  int X, Y, W, H;
  bbox(X, Y, W, H);
  // A pointer above or below the list is held to its first or last visible row.
  const int y = std::clamp(Fl::event_y(), Y, Y + H - 1);
  void* item = find_item(y);
  if (!item) return 1;
  const int index = lineno(item) - 1;
  if (index != Selected()) {
    pressedLine_ = index;
    Select(index);
    hook_.Notify(Notification::SelectionChanged);
  }
  return 1;
}

int ListBox::HandleKey() {
  // Left unhandled, so that Alt with a letter can still reach the mnemonics of other controls.
  if (Fl::event_state(FL_ALT | FL_CTRL | FL_META)) return 0;
  // -1 when nothing is current; Up and Down then both go to entry 0, Down because -1 + 1 is 0.
  const int current = multiple_ ? caret_ : Selected();
  switch (Fl::event_key()) {
    case FL_Up:
      MoveTo(current < 0 ? 0 : current - 1, false);
      return 1;
    case FL_Down:
      MoveTo(current + 1, false);
      return 1;
    case FL_Page_Up:
      MoveTo(current - PageLines(), false);
      return 1;
    case FL_Page_Down:
      MoveTo(current + PageLines(), false);
      return 1;
    case FL_Home:
      MoveTo(0, false);
      return 1;
    case FL_End:
      MoveTo(Count() - 1, false);
      return 1;
    case ' ':
      if (multiple_) {
        MoveTo(current < 0 ? 0 : current, true);
        return 1;
      }
      break;
    default:
      break;
  }
  // Letters typed in quick succession move to the entry they begin (a blank may be one of them
  // where Space does not toggle).
  const std::string typed = Fl::event_length() > 0 ? FromDisplay(Fl::event_text()) : std::string();
  if (typed.size() == 1 &&
      (static_cast<unsigned char>(typed[0]) > 32 || (typed[0] == ' ' && !multiple_))) {
    const int found = typeAhead_.Next(items_, current, typed[0], TypeAhead::Clock::now());
    if (found >= 0) MoveTo(found, false);
    // Consumed even when no entry matches, so that the letter is not offered to the other controls
    // as a shortcut.
    return 1;
  }
  return 0;
}

int ListBox::handle(int event) {
  switch (event) {
    case FL_PUSH:
      return HandlePush();
    case FL_DRAG:
      return HandleDrag();
    case FL_RELEASE:
      // Push and drag inside the list were handled here without the base class, so the release is
      // kept from it too.
      return 1;
    case FL_KEYBOARD:
      return HandleKey();
    case FL_FOCUS: {
      Fl_Browser::handle(event);
      Gained(this);
      return 1;
    }
    case FL_UNFOCUS: {
      Fl_Browser::handle(event);
      Lost();
      return 1;
    }
    default:
      return Fl_Browser::handle(event);
  }
}

// ---- Combo boxes -----------------------------------------------------------------------------

ComboBox::ComboBox(int x, int y, int w, int h, ControlHook hook, bool sorted)
    : Fl_Choice(x, y, w, h), hook_(hook), sorted_(sorted) {
  callback(Picked);
  when(FL_WHEN_RELEASE | FL_WHEN_NOT_CHANGED);
  down_box(FL_BORDER_BOX);
  // Installs a menu holding just the terminator, so the control has a valid one before the first
  // Add.
  Rebuild(-1);
}

void ComboBox::Picked(Fl_Widget* w, void*) {
  static_cast<ComboBox*>(w)->hook_.Notify(Notification::SelectionChanged);
}

int ComboBox::handle(int event) {
  if (event == FL_FOCUS) NoteFocus(this);
  return Fl_Choice::handle(event);
}

void ComboBox::Rebuild(int selected) {
  labels_.clear();
  // All labels are stored before the next loop takes their c_str(): a growing vector moves its
  // strings, which can leave earlier pointers dangling. Ampersands are escaped because menus read
  // "&" as a shortcut mark.
  for (const std::string& item : items_) labels_.push_back(EscapeAmpersands(ToDisplay(item)));
  // The extra zeroed item marks the end of the menu for FLTK.
  menu_.assign(labels_.size() + 1, Fl_Menu_Item{});
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    menu_[i].label(labels_[i].c_str());
    menu_[i].labeltype(kPlainLabel);
  }
  // Assigning menu_ may have moved its storage, so FLTK is given the address again before a
  // selection is made.
  menu(menu_.data());
  Select(selected);
}

void ComboBox::Clear() {
  items_.clear();
  Rebuild(-1);
}

int ComboBox::Add(std::string_view cp1252) {
  const int keep = Selected();
  const int index = sorted_ ? SortedInsertIndex(items_, cp1252) : Count();
  items_.insert(items_.begin() + index, std::string(cp1252));
  // The selection follows its entry: 2 with an insert at 1 becomes 3. With nothing selected, -1 is
  // below any index and stays -1.
  Rebuild(keep >= index ? keep + 1 : keep);
  return index;
}

std::string ComboBox::Item(int index) const {
  if (index < 0 || index >= Count()) return {};
  return items_[index];
}

int ComboBox::Selected() const {
  const Fl_Menu_Item* item = mvalue();
  if (!item || Count() == 0) return -1;
  // FLTK hands back a pointer into menu_, so its distance from the start is the index; the range
  // check below excludes the terminator.
  const int index = static_cast<int>(item - menu_.data());
  return index >= 0 && index < Count() ? index : -1;
}

// An index out of range clears the choice. Setting value() does not run Picked, so the program's
// own changes send no notification.
void ComboBox::Select(int index) {
  if (index < 0 || index >= Count())
    value(static_cast<const Fl_Menu_Item*>(nullptr));
  else
    value(index);
  redraw();
}

// ---- Progress bars ---------------------------------------------------------------------------

ProgressBar::ProgressBar(int x, int y, int w, int h) : Fl_Progress(x, y, w, h) {
  box(FL_THIN_DOWN_BOX);
  color(FL_WHITE);
  selection_color(fl_rgb_color(6, 176, 37));
  SetRange(0, 100);
}

void ProgressBar::SetRange(int low, int high) {
  low_ = low;
  high_ = high;
  minimum(static_cast<float>(low));
  maximum(static_cast<float>(high));
  // position_ keeps the number as given, not the clamped one: 150 in a range of 0 to 100 shows a
  // full bar, and after SetRange(0, 200) the bar stands at 150.
  SetPosition(position_);
}

void ProgressBar::SetPosition(int position) {
  position_ = position;
  // An empty range shows an empty bar.
  if (high_ <= low_)
    value(static_cast<float>(low_));
  else
    value(static_cast<float>(std::clamp(position, low_, high_)));
}

}  // namespace kav::ui::fltk
