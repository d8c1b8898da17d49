// The Chronix's parse of one card into the history folder. The first input byte chooses how the
// first part is taken: as the card file itself (cardra.001, as the game writes it), or as
// segments (a header and text lines each, "@@" lines between segments) for which the counts
// are written. The other parts: the roster names, the title names, cardwre.map and card.ovv.
// Whatever the card holds, the parse writes only inside the working folder, and only plain
// files directly in the history folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "database/name_store.h"
#include "history/parser.h"
#include "platform/file_system.h"
#include "startup/plugin_files.h"
#include "support/fuzz_folder.h"
#include "support/fuzz_roster.h"

namespace db = kav::database;
namespace h = kav::history;
namespace fs = std::filesystem;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string CardFromSegments(std::string_view part) {
  std::vector<std::vector<std::string_view>> segments(1);
  for (std::string_view line : kav::fuzz::Lines(part)) {
    if (line == "@@")
      segments.emplace_back();
    else
      segments.back().push_back(line);
  }
  std::string body;
  std::size_t t = 0;
  for (auto& s : segments) {
    if (s.empty()) s.push_back("");
    const std::size_t n = s.size() - 1;
    body += std::to_string(n) + "\r\n" + kav::fuzz::GameLines(s);
    t += n + 2;
  }
  return std::to_string(t) + "\r\n" + body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const auto parts = kav::fuzz::SplitInput(data + 1, size - 1, 5);
  auto part = [&](std::size_t i) { return i < parts.size() ? parts[i] : std::string_view(); };
  auto& folder = kav::fuzz::FuzzFolder::Get();
  const std::string card = data[0] & 1 ? CardFromSegments(part(0)) : std::string(part(0));
  folder.Place({"cardra.001"}, {card});
  if (parts.size() > 3) folder.Write("cardwre.map", parts[3]);
  if (parts.size() > 4) folder.Write("card.ovv", parts[4]);
  folder.Write("card.inf", "1\r\n");
  kav::platform::FileSystem files(folder.Game());

  db::NameStore names;
  names.Start();
  db::Database d;
  kav::fuzz::AddWrestlers(names, d, kav::fuzz::Lines(part(1)));
  kav::fuzz::AddTitles(names, d, kav::fuzz::Lines(part(2)), 1);
  db::RunState run;
  kav::startup::ReadCardNameMap(files, names, run);
  h::HistoryState state;
  h::ChronixContext ctx{files, d, run, state};
  h::ParseCardArchive(ctx);
  files.FlushLogs();

  // Nothing beside the working folder, nothing in the data folder, and the history folder holds
  // plain files only.
  const fs::path root = folder.Game().parent_path();
  for (const auto& entry : fs::directory_iterator(root))
    Check(entry.path() == folder.Game() || entry.path() == root / "data");
  Check(fs::is_empty(root / "data"));
  const fs::path history = folder.Game() / "tempwlr";
  Check(fs::is_directory(history));
  for (const auto& entry : fs::directory_iterator(history)) {
    Check(entry.is_regular_file());
    const std::string name = entry.path().filename().string();
    Check(name.ends_with(".dat") || name.ends_with(".log"));
  }
  for (const auto& entry : fs::recursive_directory_iterator(folder.Game()))
    Check(!entry.is_directory() || entry.path() == history);
  return 0;
}
