// The help window "KAV Help": the help page in FLTK's HTML view, in a resizable window of its own
// that runs until the user closes it. The tool's window stays usable meanwhile.
#pragma once

#include <functional>
#include <string>

class Fl_Window;

namespace kav::ui::fltk {

class FltkUi;

// width and height in dialog units; icon a resource number. shown (may be empty) is called once
// the window is on the screen.
void RunHelpWindow(FltkUi& ui, const std::string& page, int width, int height, int icon,
                   const std::function<void(Fl_Window&)>& shown);

}  // namespace kav::ui::fltk
