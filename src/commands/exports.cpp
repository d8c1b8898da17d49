// The exports' tables, built by the same engines as the windows.
#include "commands/exports.h"

#include <set>

#include "commands/reigns.h"
#include "commands/wrestler_matches.h"
#include "history/records.h"
#include "history/title_history.h"
#include "platform/cp1252.h"
#include "ratings/contenders.h"
#include "ratings/ratings_table.h"

namespace kav::commands {

namespace {

using platform::Cp1252ToUtf8;

// Builds the five export tables as rows of strings, with each column marked as text or number so
// that the JSON writer knows which cells to quote. Rows carry no keys, so a builder must push its
// cells in the order of its columns. Game text is converted from code page 1252 as the cells are
// made, while the names handed to the engines stay in game bytes. The opponent records land in the
// shared game.history.opponents, so they are read before the next computation.
Column Text(std::string key) { return {std::move(key), false}; }
Column Number(std::string key) { return {std::move(key), true}; }

// "name (+12)" as the name and the signed total (without its "+").
std::pair<std::string, std::string> SplitContenderLine(const std::string& line) {
  // The last " (" is searched for, so brackets inside a name survive: "Joe (Jr) (+12)" splits into
  // "Joe (Jr)" and "12". A line without such a tail comes back whole, with empty points.
  const auto open = line.rfind(" (");
  if (open == std::string::npos || line.back() != ')') return {line, ""};
  // The 3 taken off covers the " (" and the closing bracket: for "Abe (+12)" the size is 9 and
  // open is 3, which leaves the three characters "+12".
  std::string points = line.substr(open + 2, line.size() - open - 3);
  // JSON does not allow a number to begin with "+", and number cells are written there unquoted. A
  // minus sign stays.
  if (!points.empty() && points[0] == '+') points.erase(0, 1);
  return {line.substr(0, open), points};
}

std::string PersonsText(const std::vector<std::string>& persons) {
  // One person alone has no partners, and the holder column already names them.
  if (persons.size() < 2) return {};
  std::string text;
  for (std::size_t i = 0; i < persons.size(); ++i) {
    if (i) text += i + 1 == persons.size() ? " and " : ", ";
    text += persons[i];
  }
  return text;
}

// A reign that still runs has lostCard 0; as an empty cell it becomes null in JSON instead of a
// card number 0.
std::string NumberOrEmpty(std::int32_t n) { return n ? std::to_string(n) : std::string(); }

}  // namespace

Table RatingsExport(Game& game, const RatingsChoice& choice) {
  ratings::RankletView view;
  view.brandFilter = choice.brand;
  // This must agree with the test of choice.record below, or the record cells and their column
  // headings would no longer line up.
  view.showRecord = choice.record ? 1 : 0;
  const auto built =
      ratings::BuildRatingsTable(game.db, choice.gender, choice.weightClass,
                                 game.db.Table(choice.type), choice.sortKey, choice.inverted, view);
  Table table;
  table.columns = {Number("rank"), Text("name")};
  if (choice.record)
    for (const char* key : {"wins", "losses", "draws", "streak"})
      table.columns.push_back(Number(key));
  for (const auto& row : built.rows) {
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < row.size(); ++i)
      cells.push_back(i == 1 ? Cp1252ToUtf8(row[i]) : row[i]);
    table.rows.push_back(std::move(cells));
  }
  return table;
}

Table ContendersExport(Game& game, const std::vector<int>& titles, int count) {
  Table table;
  table.columns = {Text("title"), Number("position"), Text("name"), Number("points")};
  for (int t : titles) {
    const auto lines = ratings::BuildContenders(game.fs, game.db, count, t, game.ratings);
    // A title without a contender list is left out entirely, including its champion's row.
    if (!lines) continue;
    const std::string title = Cp1252ToUtf8(game.db.titles[t].displayName.View());
    table.rows.push_back({title, "0", Cp1252ToUtf8(game.db.titles[t].holder.View()), ""});
    // The first two lines of the list are passed over, so the line at index 2 gets position 1,
    // following the champion's 0.
    for (std::size_t i = 2; i < lines->size(); ++i) {
      auto [name, points] = SplitContenderLine((*lines)[i]);
      table.rows.push_back({title, std::to_string(i - 1), Cp1252ToUtf8(name), points});
    }
  }
  return table;
}

Table RecordsExport(Game& game, const std::vector<std::string>& wrestlers, int matchFilter) {
  Table table;
  table.columns = {Text("wrestler"), Number("rank"),   Text("opponent"), Number("matches"),
                   Number("wins"),   Number("losses"), Number("draws"),  Number("score")};
  auto ctx = game.Chronix();
  for (const auto& wrestler : wrestlers) {
    history::ComputeOpponentRecords(ctx, wrestler, matchFilter);
    const auto& opponents = game.history.opponents;
    const auto shown = history::RecordsTable(opponents, true);
    // The order list holds indexes into records, while shown.rows is already in that order. Using
    // r for both keeps each rank beside its own opponent.
    for (std::size_t r = 0; r < opponents.order.size(); ++r) {
      const auto& o = opponents.records[opponents.order[r]];
      table.rows.push_back({Cp1252ToUtf8(wrestler), shown.rows[r][0], Cp1252ToUtf8(o.name),
                            std::to_string(o.matches), std::to_string(o.wins),
                            std::to_string(o.losses), std::to_string(o.draws),
                            std::to_string(o.score)});
    }
  }
  return table;
}

Table MatchesExport(Game& game, const std::string& wrestler, const std::string* opponent) {
  Table table;
  table.columns = {Text("wrestler"), Number("card"),    Text("card_label"), Text("header"),
                   Text("result"),   Text("opponents"), Text("text"),       Text("notes")};
  std::set<std::uint64_t> against;
  // The filter goes by match position: the positions of all meetings with the opponent are
  // collected first, and the loop below keeps a match only when its position is among them. An
  // opponent never met gives an empty table.
  if (opponent) {
    auto ctx = game.Chronix();
    history::ComputeOpponentRecords(ctx, wrestler, history::kAllMatches);
    for (const auto& o : game.history.opponents.records)
      if (o.name == *opponent) against.insert(o.positions.begin(), o.positions.end());
  }
  for (const auto& m : MatchesOf(game.fs, wrestler)) {
    if (opponent && !against.count(m.position)) continue;
    std::string opponents;
    for (std::size_t i = 0; i < m.opponents.size(); ++i)
      opponents += (i ? "; " : "") + m.opponents[i];
    table.rows.push_back({Cp1252ToUtf8(wrestler), std::to_string(m.entry.card),
                          Cp1252ToUtf8(m.entry.overview), Cp1252ToUtf8(m.entry.header),
                          std::string(ResultWord(m.entry.letter)), Cp1252ToUtf8(opponents),
                          Cp1252ToUtf8(PartLines(m.entry.resultPart)),
                          Cp1252ToUtf8(PartLines(m.entry.afterPart))});
  }
  return table;
}

Table TitlesExport(Game& game, const std::vector<int>& titles) {
  Table table;
  table.columns = {Text("title"),      Number("reign"), Text("holder"),  Text("partners"),
                   Number("won_card"), Text("won_at"),  Text("from"),    Number("lost_card"),
                   Text("lost_at"),    Text("to"),      Number("cards"), Number("current"),
                   Number("defenses")};
  const std::int32_t cardCount = history::ArchivedCardCount(game.fs);
  for (int t : titles) {
    // The title stays in game bytes here because ReignsOf uses it to find the log files; it is
    // converted only for the cell.
    const std::string title(game.db.titles[t].displayName.View());
    for (const auto& r : ReignsOf(game.fs, title, cardCount))
      table.rows.push_back({Cp1252ToUtf8(title), std::to_string(r.number), Cp1252ToUtf8(r.holder),
                            Cp1252ToUtf8(PersonsText(r.persons)), std::to_string(r.wonCard),
                            Cp1252ToUtf8(r.wonAt), Cp1252ToUtf8(r.from), NumberOrEmpty(r.lostCard),
                            Cp1252ToUtf8(r.lostAt), Cp1252ToUtf8(r.to), std::to_string(r.cards),
                            r.current ? "true" : "false", std::to_string(r.defenses)});
  }
  return table;
}

}  // namespace kav::commands
