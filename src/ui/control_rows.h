// The rows the windows' control tables are written with, for the kinds that take nothing beyond
// an id, a text and a rectangle; other rows are written out in full where they stand.
#pragma once

#include "ui/dialog_template.h"

namespace kav::ui {

inline ControlSpec Group(ControlId id, const char* text, Rect r) {
  return {.id = id, .kind = ControlKind::GroupBox, .text = text, .rect = r};
}
inline ControlSpec Option(ControlId id, const char* text, Rect r) {
  return {.id = id, .kind = ControlKind::OptionButton, .text = text, .rect = r};
}
// The first option button of a group: starts the group and takes the tab stop.
inline ControlSpec FirstOption(ControlId id, const char* text, Rect r) {
  return {.id = id,
          .kind = ControlKind::OptionButton,
          .text = text,
          .rect = r,
          .startsGroup = true,
          .tabStop = true};
}
inline ControlSpec Push(ControlId id, const char* text, Rect r) {
  return {.id = id, .kind = ControlKind::Button, .text = text, .rect = r, .tabStop = true};
}
inline ControlSpec Label(ControlId id, const char* text, Rect r) {
  return {.id = id, .kind = ControlKind::Label, .text = text, .rect = r};
}

}  // namespace kav::ui
