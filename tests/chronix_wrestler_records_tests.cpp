// Opening the Chronix: the parse moves the progress bar card by card and closes it before the
// history window opens, both over the window the Chronix opens from; the windows lay out the
// columns of the engine's tables.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "chronix/control_ids.h"
#include "chronix/wrestler_records.h"
#include "platform/file_system.h"
#include "session/session.h"
#include "support/card_archive_builder.h"
#include "support/json.h"
#include "support/temp_dir.h"
#include "ui/script/script_ui.h"

namespace kav::testing {
namespace {

// The script backend, with the progress window's calls and the modal runs written down.
class RecordingUi : public ui::ScriptUi {
 public:
  explicit RecordingUi(std::ostream& out, const std::string& script = "") : ScriptUi(script, out) {}
  int RunModal(const ui::DialogTemplate& dialog, const ui::Handler& handler,
               ui::WindowHandle owner) override {
    calls.push_back("run " + dialog.caption + " over " + std::to_string(owner));
    return ScriptUi::RunModal(dialog, handler, owner);
  }
  void OpenProgress(std::string_view caption, int steps, ui::WindowHandle owner) override {
    calls.push_back("open " + std::string(caption) + " " + std::to_string(steps) + " over " +
                    std::to_string(owner));
  }
  void SetProgress(int step) override { calls.push_back("set " + std::to_string(step)); }
  void CloseProgress() override { calls.push_back("close"); }

  std::vector<std::string> calls;
};

TEST(WrestlerRecords, TheParseMovesTheProgressCardByCardThenTheWindowOpens) {
  TempDir dir;
  const SegmentText match{"Singles Match", {"Ann Able pinned Bea Best in 0:01:02."}};
  WriteCardArchive(dir, {{match}, {}, {match, match}});
  platform::FileSystem fs(dir.Path());
  std::ostringstream out;
  RecordingUi ui(out);
  Session session(fs, ui);
  session.names.Start();
  session.run.mode = database::PluginMode::Ranklet;

  chronix::RunWrestlerRecords(session, 42);

  EXPECT_EQ(ui.calls,
            (std::vector<std::string>{"open Parsing Cards... Please Wait... 3 over 42", "set 1",
                                      "set 2", "set 3", "close", "run Wrestler Records over 42"}));
  session.names.TearDown();
}

using Columns = std::vector<std::pair<std::string, int>>;

// The columns of every list view dumped, in order of the dumps.
std::vector<Columns> DumpedColumns(const std::string& output) {
  std::vector<Columns> dumps;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    const JsonValue e = ParseJson(line);
    if (e["event"].AsString() != "dump" || e["kind"].AsString() != "listview") continue;
    Columns columns;
    for (const auto& c : e["columns"].array)
      columns.emplace_back(c["text"].AsString(), static_cast<int>(c["width"].AsNumber()));
    dumps.push_back(columns);
  }
  return dumps;
}

TEST(WrestlerRecords, TheWindowsLayOutTheColumnsOfEachTable) {
  TempDir dir;
  WriteCardArchive(dir, {{{"Singles Match", {"Ann Able pinned Bea Best in 0:01:02."}}}});
  platform::FileSystem fs(dir.Path());
  std::ostringstream out;
  using namespace chronix::id;
  RecordingUi ui(out, "dump " + std::to_string(kRecords) + "\nclick " +
                          std::to_string(kTitleHistories) + "\ndump " + std::to_string(kTitles) +
                          "\ndump " + std::to_string(kHolders) + "\n");
  Session session(fs, ui);
  session.names.Start();
  session.run.mode = database::PluginMode::Ranklet;
  session.run.showRecord = 1;

  chronix::RunWrestlerRecords(session, 42);

  EXPECT_EQ(
      DumpedColumns(out.str()),
      (std::vector<Columns>{
          {{"#", 30}, {"Entry", 230}, {"Wins", 40}, {"Losses", 50}, {"Draw", 40}, {"Score", 50}},
          {{"Title Name", 150}, {"Type", 37}, {"Matches", 53}, {"Changes", 54}},
          {{"#", 30}, {"Name", 235}, {"Cards", 40}, {"Defenses", 60}}}))
      << out.str();
  session.names.TearDown();
}

}  // namespace
}  // namespace kav::testing
