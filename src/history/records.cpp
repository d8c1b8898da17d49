// The wrestler side of the history.
#include "history/records.h"

#include <algorithm>
#include <unordered_map>

#include "database/roster.h"
#include "history/file_safe_name.h"
#include "history/history_files.h"
#include "history/ordinal_text.h"
#include "history/text_pieces.h"

namespace kav::history {

namespace {

// RecordsTable fills its cells by position, so these six headings must stay in step with the order
// in which it pushes them; the two below serve its short form.
constexpr const char* kRecordColumns[] = {"#", "Entry", "Wins", "Losses", "Draw", "Score"};
constexpr const char* kNameOnlyColumns[] = {"#", "Entry"};

constexpr std::string_view kDatSuffix = ".dat";

// The lines of a MatchEntry the records count by, as views into the reader's bytes: a busy
// wrestler's file holds thousands of entries.
struct CountedLines {
  std::string_view summary;
  std::string_view resultPart;
  std::string_view letter;
  std::int32_t kind = 0;
};

// Takes nine lines per entry. The unwanted ones must still be read, or the next call would start
// in the middle of an entry. The end of the file is tested only before the first line.
bool ReadEntry(platform::TextReader& in, CountedLines& e) {
  if (in.AtEnd()) return false;
  for (int line = 0; line < 3; ++line) in.ReadLineView();  // overview, card number, header
  e.summary = in.ReadLineView();
  e.resultPart = in.ReadLineView();
  in.ReadLineView();  // the after part
  e.letter = in.ReadLineView();
  e.kind = NumberFromLine(in.ReadLineView());
  in.ReadLineView();
  return true;
}

}  // namespace

// Derives the names from the history files themselves. A filter other than kHiredOnly and
// kAllInDatabase takes each decoded name without looking it up.
std::vector<std::string> WrestlerList(ChronixContext& ctx, int wrestlerFilter) {
  std::string pattern(kHistoryFolder);
  pattern.append("\\*.dat");
  std::vector<std::string> files = ctx.fs.List(pattern);
  std::sort(files.begin(), files.end());
  std::vector<std::string> names;
  for (const std::string& file : files) {
    // "Foo.dat" has 7 characters and keeps 3. A file name shorter than the suffix keeps none,
    // which avoids an unsigned wraparound.
    const std::size_t keep = file.size() >= kDatSuffix.size() ? file.size() - kDatSuffix.size() : 0;
    const std::string name = NameFromFileSafe(std::string_view(file).substr(0, keep));
    if (name.empty()) continue;
    bool take = true;
    if (wrestlerFilter == kHiredOnly || wrestlerFilter == kAllInDatabase) {
      const int index = database::FindWrestler(ctx.db, name);
      // Index 0 means the name was not found, so it is ruled out before the roster class is read.
      take = index != 0 &&
             (wrestlerFilter == kAllInDatabase || ctx.db.wrestlers[index].rosterClass != 0);
    }
    if (take)
      names.push_back(name);
    else
      ctx.fs.AppendLogLine("Not taking: " + name, "debug.log");
  }
  // Sorted again because the decoded names need not fall in the order of their file names.
  std::sort(names.begin(), names.end());
  return names;
}

// Rebuilds the shared opponent table that RecordsTable and MatchesAgainst work from. The wrestler
// view must not point into that table, which is cleared before the name is copied.
void ComputeOpponentRecords(ChronixContext& ctx, std::string_view wrestler, int matchFilter) {
  OpponentTable& table = ctx.state.opponents;
  table = OpponentTable{};
  table.wrestler = std::string(wrestler);
  platform::TextReader in = ctx.fs.OpenText(WrestlerHistoryFile(wrestler));
  // Maps a name to an index, not a pointer, since records may move in memory as the vector grows.
  std::unordered_map<std::string, std::size_t, TransparentHash, std::equal_to<>> byName;
  CountedLines entry;
  platform::FileSystem::LogHandle myLog = nullptr;
  while (true) {
    // Taken before the read, so that MatchesAgainst can seek back to the first line of this entry.
    const std::uint64_t start = in.Position();
    if (!ReadEntry(in, entry)) break;
    // The filter is a bit mask: an entry counts when its kind shares at least one bit with it.
    if ((matchFilter & entry.kind) == 0) continue;
    ForEachPiece(entry.summary, "|", [&](std::string_view piece) {
      // The piece's first two fields, "[\\name" and the letter.
      const std::size_t colon = piece.find(':');
      const std::string_view first = piece.substr(0, colon);
      const std::string_view name = first.size() > 2 ? first.substr(2) : std::string_view();
      const std::string_view letter =
          colon == std::string_view::npos
              ? std::string_view()
              : piece.substr(colon + 1, piece.find(':', colon + 1) - (colon + 1));
      // Skips the wrestler himself, pieces without a name and those who share his result letter,
      // such as a partner on the winning side. A draw therefore counts only against a different
      // letter: with "d" for the entry, a "d" piece is skipped and an "e" piece counted. The
      // return leaves just this piece.
      if (name == wrestler || letter == entry.letter || name.empty()) {
        if (!myLog) myLog = ctx.fs.Log("mylog.log");
        ctx.fs.AppendLogLinePieces(
            myLog, {"Iterating for ", entry.resultPart, "\r\n\t", wrestler, "\r\n\t", name,
                    "\r\n\t", entry.letter, "\r\n\t", letter});
        return;
      }
      auto it = byName.find(name);
      if (it == byName.end()) {
        it = byName.emplace(std::string(name), table.records.size()).first;
        table.records.push_back(OpponentRecord{.name = std::string(name)});
      }
      OpponentRecord& record = table.records[it->second];
      ++record.matches;
      record.positions.push_back(start);
      // The letter is the wrestler's own result. Three wins, a loss and a draw give 6 - 2 + 1 = 5.
      // Another letter adds to the matches but leaves the score alone.
      if (entry.letter == "w") {
        ++record.wins;
        record.score += 2;
      } else if (entry.letter == "l") {
        ++record.losses;
        record.score -= 2;
      } else if (entry.letter == "d" || entry.letter == "e") {
        ++record.draws;
        record.score += 1;
      }
    });
  }
  // Only the indices are sorted, highest score first; equal scores keep the order in which the
  // opponents were first met.
  table.order.resize(table.records.size());
  for (std::size_t i = 0; i < table.order.size(); ++i) table.order[i] = i;
  std::stable_sort(table.order.begin(), table.order.end(), [&](std::size_t a, std::size_t b) {
    return table.records[a].score > table.records[b].score;
  });
}

std::string ScoreText(std::int32_t score) {
  const std::string digits = std::to_string(score);
  // Only positive scores need a sign added: 5 becomes "+5", while 0 and -2 stay as they are.
  if (digits.front() == '-' || digits == "0") return digits;
  std::string text = "+";
  text.append(digits);
  return text;
}

database::ListTable RecordsTable(const OpponentTable& table, bool showRecord) {
  database::ListTable out;
  if (showRecord) {
    out.columns.assign(std::begin(kRecordColumns), std::end(kRecordColumns));
  } else {
    out.columns.assign(std::begin(kNameOnlyColumns), std::end(kNameOnlyColumns));
  }
  for (std::size_t r = 0; r < table.order.size(); ++r) {
    const OpponentRecord& record = table.records[table.order[r]];
    // Ties show their rank once: scores 6, 6, 4 give "1", an empty cell and "3". The test for row
    // 0 must come first, as that row has no predecessor.
    const bool newScore = r == 0 || record.score != table.records[table.order[r - 1]].score;
    std::vector<std::string> row{newScore ? std::to_string(r + 1) : std::string(), record.name};
    if (showRecord) {
      row.push_back(std::to_string(record.wins));
      row.push_back(std::to_string(record.losses));
      row.push_back(std::to_string(record.draws));
      row.push_back(ScoreText(record.score));
    }
    out.rows.push_back(std::move(row));
  }
  return out;
}

// Needs ComputeOpponentRecords to have run, and the history file to be unchanged since, because it
// seeks to the stored positions. Only matches that passed that run's filter appear. An opponent
// without a record gives nullopt, not an empty list.
std::optional<std::vector<std::string>> MatchesAgainst(ChronixContext& ctx,
                                                       std::string_view opponent) {
  const OpponentTable& table = ctx.state.opponents;
  const auto found = std::find_if(table.records.begin(), table.records.end(),
                                  [&](const OpponentRecord& r) { return r.name == opponent; });
  if (found == table.records.end()) return std::nullopt;
  std::vector<std::string> lines;
  platform::TextReader in = ctx.fs.OpenText(WrestlerHistoryFile(table.wrestler));
  MatchEntry entry;
  for (std::uint64_t position : found->positions) {
    in.Seek(position);
    // A position at the end of the file stops the loop, and the matches gathered so far are still
    // returned.
    if (!ReadEntry(in, entry)) break;
    lines.push_back("At \"" + entry.overview + "\" (" + OrdinalText(entry.card) + " card):");
    // A match without notes and without an empty line has all of its text in the after part.
    const std::string& text =
        entry.resultPart.empty() && !entry.afterPart.empty() ? entry.afterPart : entry.resultPart;
    for (std::string_view piece : SplitPieces(text, "||")) lines.emplace_back(piece);
    lines.emplace_back();
  }
  return lines;
}

}  // namespace kav::history
