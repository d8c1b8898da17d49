// Message boxes and the input prompt, each run modally above the tool's windows.
#include "ui/fltk/message_box.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "ui/fltk/artwork.h"
#include "ui/fltk/controls.h"
#include "ui/fltk/display_text.h"
#include "ui/fltk/fltk_ui.h"
#include "ui/fltk/kav_window.h"
#include "ui/fltk/x11_desktop.h"

// X11's None macro (from FLTK's drawing header) would hide MessageIcon::None.
#ifdef None
#undef None
#endif

namespace kav::ui::fltk {

namespace {

// The window of a message box or prompt: Enter presses the default button when the focus is
// not on a button, Escape and the close box do what the box allows.
class BoxWindow : public KavWindow {
 public:
  // Replaces FLTK's default window callback, which would hide the window without an answer.
  BoxWindow(int w, int h) : KavWindow(w, h) { callback(Closed, this); }
  void OnKey(std::function<void(int)> onKey) { onKey_ = std::move(onKey); }
  void OnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }
  int handle(int event) override {
    // Both events are needed: a key the focused control leaves unused climbs to the window as a
    // keystroke, while without any focus it arrives only as a shortcut.
    if ((event == FL_KEYBOARD || event == FL_SHORTCUT) && !Disabled()) {
      const int key = Fl::event_key();
      if (key == FL_Enter || key == FL_KP_Enter || key == FL_Escape) {
        if (onKey_) onKey_(key);
        // Used up even when no key function is set, so FLTK does not go on to its own handling of
        // Escape.
        return 1;
      }
    }
    return KavWindow::handle(event);
  }

 private:
  static void Closed(Fl_Widget*, void* self) {
    auto* window = static_cast<BoxWindow*>(self);
    // FLTK can run a window's callback for Escape too; only a close request passes here. The
    // window stays open unless onClose_ hides it.
    if (Fl::event() == FL_CLOSE && window->onClose_) window->onClose_();
  }
  std::function<void(int)> onKey_;
  std::function<void()> onClose_;
};

// The symbol of a message box: its shape with the glyph on it.
class MessageSymbol : public Fl_Box {
 public:
  // The shape is borrowed, not owned, and may be null; then draw shows no glyph either.
  MessageSymbol(int x, int y, int size, const Fl_RGB_Image* shape, MessageIcon icon)
      : Fl_Box(x, y, size, size), shape_(shape), icon_(icon) {}
  void draw() override {
    if (!shape_) return;
    const_cast<Fl_RGB_Image*>(shape_)->draw(x(), y());
    // At a height of 32 the warning glyph gets size 20 and the others 24. The warning glyph also
    // sits 3 pixels lower.
    fl_font(FL_HELVETICA_BOLD, h() * (icon_ == MessageIcon::Warning ? 5 : 6) / 8);
    fl_color(icon_ == MessageIcon::Warning ? FL_BLACK : FL_WHITE);
    const int dy = icon_ == MessageIcon::Warning ? h() / 10 : 0;
    fl_draw(MessageGlyph(icon_), x(), y() + dy, w(), h(), FL_ALIGN_CENTER, nullptr, 0);
  }

 private:
  const Fl_RGB_Image* shape_;
  MessageIcon icon_;
};

// Collects the presses of a box's buttons.
class ButtonSink : public ControlSink {
 public:
  explicit ButtonSink(std::function<void(ControlId)> pressed) : pressed_(std::move(pressed)) {}
  void Notify(ControlId id, Notification code, int) override {
    // Mouse and keyboard presses count alike; other notifications are ignored.
    if (code == Notification::Clicked || code == Notification::Accelerator) pressed_(id);
  }

 private:
  std::function<void(ControlId)> pressed_;
};

// One button of a box. Its index in the list serves as its control id, and the "&" in a label
// marks the accelerator letter.
struct ButtonSpec {
  const char* label;
  Answer answer;
};

// The order is the order on screen from left to right, and the one that the box's default button
// number counts in. The list is never empty.
std::vector<ButtonSpec> ButtonsOf(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::OkCancel:
      return {{"OK", Answer::Ok}, {"Cancel", Answer::Cancel}};
    case MessageButtons::YesNo:
      return {{"&Yes", Answer::Yes}, {"&No", Answer::No}};
    case MessageButtons::Ok:
      break;
  }
  return {{"OK", Answer::Ok}};
}

// What Escape and the close box give; none for a Yes/No question, which must be answered.
std::optional<Answer> CancelAnswer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
      return Answer::Ok;
    case MessageButtons::OkCancel:
      return Answer::Cancel;
    case MessageButtons::YesNo:
      break;
  }
  // Without a value Escape does nothing and the window is shown without a close box.
  return std::nullopt;
}

// Picks the window to centre over: the given owner if it is one of this program's windows, else
// the top-most running modal window. Without a usable one the box is centred on the screen.
void CentreOver(FltkUi& ui, Fl_Window& window, WindowHandle owner) {
  int ox = 0, oy = 0;
  Fl_Window* own = owner ? fl_find(static_cast<Window>(owner)) : nullptr;
  if (!own) {
    if (KavWindow* top = ui.TopModalWindow()) own = top;
  }
  if (own && own->shown() && ClientOrigin(HandleOf(*own), ox, oy)) {
    int sx, sy, sw, sh;
    Fl::screen_work_area(sx, sy, sw, sh, 0);
    const int px = ox + (own->w() - window.w()) / 2;
    const int py = oy + (own->h() - window.h()) / 2;
    // Keeps the window inside the work area: in one from 0 to 1000, a window 300 wide wanted at
    // 800 goes to 700. The inner max keeps the clamp's bounds in order when the window is larger
    // than the area; it then starts at the area's left or top edge.
    window.position(std::clamp(px, sx, std::max(sx, sx + sw - window.w())),
                    std::clamp(py, sy, std::max(sy, sy + sh - window.h())));
    return;
  }
  ui.PlaceWindow(window, 0, true, 0, 0);
}

}  // namespace

// Measures the text, derives the window size from it, builds the controls and blocks in
// RunModalWindow until finish has run or the window is closed. The functions given to the window
// capture locals by reference, which works because the modal run ends before this function
// returns.
Answer RunMessageBox(FltkUi& ui, const MessageBoxSpec& box, WindowHandle owner) {
  const DialogMetrics& m = ui.Metrics();
  const std::string text = ToDisplay(box.text);
  const std::vector<ButtonSpec> buttons = ButtonsOf(box.buttons);
  const std::optional<Answer> cancel = CancelAnswer(box.buttons);

  const int margin = m.X(10);
  const int iconSize = static_cast<int>(32 * m.scale);
  const bool hasIcon = box.icon != MessageIcon::None;
  int sx, sy, sw, sh;
  Fl::screen_work_area(sx, sy, sw, sh, 0);
  const int maxText = std::min(sw * 3 / 5, m.X(280));
  // fl_measure uses the current font, so this must match the font and size given to the message
  // label below.
  fl_font(FL_HELVETICA, m.fontSize);
  int textW = 0, textH = 0;
  // A width of 0 on input means no wrapping, so this gives the text's natural width. If that is
  // over the limit, the second call passes the limit as the wrapping width and returns the size of
  // the wrapped text.
  fl_measure(text.c_str(), textW, textH, 0);
  if (textW > maxText) {
    textW = maxText;
    textH = 0;
    fl_measure(text.c_str(), textW, textH, 0);
  }
  const int buttonW = m.X(50), buttonH = m.Y(14), gap = m.X(4);
  const int buttonsW =
      static_cast<int>(buttons.size()) * buttonW + static_cast<int>(buttons.size() - 1) * gap;
  const int textX = margin + (hasIcon ? iconSize + margin : 0);
  const int boxW = textW + 2 * kLabelInset;  // the text is drawn that far inside its box
  // Icon and text are each centred in this height: with an icon of 32 and a text of 16, the text
  // starts 8 pixels below the margin.
  const int contentH = std::max(textH, hasIcon ? iconSize : 0);
  const int topH = contentH + 2 * margin;
  const int stripH = buttonH + 2 * m.Y(5);
  // The widest of text with icon, button row and a fixed minimum decides, so a short text cannot
  // squeeze the buttons.
  const int width = std::max({textX + boxW + margin, buttonsW + 2 * margin, m.X(120)});
  const int height = topH + stripH;

  std::optional<Answer> answer;
  BoxWindow window(width, height);
  // The box goes as soon as it is answered.
  const auto finish = [&](Answer a) {
    // The answer is what the modal run's done function tests.
    answer = a;
    window.hide();
  };
  window.OnKey([&](int key) {
    if (key == FL_Escape) {
      if (cancel) finish(*cancel);
    } else if (auto* focused = dynamic_cast<PushButton*>(Fl::focus())) {
      focused->do_callback();
    }
  });
  // The close box gives the box's cancel answer where it has one.
  window.OnClose([&] {
    if (cancel) finish(*cancel);
  });
  // The id is the index given to the button below, so it leads straight to the answer.
  ButtonSink sink([&](ControlId id) { finish(buttons[id].answer); });
  // Widgets created up to end become children of the window, which deletes them with itself.
  window.begin();
  // The white upper part is created first, so the symbol and text that follow are drawn over it.
  auto* top = new Fl_Box(0, 0, width, topH);
  top->box(FL_FLAT_BOX);
  top->color(FL_WHITE);
  if (hasIcon)
    new MessageSymbol(margin, margin + (contentH - iconSize) / 2, iconSize,
                      ui.Art().MessageShape(box.icon, iconSize), box.icon);
  auto* message = new Fl_Box(textX, margin + (contentH - textH) / 2, boxW, textH);
  message->labeltype(kPlainLabel);
  message->labelfont(FL_HELVETICA);
  message->labelsize(m.fontSize);
  message->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  message->copy_label(text.c_str());
  std::vector<PushButton*> pushButtons;
  // The row of buttons ends at the right margin.
  int bx = width - margin - buttonsW;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    auto* b = new PushButton(bx, topH + m.Y(5), buttonW, buttonH,
                             ControlHook{&sink, static_cast<ControlId>(i)}, buttons[i].label);
    b->labelsize(m.fontSize);
    pushButtons.push_back(b);
    bx += buttonW + gap;
  }
  window.end();
  window.copy_label(ToDisplay(box.caption).c_str());
  // Equal minimum and maximum sizes fix the window's size.
  window.size_range(width, height, width, height);
  CentreOver(ui, window, owner);

  // An index out of range is pulled in: -1 gives the first button, and 5 with two buttons gives
  // the second.
  const std::size_t defaultIndex =
      std::min<std::size_t>(box.defaultButton < 0 ? 0 : box.defaultButton, buttons.size() - 1);
  // A box that must be answered has no close box; none can be minimized or resized.
  ui.RunModalWindow(
      window, owner, {.closeBox = cancel.has_value()}, [&] { return answer.has_value(); },
      [&] { pushButtons[defaultIndex]->take_focus(); });
  // The run can also end without an answer. Then the cancel answer counts, or for a Yes/No
  // question that of the default button.
  return answer.value_or(cancel.value_or(buttons[defaultIndex].answer));
}

// Returns nothing when the user cancels, which callers can tell apart from an empty text confirmed
// with OK.
std::optional<std::string> RunPrompt(FltkUi& ui, std::string_view caption, std::string_view text,
                                     std::string_view defaultText, WindowHandle owner) {
  const DialogMetrics& m = ui.Metrics();
  const int margin = m.X(7);
  const int width = m.X(220);
  const int innerW = width - 2 * margin;
  const std::string shown = ToDisplay(text);
  fl_font(FL_HELVETICA, m.fontSize);
  // fl_measure overwrites textW with the width it found; only the height is used afterwards.
  int textW = innerW - 2 * kLabelInset, textH = 0;  // the width the label is drawn in
  fl_measure(shown.c_str(), textW, textH, 0);
  // An empty text still takes up one line, so the layout below it holds.
  textH = std::max(textH, m.charHeight);
  const int editH = m.Y(13), buttonW = m.X(50), buttonH = m.Y(14), gap = m.X(4);
  const int editY = margin + textH + m.Y(4);
  const int buttonY = editY + editH + m.Y(7);
  const int height = buttonY + buttonH + margin;

  enum class Outcome { Pending, Ok, Cancel };
  // Pending keeps the modal run going. If the window closes in this state, the result is the same
  // as for Cancel.
  Outcome outcome = Outcome::Pending;
  BoxWindow window(width, height);
  const auto finish = [&](Outcome o) {
    outcome = o;
    window.hide();
  };
  window.OnKey([&](int key) {
    if (key == FL_Escape) {
      finish(Outcome::Cancel);
    } else if (auto* focused = dynamic_cast<PushButton*>(Fl::focus())) {
      focused->do_callback();
    } else {
      // Enter in the edit field confirms; on a focused button it presses that button, so Enter on
      // Cancel cancels.
      finish(Outcome::Ok);
    }
  });
  window.OnClose([&] { finish(Outcome::Cancel); });
  // Ids match those given to the buttons below: 0 for OK, 1 for Cancel.
  ButtonSink sink([&](ControlId id) { finish(id == 0 ? Outcome::Ok : Outcome::Cancel); });
  window.begin();
  auto* label = new Fl_Box(margin, margin, innerW, textH);
  label->labeltype(kPlainLabel);
  label->labelsize(m.fontSize);
  label->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  label->copy_label(shown.c_str());
  // The empty hook means that edits are reported to nobody; the text is read once, after the run.
  auto* edit = new EditBox(margin, editY, innerW, editH, ControlHook{}, false, false);
  edit->textsize(m.fontSize);
  edit->SetText(defaultText);
  const int okX = width - margin - 2 * buttonW - gap;
  auto* ok = new PushButton(okX, buttonY, buttonW, buttonH, ControlHook{&sink, 0}, "OK");
  auto* cancel = new PushButton(okX + buttonW + gap, buttonY, buttonW, buttonH,
                                ControlHook{&sink, 1}, "Cancel");
  ok->labelsize(m.fontSize);
  cancel->labelsize(m.fontSize);
  window.end();
  window.copy_label(ToDisplay(caption).c_str());
  window.size_range(width, height, width, height);
  CentreOver(ui, window, owner);

  ui.RunModalWindow(
      window, owner, {.closeBox = true}, [&] { return outcome != Outcome::Pending; },
      [&] {
        edit->take_focus();
        // Puts the cursor at the end and the mark at the start, which selects the whole default
        // text, so typing replaces it.
        edit->position(edit->size(), 0);
      });
  if (outcome != Outcome::Ok) return std::nullopt;
  // Hiding the window does not destroy its children, so the edit field can still be read here.
  return edit->Text();
}

}  // namespace kav::ui::fltk
