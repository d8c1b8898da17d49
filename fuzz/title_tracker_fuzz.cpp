// TrackTitleChanges on any after lines and sentence, twice in a row (the last holders carry
// over): the first part is the after lines, the second the sentence, the third the roster names
// and the fourth the title names. Every holding belongs to a change's title, and the flags are
// 0, 1 or 2.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/name_store.h"
#include "history/title_tracker.h"
#include "platform/file_system.h"
#include "support/fuzz_folder.h"
#include "support/fuzz_roster.h"

namespace db = kav::database;
namespace h = kav::history;

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = kav::fuzz::SplitInput(data, size, 4);
  auto part = [&](std::size_t i) { return i < parts.size() ? parts[i] : std::string_view(); };
  auto& folder = kav::fuzz::FuzzFolder::Get();
  folder.Clear();
  kav::platform::FileSystem fs(folder.Game());
  db::NameStore names;
  names.Start();
  db::Database d;
  kav::fuzz::AddWrestlers(names, d, kav::fuzz::Lines(part(2)));
  kav::fuzz::AddTitles(names, d, kav::fuzz::Lines(part(3)), 1);
  db::RunState run;
  h::HistoryState state;
  h::ChronixContext ctx{fs, d, run, state};

  std::vector<std::string> after;
  for (std::string_view line : kav::fuzz::Lines(part(0))) after.emplace_back(line);
  for (int pass = 0; pass < 2; ++pass) {
    const std::size_t first = pass == 0 ? 0 : after.size() / 2;
    const h::TitleChanges out = h::TrackTitleChanges(ctx, after, first, part(1));
    Check(out.changes.size() <= after.size() - std::min(first, after.size()));
    Check(out.holdings.size() >= out.changes.size());
    for (std::size_t i = 0; i < out.changes.size(); ++i) {
      Check(!out.changes[i].title.empty());
      Check(out.changes[i].flag >= 0 && out.changes[i].flag <= 2);
      Check(out.holdings[i].title == out.changes[i].title);
    }
    for (const h::TitleHolding& holding : out.holdings) {
      Check(!holding.title.empty());
      Check(holding.partners.empty() || holding.partners.front() == '|');
    }
    Check(state.lastHolderList.size() >= d.titleNameList.size());
  }
  return 0;
}
