// What the Chronix windows share: the engine's context over the run's session, and putting the
// engine's plain tables and lines into the window's controls.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "database/list_table.h"
#include "history/chronix_context.h"
#include "session/session.h"
#include "ui/column_layout.h"
#include "ui/dialog.h"

namespace kav::chronix {

inline history::ChronixContext ContextOf(Session& s) { return {s.fs, s.db, s.run, s.history}; }

// A report list view refilled from an engine's table: every column and row removed, then the
// table's, its columns laid out by the window's layout.
void ShowTable(ui::Dialog& d, ui::ControlId listView, const database::ListTable& table,
               std::span<const ui::ColumnLayout> layout);

// A list box refilled with lines, in order.
void ShowLines(ui::Dialog& d, ui::ControlId listBox, const std::vector<std::string>& lines);

// The numeric value of a table cell holding a row number; 0 when it holds none.
int RowNumber(const std::string& cell);

}  // namespace kav::chronix
