// A dialog template made into an FLTK window.
#include "ui/fltk/fltk_dialog.h"

#include <FL/Fl.H>

#include <algorithm>
#include <cctype>

#include "ui/fltk/display_text.h"
#include "ui/fltk/fltk_ui.h"
#include "ui/fltk/list_view.h"
#include "ui/fltk/x11_desktop.h"

namespace kav::ui::fltk {

namespace {

// Matches parts of the name in any letter case, so "Courier New" and "Consolas" both count. An
// empty face does not match.
bool IsMonospacedFace(const std::string& face) {
  std::string lower;
  for (char c : face)
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return lower.find("courier") != std::string::npos || lower.find("mono") != std::string::npos ||
         lower.find("consol") != std::string::npos || lower.find("fixed") != std::string::npos;
}

}  // namespace

// The template and the handler are held as members, but the metrics and the user interface are
// references and must outlive the dialog. Building here shows nothing and tells the handler
// nothing; that waits for Start.
FltkDialog::FltkDialog(FltkUi& ui, const DialogTemplate& dialog, const Handler& handler,
                       const DialogMetrics& metrics)
    : ui_(ui), template_(dialog), handler_(handler), metrics_(metrics) {
  Build();
}

FltkDialog::~FltkDialog() {
  if (window_) window_->hide();
}

void FltkDialog::Build() {
  const int width = metrics_.X(template_.rect.w);
  const int height = metrics_.Y(template_.rect.h);
  window_ = std::make_unique<KavWindow>(width, height);
  // Widgets made between begin() and end() become children of the window, which deletes them with
  // itself. The pointers in controls_ therefore own nothing.
  window_->begin();
  for (const ControlSpec& entry : template_.controls) {
    Fl_Widget* widget = MakeControl(entry, metrics_.X(entry.rect.x), metrics_.Y(entry.rect.y),
                                    metrics_.X(entry.rect.w), metrics_.Y(entry.rect.h));
    ApplyFont(widget, entry);
    // The stored entry points into template_.controls, so that vector must not change after this.
    // An id should belong to one control: a later entry with the same id replaces the earlier one
    // in the map.
    controls_[entry.id] = {&entry, widget};
  }
  window_->end();

  // Option buttons form groups: a group starts at an option button that starts one and takes in
  // every option button up to the next control that starts a group.
  std::shared_ptr<std::vector<OptionButton*>> group;
  for (const ControlSpec& entry : template_.controls) {
    // Lets go of the vector here, so the next option button begins a new one. With option A
    // (starts a group), option B, a check box that starts a group and option C, the groups are {A,
    // B} and {C}. A control in between that starts no group does not split one.
    if (entry.startsGroup) group.reset();
    if (entry.kind != ControlKind::OptionButton) continue;
    if (!group) group = std::make_shared<std::vector<OptionButton*>>();
    // The cast is unchecked: it relies on MakeControl having made an OptionButton for this kind
    // and on the id leading back to this same entry.
    auto* button = static_cast<OptionButton*>(controls_[entry.id].widget);
    group->push_back(button);
    button->SetGroup(group);
  }

  if (template_.resizable) {
    // With the window as its own resizable, FLTK scales the controls in proportion as the user
    // drags it, down to half the designed size.
    window_->resizable(window_.get());
    window_->size_range(width / 2, height / 2);
  } else {
    // Equal minimum and maximum sizes keep the window from being resized.
    window_->size_range(width, height, width, height);
  }
  window_->callback(CloseBox, this);
  if (const Fl_RGB_Image* icon = ui_.Art().Icon(template_.icon)) window_->icon(icon);
  SetCaption(template_.caption);
}

// Takes pixels, already converted by Build. The hook ties a control to this dialog and its id,
// which is how its events find their way to Notify; kinds made without a hook, such as labels and
// lines, are given no such way back.
Fl_Widget* FltkDialog::MakeControl(const ControlSpec& entry, int x, int y, int w, int h) {
  const ControlHook hook{this, entry.id};
  switch (entry.kind) {
    case ControlKind::GroupBox:
      return new GroupFrame(x, y, w, h, entry.text);
    case ControlKind::OptionButton:
      return new OptionButton(x, y, w, h, hook, entry.text);
    case ControlKind::CheckBox:
      return new CheckBox(x, y, w, h, hook, entry.text);
    case ControlKind::Label:
      return new StaticLabel(x, y, w, h, entry.text);
    case ControlKind::VerticalLine:
      return new VerticalLine(x, y, w, h);
    case ControlKind::Button:
      return new PushButton(x, y, w, h, hook, entry.text);
    case ControlKind::Edit:
      if (entry.multiLine) {
        auto* edit = new MultiLineEdit(x, y, w, h, hook, entry.readOnly);
        edit->SetText(entry.text);
        return edit;
      } else {
        auto* edit = new EditBox(x, y, w, h, hook, entry.digitsOnly, entry.readOnly);
        edit->SetText(entry.text);
        return edit;
      }
    case ControlKind::ListBox: {
      auto* list = new ListBox(x, y, w, h, hook, entry.multipleSelection, entry.sorted);
      if (entry.horizontalScroll) list->has_scrollbar(Fl_Browser_::BOTH);
      return list;
    }
    // With a font 15 pixels high, a template height of 60 units is 113 pixels, while the closed
    // box gets Y(12) + 2 = 25. A smaller template height is kept.
    case ControlKind::ComboBox:
      // The rectangle's height takes in the dropped-down list; the closed box is one line.
      return new ComboBox(x, y, w, std::min(h, metrics_.Y(12) + 2), hook, entry.sorted);
    case ControlKind::ListView:
      return new ListView(x, y, w, h, hook, metrics_, entry.headersClickable, entry.noScrollBars);
    case ControlKind::ProgressBar:
      return new ProgressBar(x, y, w, h);
  }
  // Reached by a kind the switch does not name. It becomes a plain label, so Build can go on
  // without checking for null.
  return new StaticLabel(x, y, w, h, entry.text);
}

void FltkDialog::ApplyFont(Fl_Widget* widget, const ControlSpec& entry) {
  Fl_Font font = FL_HELVETICA;
  int size = metrics_.fontSize;
  if (!entry.font.face.empty() || entry.font.points > 0) {
    if (IsMonospacedFace(entry.font.face)) font = FL_COURIER;
    // A size of 9 points gives 9 * 96 / 72 = 12 pixels at scale 1 and 18 at scale 1.5. An entry
    // that names a face but no size keeps the dialog's size.
    if (entry.font.points > 0) size = metrics_.FontPixels(entry.font.points);
  }
  widget->labelfont(font);
  widget->labelsize(size);
  // In FLTK the label font does not affect the text inside a control, so each family of widgets
  // has its text font set separately.
  if (auto* input = dynamic_cast<Fl_Input_*>(widget)) {
    input->textfont(font);
    input->textsize(size);
  } else if (auto* browser = dynamic_cast<Fl_Browser*>(widget)) {
    browser->textfont(font);
    browser->textsize(size);
  } else if (auto* text = dynamic_cast<Fl_Text_Display*>(widget)) {
    text->textfont(font);
    text->textsize(size);
  } else if (auto* menu = dynamic_cast<Fl_Menu_*>(widget)) {
    menu->textfont(font);
    menu->textsize(size);
  } else if (auto* view = dynamic_cast<ListView*>(widget)) {
    view->SetFont(font, size);
  }
}

// The flag has to be set before Init is sent, because Notify drops whatever comes earlier. Changes
// made while the controls are being built therefore never reach the handler.
void FltkDialog::Start() {
  started_ = true;
  Notify(0, Notification::Init, -1);
}

// The one path from controls to the handler, closed before Start and after End. The handler may
// call End itself: the dialog object lives on in RunModal until the loop has finished, so
// HandlerDone can still follow.
void FltkDialog::Notify(ControlId id, Notification code, int item) {
  if (!started_ || ended_) return;
  handler_(*this, Event{id, code, item});
  ui_.HandlerDone();
}

void FltkDialog::CloseBox(Fl_Widget*, void* self) {
  auto* dialog = static_cast<FltkDialog*>(self);
  // Escape reaches a window as a close request; the tools' dialogs give it no meaning.
  if (Fl::event() != FL_CLOSE) return;
  // Without a system menu the close request is ignored. Otherwise it ends the dialog with the
  // template's own result, and the handler is not asked.
  if (!dialog->template_.systemMenu || dialog->ended_) return;
  dialog->End(dialog->template_.closeResult);
}

Ui& FltkDialog::GetUi() { return ui_; }

WindowHandle FltkDialog::Handle() const { return window_ ? HandleOf(*window_) : 0; }

// The first result stands and later calls change nothing. The flag is set before the window is
// hidden, so a notification raised by hiding is already dropped; RunModal's loop also watches this
// flag and then reads the result.
void FltkDialog::End(int result) {
  if (ended_) return;
  ended_ = true;
  result_ = result;
  // The window goes at once; its run returns when the handler that ended it has returned.
  window_->hide();
}

void FltkDialog::SetCaption(std::string_view caption) {
  // The original bytes are kept so that Caption returns exactly what was set, with no loss from
  // converting back out of UTF-8.
  caption_ = std::string(caption);
  shownCaption_ = ToDisplay(caption);
  window_->copy_label(shownCaption_.c_str());
}

std::string FltkDialog::Caption() const { return caption_; }

Fl_Widget* FltkDialog::Widget(ControlId id) const {
  const Control* c = Find(id);
  return c ? c->widget : nullptr;
}

// Null for an unknown id, which callers must check. Build alone fills the map, so the pointer
// stays good for the dialog's lifetime.
const FltkDialog::Control* FltkDialog::Find(ControlId id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : &it->second;
}

// Asks the live control where it has a text of its own; a combo box answers with its selected
// item. Other kinds, such as a list box, give the text from the template, and an unknown id gives
// an empty string.
std::string FltkDialog::Text(ControlId id) const {
  const Control* c = Find(id);
  if (!c) return {};
  if (auto* edit = dynamic_cast<EditBox*>(c->widget)) return edit->Text();
  if (auto* edit = dynamic_cast<MultiLineEdit*>(c->widget)) return edit->Text();
  if (auto* combo = dynamic_cast<ComboBox*>(c->widget)) return combo->Item(combo->Selected());
  if (auto* labelled = dynamic_cast<LabelledControl*>(c->widget)) return labelled->LabelText();
  return c->entry->text;
}

// Kinds without a branch here, among them combo boxes and lists, keep their contents and are
// merely redrawn.
void FltkDialog::SetText(ControlId id, std::string_view text) {
  const Control* c = Find(id);
  if (!c) return;
  Fl_Widget* w = c->widget;
  if (auto* edit = dynamic_cast<EditBox*>(w))
    edit->SetText(text);
  else if (auto* lines = dynamic_cast<MultiLineEdit*>(w))
    lines->SetText(text);
  else if (auto* button = dynamic_cast<PushButton*>(w))
    button->SetLabel(text);
  else if (auto* check = dynamic_cast<CheckBox*>(w))
    check->SetLabel(text);
  else if (auto* option = dynamic_cast<OptionButton*>(w))
    option->SetLabel(text);
  else if (auto* frame = dynamic_cast<GroupFrame*>(w))
    frame->SetLabel(text);
  else if (auto* label = dynamic_cast<StaticLabel*>(w))
    label->SetLabel(text);
  w->redraw();
  // A control that paints no background would leave its old text showing under the new, so the
  // parent is redrawn as well.
  if (w->parent()) w->parent()->redraw();
}

// Asks through FLTK's button base class, so it needs no case for each kind. An unknown id or a
// control that is no button counts as unchecked.
bool FltkDialog::Checked(ControlId id) const {
  const Control* c = Find(id);
  auto* button = c ? dynamic_cast<Fl_Button*>(c->widget) : nullptr;
  return button && button->value() != 0;
}

// An option button goes through its own SetChecked, as it belongs to a group. A check box is set
// directly, and FLTK's value() runs no callback, so the handler hears nothing of it.
void FltkDialog::SetChecked(ControlId id, bool checked) {
  if (auto* option = As<OptionButton>(id))
    option->SetChecked(checked);
  else if (auto* check = As<CheckBox>(id))
    check->value(checked ? 1 : 0);
}

void FltkDialog::Enable(ControlId id, bool enabled) {
  const Control* c = Find(id);
  if (!c) return;
  if (enabled)
    c->widget->activate();
  else
    c->widget->deactivate();
}

void FltkDialog::Focus(ControlId id) {
  // When Init calls this, the choice holds: RunModal gives the focus to the first control only if
  // it is not yet inside the window. FLTK refuses the focus to a disabled control.
  if (const Control* c = Find(id)) c->widget->take_focus();
}

void FltkDialog::ClearItems(ControlId id) {
  // As gives null both for an unknown id and for a control of another type, so a call that does
  // not fit the control does nothing. The item methods below rely on this too.
  if (auto* list = As<ListBox>(id))
    list->Clear();
  else if (auto* combo = As<ComboBox>(id))
    combo->Clear();
  else if (auto* view = As<ListView>(id))
    view->Clear();
}

// Callers should use the returned index rather than count for themselves, since lists and combo
// boxes can be created as sorted. In a list view the text becomes a row of one cell; -1 means the
// control takes no items.
int FltkDialog::AddItem(ControlId id, std::string_view text) {
  if (auto* list = As<ListBox>(id)) return list->Add(text);
  if (auto* combo = As<ComboBox>(id)) return combo->Add(text);
  if (auto* view = As<ListView>(id)) return view->AddRow({std::string(text)});
  return -1;
}

int FltkDialog::ItemCount(ControlId id) const {
  if (auto* list = As<ListBox>(id)) return list->Count();
  if (auto* combo = As<ComboBox>(id)) return combo->Count();
  if (auto* view = As<ListView>(id)) return view->RowCount();
  return 0;
}

std::string FltkDialog::ItemText(ControlId id, int index) const {
  if (auto* list = As<ListBox>(id)) return list->Item(index);
  if (auto* combo = As<ComboBox>(id)) return combo->Item(index);
  // The first column stands for the whole row here.
  if (auto* view = As<ListView>(id)) return view->Cell(index, 0);
  return {};
}

int FltkDialog::Selected(ControlId id) const {
  if (auto* list = As<ListBox>(id)) return list->Selected();
  if (auto* combo = As<ComboBox>(id)) return combo->Selected();
  if (auto* view = As<ListView>(id)) return view->Selected();
  return -1;
}

void FltkDialog::Select(ControlId id, int index) {
  if (auto* list = As<ListBox>(id))
    list->Select(index);
  else if (auto* combo = As<ComboBox>(id))
    combo->Select(index);
  else if (auto* view = As<ListView>(id))
    view->Select(index);
}

bool FltkDialog::IsSelected(ControlId id, int index) const {
  if (auto* list = As<ListBox>(id)) return list->IsSelected(index);
  // The check on index keeps a question about -1 from matching a control that reports -1 for no
  // selection.
  if (auto* combo = As<ComboBox>(id)) return index >= 0 && combo->Selected() == index;
  if (auto* view = As<ListView>(id)) return index >= 0 && view->Selected() == index;
  return false;
}

void FltkDialog::SetSelected(ControlId id, int index, bool selected) {
  if (auto* list = As<ListBox>(id)) {
    list->SetSelected(index, selected);
  } else if (auto* view = As<ListView>(id)) {
    if (selected)
      view->Select(index);
    else if (view->Selected() == index)
      view->Select(-1);
  } else if (auto* combo = As<ComboBox>(id)) {
    if (selected)
      combo->Select(index);
    else if (combo->Selected() == index)
      combo->Select(-1);
  }
}

// A list box can have its caret on an item other than the selected one; for other controls the
// selection serves as the caret.
int FltkDialog::Caret(ControlId id) const {
  if (auto* list = As<ListBox>(id)) return list->Caret();
  return Selected(id);
}

void FltkDialog::SetColumns(ControlId id, const std::vector<Column>& columns) {
  if (auto* view = As<ListView>(id)) view->SetColumns(columns);
}

int FltkDialog::ColumnCount(ControlId id) const {
  if (auto* view = As<ListView>(id)) return view->ColumnCount();
  return 0;
}

// Unlike AddItem, this fills several columns and returns no index.
void FltkDialog::AddRow(ControlId id, const std::vector<std::string>& cells) {
  if (auto* view = As<ListView>(id)) view->AddRow(cells);
}

std::string FltkDialog::CellText(ControlId id, int row, int column) const {
  if (auto* view = As<ListView>(id)) return view->Cell(row, column);
  return {};
}

// Like SetPosition, this has no effect on anything but a progress bar.
void FltkDialog::SetRange(ControlId id, int low, int high) {
  if (auto* bar = As<ProgressBar>(id)) bar->SetRange(low, high);
}

void FltkDialog::SetPosition(ControlId id, int position) {
  if (auto* bar = As<ProgressBar>(id)) bar->SetPosition(position);
}

}  // namespace kav::ui::fltk
