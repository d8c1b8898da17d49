// ParseResultLine on any sentence, keyword position and reading: the first part is the
// sentence, the second the roster names. Every participant is a roster name or empty, and the
// codes fit the reading.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "database/name_store.h"
#include "database/roster.h"
#include "history/result_line.h"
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
  if (size < 1) return 0;
  const auto parts = kav::fuzz::SplitInput(data + 1, size - 1, 2);
  const std::string_view sentence = parts[0];
  auto& folder = kav::fuzz::FuzzFolder::Get();
  folder.Clear();
  kav::platform::FileSystem fs(folder.Game());
  db::NameStore names;
  names.Start();
  db::Database d;
  if (parts.size() > 1) kav::fuzz::AddWrestlers(names, d, kav::fuzz::Lines(parts[1]));
  db::RunState run;
  h::HistoryState state;
  h::ChronixContext ctx{fs, d, run, state};

  // The keyword where the parser would find it, else any position in or just past the text.
  const h::Reading reading = data[0] & 1 ? h::Reading::Draw : h::Reading::Win;
  static constexpr std::string_view kKeywords[] = {" pinned ", " defeated ", " made ",
                                                   " beat ",   " won a",     " drew "};
  const auto at = sentence.find(kKeywords[(data[0] >> 1) % 6]);
  const std::size_t position =
      at != std::string_view::npos ? at + 1 : (data[0] >> 4) % (sentence.size() + 3);

  const h::ParticipantList result = h::ParseResultLine(ctx, sentence, position, reading);
  Check(reading == h::Reading::Draw ? result.matchKind == -1
                                    : result.matchKind == 1 || result.matchKind == 2);
  for (const h::Participant& p : result.participants) {
    Check(p.name.empty() || db::FindWrestler(d, p.name) != 0);
    if (reading == h::Reading::Draw)
      Check(p.resultCode == 2 || p.resultCode == 3);
    else
      Check(p.resultCode == 0 || p.resultCode == 1);
  }
  return 0;
}
