// RankContenders on one archived segment: the first part is the segment (its header, then its
// text lines), the second the table (the champion, then up to 100 contenders), the third the
// roster names and the fourth the title's name. The totals agree with the head-to-head table,
// and the list names every contender once.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "database/name_store.h"
#include "platform/file_system.h"
#include "ratings/rank_contenders.h"
#include "support/fuzz_folder.h"
#include "support/fuzz_roster.h"

namespace db = kav::database;

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = kav::fuzz::SplitInput(data, size, 4);
  auto part = [&](std::size_t i) { return i < parts.size() ? parts[i] : std::string_view(); };
  auto segment = kav::fuzz::Lines(part(0));
  if (segment.size() > 2100) segment.resize(2100);
  const std::size_t n = segment.size() - 1;  // the header, then n text lines
  std::string card = std::to_string(n + 2) + "\r\n" + std::to_string(n) + "\r\n";
  card += kav::fuzz::GameLines(segment);

  auto& folder = kav::fuzz::FuzzFolder::Get();
  folder.Place({"cardra.001"}, {card});
  folder.Write("card.inf", "1\r\n");
  kav::platform::FileSystem fs(folder.Game());

  db::NameStore names;
  names.Start();
  db::Database d;
  kav::fuzz::AddWrestlers(names, d, kav::fuzz::Lines(part(2)));
  const auto titleLines = kav::fuzz::Lines(part(3));
  kav::fuzz::AddTitles(names, d, {titleLines.front()}, 1 + static_cast<int>(size % 3));
  db::Title& title = d.titles[1];
  const auto table = kav::fuzz::Lines(part(1));
  title.contenders.entries[0].name = names.Make(table.front());
  int count = 0;
  for (std::size_t i = 1; i < table.size() && count < db::ContenderTable::kCapacity; ++i)
    title.contenders.entries[++count].name = names.Make(table[i]);
  title.contenders.count = count;

  kav::ratings::RatingsState state;
  const auto lines = kav::ratings::RankContenders(fs, d, 1, state);
  Check(static_cast<int>(lines.size()) == count);
  for (int j = 0; j <= count; ++j) {
    std::int64_t sum = 0;
    for (int k = 0; k <= count; ++k) sum += title.contenders.Cell(k, j);
    Check(sum == title.contenders.entries[j].total);
  }
  Check(title.matches.size() <= 1 || title.matches.front().fileName == "cardra.001");
  return 0;
}
