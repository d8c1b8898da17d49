// The weight class editor of the Ranklet: the weight class list of the main window, and adding,
// editing and deleting classes through the Weight Classes dialog. Changes stay in memory until
// the run ends.
#pragma once

#include <cstdint>

#include "database/name_store.h"
#include "session/session.h"
#include "ui/dialog.h"
#include "ui/dialog_template.h"

namespace kav::ranklet {

// The working values of one run of the Weight Classes dialog.
struct WeightClassDraft {
  database::NameText name;
  std::int32_t minWeight = 0;
  std::int32_t maxWeight = 0;
};

extern const ui::DialogTemplate kWeightClassDialog;

// Fills the main window's weight class list view: one row per class, row r showing class r
// ("All" first). No row is selected afterwards.
void FillWeightClassList(Session& session, ui::Dialog& main);

// Runs the Weight Classes dialog on the draft: -1 after a valid OK (the draft then holds the
// input), 0 after Cancel or the close box.
int WeightClassDialog(Session& session, WeightClassDraft& draft, ui::WindowHandle owner);

// Appends a class after OK in the dialog; true when one was added.
bool AddWeightClass(Session& session, ui::Dialog& main);
// Edits class CurrentWeightClass; true when it was changed.
bool EditWeightClass(Session& session, ui::Dialog& main);
// Asks, then deletes class CurrentWeightClass, resetting the titles and wrestlers that pointed
// to it and reporting them; true when the class was deleted.
bool DeleteWeightClass(Session& session, ui::Dialog& main);

}  // namespace kav::ranklet
