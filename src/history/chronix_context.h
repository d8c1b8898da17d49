// What the Chronix engine works on: the files, the game database, the run's settings and the
// state it keeps for the whole run. The windows build one from the session.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "database/piece_resolver.h"
#include "database/run_state.h"
#include "database/tables.h"
#include "history/history_state.h"
#include "platform/file_system.h"
#include "platform/transparent_hash.h"

namespace kav::history {

using platform::TransparentHash;

// The persons of one participant text: each one's roster Name (empty when not on the roster)
// and roster index (0 when not on the roster), in split order.
struct RosterPersons {
  std::vector<std::string_view> names;
  std::vector<std::int32_t> positions;
  database::ResolvedPeople people;  // the resolver's working space
};

// Log lines kept in memory instead of being appended to their logs, for work that runs beside
// the thread that owns the file system (the parse's readers); the parse appends them in order.
struct HeldLogs {
  std::string leftover;  // parselog_leftover.txt, CR LF ended lines
  std::string titles;    // titles.log, likewise
};

// Working buffers that the parse lends to the result line parser and the title tracker, so
// that the walk over every match of the archive does not allocate them anew each time.
struct ParseScratch {
  RosterPersons persons;
  std::string text, line, holder;
  std::vector<std::size_t> titleOrder;
  // The roster's names by index, measured once (a NameText knows no length of its own).
  std::vector<std::string_view> rosterNames;
  std::vector<std::string_view> titleNames;  // the TitleNameList, likewise
  // The logs' buffers, found by name on first use.
  platform::FileSystem::LogHandle leftoverLog = nullptr, titlesLog = nullptr, titles2Log = nullptr;
  platform::FileSystem::LogHandle LogOf(platform::FileSystem& fs,
                                        platform::FileSystem::LogHandle& handle,
                                        std::string_view name) {
    if (!handle) handle = fs.Log(name);
    return handle;
  }
  // When set, parselog_leftover.txt's and titles.log's lines go here and the file system is not
  // touched.
  HeldLogs* held = nullptr;
};

// One log line made of the pieces: into the held text when there is one, else to the log.
inline void AppendParseLog(platform::FileSystem& fs, platform::FileSystem::LogHandle& handle,
                           std::string_view name, std::string* held,
                           std::initializer_list<std::string_view> pieces) {
  if (!held) {
    if (!handle) handle = fs.Log(name);
    fs.AppendLogLinePieces(handle, pieces);
    return;
  }
  for (std::string_view piece : pieces) held->append(piece);
  held->append("\r\n");
}

struct ChronixContext {
  platform::FileSystem& fs;
  database::Database& db;  // the participant operations keep the teams file in it
  const database::RunState& run;
  HistoryState& state;
  // The roster and the teams file in one table, set by the parse for its own run: neither
  // changes while it runs, and the parse resolves every participant text of the archive.
  const database::PieceResolver* resolver = nullptr;
  ParseScratch* scratch = nullptr;  // likewise, when set
};

}  // namespace kav::history
