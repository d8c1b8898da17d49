// What the Chronix keeps for the whole run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kav::history {

// One opponent met by the wrestler of the last records computation.
struct OpponentRecord {
  std::string name;
  std::int32_t matches = 0;
  std::int32_t wins = 0;
  std::int32_t losses = 0;
  std::int32_t draws = 0;
  std::int32_t score = 0;
  // Where each counted MatchEntry starts in the wrestler's history file, in file order.
  std::vector<std::uint64_t> positions;
};

// The last records computation: its wrestler, the opponents in order of first meeting and the
// display order (indexes into records, highest score first).
struct OpponentTable {
  std::string wrestler;
  std::vector<OpponentRecord> records;
  std::vector<std::size_t> order;
};

// The Title Histories window's choice: title, reign number and holder text.
struct TitleHistoriesSelection {
  std::string title;
  int reign = 0;
  std::string holder;
};

struct HistoryState {
  // The holder last seen per entry of the title name list; empty at start, never cleared, so a
  // second parse in the same run starts from the holders the first one ended with.
  std::vector<std::string> lastHolderList;
  OpponentTable opponents;
  TitleHistoriesSelection titleSelection;
};

}  // namespace kav::history
