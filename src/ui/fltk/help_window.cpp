// The help window "KAV Help".
#include "ui/fltk/help_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Help_View.H>

#include <string>

#include "platform/process.h"
#include "platform/stop_signals.h"
#include "ui/fltk/fltk_ui.h"
#include "ui/fltk/kav_window.h"
#include "ui/fltk/x11_desktop.h"

namespace kav::ui::fltk {

namespace {

constexpr const char* kCaption = "KAV Help";

std::string HtmlEscaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        // Paths come as the game's single bytes; characters above ASCII go as numeric entities.
        if (c >= 0x80)
          out += "&#" + std::to_string(c) + ";";
        else
          out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

std::string MissingPage(const std::string& page) {
  return "<html><body><h2>The help page could not be found</h2>"
         "<p>The plugin looked for its help page here:</p><p><tt>" +
         HtmlEscaped(page) +
         "</tt></p><p>The page, readmewc.htm, belongs in the game's plugin folder, the one "
         "the game names as the plugin's path; the plugin's package also installs a copy in "
         "share/kavplugin, which is shown when the game's folder has none.</p></body></html>";
}

// Links that leave the page's own files open in the desktop's browser; the view follows the rest.
const char* FollowLink(Fl_Widget*, const char* uri) {
  const std::string link = uri ? uri : "";
  const bool external = link.rfind("http://", 0) == 0 || link.rfind("https://", 0) == 0 ||
                        link.rfind("mailto:", 0) == 0;
  if (!external) return uri;
  if (platform::ProgramExists("xdg-open")) platform::StartDetached("xdg-open", link);
  return nullptr;
}

class HelpWindow : public KavWindow {
 public:
  using KavWindow::KavWindow;
  int handle(int event) override {
    // Escape does not close the help window; its close box does.
    if (event == FL_SHORTCUT && Fl::event_key() == FL_Escape) return 1;
    return KavWindow::handle(event);
  }
};

}  // namespace

void RunHelpWindow(FltkUi& ui, const std::string& page, int width, int height, int icon,
                   const std::function<void(Fl_Window&)>& shown) {
  const DialogMetrics& m = ui.Metrics();
  HelpWindow window(m.X(width), m.Y(height));
  window.begin();
  auto* view = new Fl_Help_View(0, 0, window.w(), window.h());
  view->textfont(FL_HELVETICA);
  view->textsize(m.fontSize + 1);
  view->link(FollowLink);
  window.end();
  window.resizable(view);
  window.size_range(m.X(120), m.Y(80));
  window.copy_label(kCaption);
  if (const Fl_RGB_Image* image = ui.Art().Icon(icon)) window.icon(image);
  window.callback([](Fl_Widget* w, void*) {
    if (Fl::event() == FL_CLOSE) w->hide();
  });

  platform::FileSystem& fs = ui.Files();
  const std::filesystem::path file = fs.Resolve(page);
  if (fs.Exists(page) && view->load(file.string().c_str()) == 0) {
    view->topline(0);
  } else {
    view->value(MissingPage(page).c_str());
  }

  ui.PlaceWindow(window, 0, true, 0, 0);
  ShowTopLevel(window, 0, {.closeBox = true, .minimizeBox = true, .resizable = true});
  view->take_focus();
  if (shown) shown(window);
  // The window's own loop: it returns when the window has been closed, and dispatches the tool
  // window's events meanwhile. A request of the system to end the run closes it.
  while (window.shown()) {
    Fl::wait(0.25);
    if (platform::StopRequested()) window.hide();
  }
}

}  // namespace kav::ui::fltk
