// Opening the Chronix: the parse moves the progress bar card by card and closes it before the
// history window opens, both over the window the Chronix opens from.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "chronix/wrestler_records.h"
#include "platform/file_system.h"
#include "session/session.h"
#include "support/card_archive_builder.h"
#include "support/temp_dir.h"
#include "ui/script/script_ui.h"

namespace kav::testing {
namespace {

// The script backend, with the progress window's calls and the modal runs written down.
class RecordingUi : public ui::ScriptUi {
 public:
  explicit RecordingUi(std::ostream& out) : ScriptUi("", out) {}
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

}  // namespace
}  // namespace kav::testing
