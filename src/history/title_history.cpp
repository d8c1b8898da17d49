// The title side of the history.
#include "history/title_history.h"

#include <algorithm>
#include <unordered_map>

#include "database/card_archive.h"
#include "history/history_files.h"
#include "history/ordinal_text.h"
#include "history/text_pieces.h"
#include "history/title_history_reigns.h"

namespace kav::history {

namespace {

// Turns the title logs into tables and text, each log read once from front to back. A title's raw
// log feeds the match counts, the holders and the defense texts; there an entry with flag 1 opens
// a reign and the entries after it belong to that reign, so reign numbers depend on log order. A
// wrestler's reigns come from expanded logs instead: the wrestler's own gives the titles and their
// counts, then each title's log goes to AppendReigns for the details.
constexpr const char* kTitleListColumns[] = {"Title Name", "Type", "Matches", "Changes"};
constexpr const char* kHoldersColumns[] = {"#", "Name", "Cards", "Defenses"};
// Indexed by matchType - 1, so the order matters and the length must match the 1 to 5 check in
// TitleListTable.
constexpr const char* kMatchTypeTexts[] = {"SNG", "TAG", "6MN", "8MN", "10M"};

}  // namespace

// The outer pipes go first, since splitting would otherwise give empty names at both ends. Of
// three names, the second is then preceded by a comma and the last by " and "; a single name comes
// back as it is.
std::string PartnerListText(std::string_view partners) {
  while (!partners.empty() && partners.front() == '|') partners.remove_prefix(1);
  while (!partners.empty() && partners.back() == '|') partners.remove_suffix(1);
  const std::vector<std::string_view> names = SplitPieces(partners, "|");
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text.append(i + 1 == names.size() ? " and " : ", ");
    text.append(names[i]);
  }
  return text;
}

std::vector<std::string> TitlesHeld(ChronixContext& ctx, std::string_view wrestler) {
  std::vector<std::string> lines;
  std::vector<std::pair<std::string, std::int64_t>> titles;  // order of first appearance
  std::unordered_map<std::string, std::size_t> titleIndex;
  {
    platform::TextReader in = ctx.fs.OpenText(HolderExpandedLog(wrestler));
    HolderTitleEntry e;
    while (ReadEntry(in, e)) {
      if (e.flag == 0) continue;
      // The index is stored only when the title is new; a repeated title finds its earlier slot,
      // so the count grows there and the order stays.
      auto [it, added] = titleIndex.try_emplace(e.title, titles.size());
      if (added) titles.emplace_back(e.title, 0);
      ++titles[it->second].second;
    }
  }
  if (titles.empty()) return lines;
  lines.emplace_back("Titles Held:");
  for (const auto& [title, count] : titles)
    lines.push_back("  " + title + " (" + CountText(count, "reign") + ")");
  std::string bytes;  // one buffer for every title's log
  for (const auto& [title, count] : titles) {
    bytes.clear();  // a larger log is read into new memory without copying this one there first
    // After a failed read, no partial bytes may be taken for the title's log.
    if (!ctx.fs.ReadAll(TitleExpandedLog(title), bytes)) bytes.clear();
    AppendReigns(bytes, wrestler, title, lines);
  }
  return lines;
}

database::ListTable TitleListTable(ChronixContext& ctx) {
  database::ListTable out;
  out.columns.assign(std::begin(kTitleListColumns), std::end(kTitleListColumns));
  // Roster titles are numbered from 1, up to and including TitleCount.
  for (int t = 1; t <= ctx.db.TitleCount(); ++t) {
    const database::Title& title = ctx.db.titles[t];
    const std::string name = title.displayName.Str();
    const std::string type =
        title.matchType >= 1 && title.matchType <= 5 ? kMatchTypeTexts[title.matchType - 1] : "";
    std::int64_t matches = 0;
    std::int64_t changes = 0;
    platform::TextReader in = ctx.fs.OpenText(TitleRawLog(name));
    TitleMatchEntry e;
    while (ReadEntry(in, e)) {
      ++matches;
      if (e.flag == 1) ++changes;
    }
    out.rows.push_back({name, type, std::to_string(matches), std::to_string(changes)});
  }
  return out;
}

int ArchivedCardCount(platform::FileSystem& fs) {
  return database::CardArchiveReader(fs).CardCount();
}

database::ListTable HoldersTable(ChronixContext& ctx, std::string_view title) {
  database::ListTable out;
  out.columns.assign(std::begin(kHoldersColumns), std::end(kHoldersColumns));
  if (title.empty()) return out;
  struct HolderRow {
    std::string name;
    std::int64_t stored = 0;  // -start while the reign runs, its length in cards once it ended
    std::int64_t defenses = 0;
  };
  const std::int64_t cardCount = ArchivedCardCount(ctx.fs);
  std::vector<HolderRow> rows;
  platform::TextReader in = ctx.fs.OpenText(TitleRawLog(title));
  TitleMatchEntry e;
  while (ReadEntry(in, e)) {
    if (e.flag == 1) {
      // The next change closes the open reign: won at card 10 and lost at card 14, it holds -10 +
      // 14 = 4.
      if (!rows.empty()) rows.back().stored += e.card;
      rows.push_back({e.holder, -static_cast<std::int64_t>(e.card), 0});
    } else if (!rows.empty()) {
      // Matches before the first change have no holder row to count for and are left out.
      ++rows.back().defenses;
    }
  }
  // Counting down puts the latest reign on top while each keeps its number in log order.
  for (std::size_t k = rows.size(); k >= 1; --k) {
    const HolderRow& row = rows[k - 1];
    // A negative value marks the reign still running: started at card 10 with 25 cards archived,
    // it shows -10 + 25 as "15+".
    const std::string cards =
        row.stored >= 0 ? std::to_string(row.stored) : std::to_string(row.stored + cardCount) + "+";
    out.rows.push_back({std::to_string(k), row.name, cards, std::to_string(row.defenses)});
  }
  return out;
}

std::string TitleDefenses(ChronixContext& ctx, std::string_view title, int reign,
                          bool ignoreDefenses) {
  std::string text;
  int k = 0;
  platform::TextReader in = ctx.fs.OpenText(TitleRawLog(title));
  TitleMatchEntry e;
  while (ReadEntry(in, e)) {
    if (e.flag != 0) ++k;
    // For reign 2 this takes the entries while k is 2, then the change that raises k to 3; the
    // flag test keeps out the defenses of reign 3.
    const bool inSelection = reign == 0 || reign == k || (reign + 1 == k && e.flag == 1);
    if (!inSelection || (ignoreDefenses && e.flag != 1)) continue;
    std::string shown = "At \"" + e.overview + "\" (" + OrdinalText(e.card) + " card):\r\n";
    for (std::string_view piece : SplitPieces(e.resultPart, "||")) {
      shown.append(piece);
      shown.append("\r\n");
    }
    shown.append(e.afterPart);
    // The text so far always ends with a line end, so the pipes of this entry cannot join
    // with earlier ones: replacing them here is replacing them in the whole text.
    text.append(ReplaceAll(shown, "||", "\r\n"));
    text.append("\r\n");
    // A filled after part has no line end of its own, so the first CR LF only closes it and this
    // one makes the blank line between matches.
    if (!e.afterPart.empty()) text.append("\r\n");
  }
  return text;
}

}  // namespace kav::history
