// The mapping dialogs of the Ranklet: a title's weight class, gender, styles and brand, and the
// wrestlers' special weight classes and brands. They change the records in memory only.
#pragma once

#include <cstdint>

#include "database/name_store.h"
#include "session/session.h"
#include "ui/dialog_template.h"

namespace kav::ranklet {

// The working values of one title, loaded from the title before the Title Mapping dialog runs
// and written back (all but the name) when it returns -1.
struct TitleDraft {
  database::NameText name;
  std::int32_t weightClass = 0;
  std::int32_t gender = 2;  // 0 male, 1 female, 2 all
  std::int32_t styleMask = 0;
  std::int32_t brand = 0;
};

// All ten styles: bits 1 to 10. A title showing "All" in the dialog is stored with this mask.
constexpr std::int32_t kAllStylesMask = 2046;

extern const ui::DialogTemplate kTitleMappingDialog;
extern const ui::DialogTemplate kWeightClassMappingDialog;
extern const ui::DialogTemplate kBrandMappingDialog;

// -1 after a valid OK (the draft then holds the choices), 0 after Cancel or the close box.
int TitleMappingDialog(Session& session, TitleDraft& draft, ui::WindowHandle owner);

// Assign wrestlers to a special weight class / a brand. 1 after OK (the pending choices are
// committed to every wrestler), 0 after Cancel or the close box (nothing changes).
int WeightClassMappingDialog(Session& session, ui::WindowHandle owner);
int BrandMappingDialog(Session& session, ui::WindowHandle owner);

}  // namespace kav::ranklet
