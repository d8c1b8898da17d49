// Closer looks at the contender list.
#include "ranklet/zoom_and_logs.h"

#include "database/card_archive.h"
#include "ranklet/control_ids.h"
#include "ranklet/messages.h"

namespace kav::ranklet {

using ui::ControlKind;

namespace {

// The zoom list opens the logs of the first five contenders, whatever the count shown.
constexpr int kZoomLogLimit = 5;
constexpr int kDefensesShown = 5;

const char* const kTitleLog = "title.log";

// A heading without its trailing backslashes; nothing when it holds nothing else.
std::string_view HeadingWithoutBackslashes(std::string_view heading) {
  // The result is a view into the argument's text, so it must not outlive that text. With "Ab"
  // followed by two backslashes, last is 1 and the first 2 characters remain.
  const auto last = heading.find_last_not_of('\\');
  return last == std::string_view::npos ? std::string_view() : heading.substr(0, last + 1);
}

}  // namespace

const ui::DialogTemplate kZoomWindow{.caption = "Zoom Window",
                                     .rect = {70, 70, 350, 158},
                                     .systemMenu = false,
                                     .controls = {
                                         {.id = id::kZoomList,
                                          .kind = ControlKind::ListBox,
                                          .rect = {5, 5, 340, 130},
                                          .tabStop = true,
                                          .notify = true,
                                          .verticalScroll = true,
                                          .sunken = true},
                                         {.id = id::kZoomOk,
                                          .kind = ControlKind::Button,
                                          .text = "&OK",
                                          .rect = {290, 140, 50, 15},
                                          .tabStop = true},
                                     }};

// The lines are copied out in list order, so the index in the result equals the line's index in
// the list box.
std::vector<std::string> ListLines(const ui::Dialog& dialog, ui::ControlId list) {
  std::vector<std::string> lines;
  const int n = dialog.ItemCount(list);
  lines.reserve(n);
  for (int i = 0; i < n; ++i) lines.push_back(dialog.ItemText(list, i));
  return lines;
}

void ZoomWindow(Session& session, const std::vector<std::string>& contenderLines,
                ui::WindowHandle owner) {
  // The copy holds every line of the list, however long it is.
  const std::vector<std::string> zoomCopy = contenderLines;
  // The handler captures zoomCopy and session by reference, which holds because RunModal returns
  // only after the dialog has ended.
  session.ui.RunModal(
      kZoomWindow,
      [&](ui::Dialog& d, const ui::Event& e) {
        if (e.code == ui::Notification::Init) {
          for (const auto& line : zoomCopy) d.AddItem(id::kZoomList, line);
        } else if (e.Is(id::kZoomList, ui::Notification::DoubleClick)) {
          const int k = d.Selected(id::kZoomList) - 1;
          if (k >= 1 && k <= kZoomLogLimit) OpenContenderLog(session, k);
        } else if (e.Pressed(id::kZoomOk)) {
          d.End(1);
        }
      },
      owner);
}

void OpenContenderLog(Session& session, int position) {
  const auto& order = session.ratings.contenderOrder;
  // Positions count from 1, so slot 0 of the order is refused along with anything past its end.
  if (position < 1 || position >= static_cast<int>(order.size())) return;
  // The file is numbered by the entry stored at the position, not by the position itself: if
  // order[2] is 7, position 2 opens "log7.log".
  const std::string log = "log" + std::to_string(order[position]) + ".log";
  // Must come before the viewer starts, so that there is a file to show even if no log was
  // written.
  session.fs.Touch(log);
  session.fs.StartViewer(log);
}

void ShowLastDefenses(Session& session, int title) {
  auto out = session.fs.Create(kTitleLog);
  const auto& titles = session.db.titles;
  // An index outside the title list skips the loop but still creates and shows the file, now
  // empty.
  if (title >= 1 && title < static_cast<int>(titles.size())) {
    const auto& matches = titles[title].matches;
    int shown = 0;
    // Walks backwards from the newest match. With seven matches, indexes 6 down to 2 are written.
    // An unreadable match also counts towards the five, so older ones do not take its place.
    for (auto m = matches.rbegin(); m != matches.rend() && shown < kDefensesShown; ++m, ++shown) {
      const auto segment = database::ReadSegmentAt(session.fs, m->fileName, m->position);
      if (!segment) {
        out.WriteLine("Could not read " + m->fileName + " at position " +
                      std::to_string(m->position) + ".");
      } else {
        // The view refers to segment->header, which lives until the end of this pass.
        const std::string_view heading = HeadingWithoutBackslashes(segment->header);
        if (!heading.empty()) out.WriteLine(heading);
        for (const auto& line : segment->Lines()) out.WriteLine(line);
      }
      out.WriteLine("");
    }
  }
  // Closing comes before viewing, and its result tells whether the text was written; on failure
  // the user gets a message instead of an incomplete file.
  if (!out.Close()) {
    ReportUnwrittenFile(session, 0);
    return;
  }
  session.fs.StartViewer(kTitleLog);
}

void ExportListToFile(Session& session, const std::vector<std::string>& lines,
                      std::string_view fileName) {
  auto out = session.fs.Create(fileName);
  for (const auto& line : lines) out.WriteLine(line);
  // As in ShowLastDefenses, the viewer starts only once the file has been closed successfully.
  if (!out.Close()) {
    ReportUnwrittenFile(session, 0);
    return;
  }
  session.fs.StartViewer(fileName);
}

}  // namespace kav::ranklet
