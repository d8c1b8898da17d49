// Dialogs described the way the tools' windows are specified: a template with a caption, a
// rectangle in dialog units and a list of controls with fixed ids. Control tables are kept as
// data in these templates, next to the window code that handles them.
#pragma once

#include <string>
#include <vector>

namespace kav::ui {

using ControlId = int;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;  // dialog units
};

enum class ControlKind {
  GroupBox,
  OptionButton,
  CheckBox,
  Label,
  VerticalLine,
  Button,
  Edit,
  ListBox,
  ComboBox,  // drop-down list, no typing
  ListView,  // report view
  ProgressBar,
};

enum class Align { Left, Right, Center };

struct Font {
  std::string face;  // empty: the dialog's font
  int points = 0;
};

struct ControlSpec {
  ControlId id = 0;
  ControlKind kind = ControlKind::Label;
  std::string text;  // Windows-1252
  Rect rect;
  // Option buttons: this control starts a new group (the group runs to the next control that
  // starts one). Also marks the first control of a keyboard group.
  bool startsGroup = false;
  bool tabStop = false;
  // Edit boxes.
  bool digitsOnly = false;
  bool readOnly = false;
  bool multiLine = false;
  bool wantReturn = false;  // Enter starts a new line in a multi-line edit box
  // List boxes, combo boxes and list views.
  bool sorted = false;
  bool multipleSelection = false;
  bool notify = true;
  bool verticalScroll = false;
  bool horizontalScroll = false;
  bool noScrollBars = false;
  bool headersClickable = true;  // list views
  bool sunken = false;
  Font font;
};

struct DialogTemplate {
  std::string caption;
  Rect rect;               // position and size in dialog units
  bool centred = false;    // centred on the screen instead of placed at rect.x, rect.y
  bool systemMenu = true;  // the close box; false: the window cannot be closed by the user
  bool minimizeBox = false;
  bool resizable = false;
  int icon = 0;         // icon resource number, 0: none
  int closeResult = 0;  // what the close box ends the dialog with
  std::vector<ControlSpec> controls;

  const ControlSpec* Find(ControlId id) const {
    for (const auto& c : controls)
      if (c.id == id) return &c;
    return nullptr;
  }
};

}  // namespace kav::ui
