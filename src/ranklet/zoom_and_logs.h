// Closer looks at the contender list: the Zoom Window, the contender's points log, the title's
// last five defenses and the exported list, the files shown in the text viewer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "session/session.h"
#include "ui/dialog.h"
#include "ui/dialog_template.h"

namespace kav::ranklet {

extern const ui::DialogTemplate kZoomWindow;

// Every line of a list box, first to last.
std::vector<std::string> ListLines(const ui::Dialog& dialog, ui::ControlId list);

// Shows a copy of the contender list in a larger window until its OK is pressed. A double click
// on contender line m (k = m - 1, 1 <= k <= 5) opens that contender's points log.
void ZoomWindow(Session& session, const std::vector<std::string>& contenderLines,
                ui::WindowHandle owner);

// Opens the points log of the contender at position k (1-based) of the contender order,
// creating it empty when the ranking wrote nothing for that entry.
void OpenContenderLog(Session& session, int position);

// Writes the card text of title t's last five recorded matches, the latest first, into
// "title.log" and opens it (an empty file for no title or no matches).
void ShowLastDefenses(Session& session, int title);

// Writes the lines to the file, replacing it, and opens it.
void ExportListToFile(Session& session, const std::vector<std::string>& lines,
                      std::string_view fileName);

}  // namespace kav::ranklet
