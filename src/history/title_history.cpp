// The title side of the history.
#include "history/title_history.h"

#include <algorithm>
#include <unordered_map>

#include "database/card_archive.h"
#include "history/history_files.h"
#include "history/ordinal_text.h"
#include "history/text_pieces.h"

namespace kav::history {

namespace {

constexpr const char* kTitleListColumns[] = {"Title Name", "Type", "Matches", "Changes"};
constexpr const char* kHoldersColumns[] = {"#", "Name", "Cards", "Defenses"};
constexpr const char* kMatchTypeTexts[] = {"SNG", "TAG", "6MN", "8MN", "10M"};
constexpr std::size_t kWrapWidth = 80;  // a line of the game's that long goes on without a blank

std::string Plural(std::int64_t count, std::string_view word) {
  std::string text = std::to_string(count) + " " + std::string(word);
  if (count != 1) text.push_back('s');
  return text;
}

std::string_view StripNoteMarks(std::string_view text) {
  auto mark = [](char c) { return c == '(' || c == ')' || c == ' '; };
  while (!text.empty() && mark(text.front())) text.remove_prefix(1);
  while (!text.empty() && mark(text.back())) text.remove_suffix(1);
  return text;
}

// A stored after part with its lines joined as the game wrapped them: with no blank after a line
// of exactly 80 characters, else with one; so a note wrapped anywhere reads whole.
std::string WrapsJoined(std::string_view afterPart) {
  std::string text;
  const std::vector<std::string_view> lines = SplitPieces(afterPart, "||");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0 && lines[i - 1].size() != kWrapWidth) text.push_back(' ');
    text.append(lines[i]);
  }
  return text;
}

std::string SourceLine(std::string_view storedSource) {
  const std::string joined = WrapsJoined(storedSource);
  const std::string_view startSource = joined;
  std::string line = "          From: ";
  std::size_t at = startSource.find(" won the ");
  if (at == std::string_view::npos) at = startSource.find(" retained the ");
  if (at != std::string_view::npos)
    line.append(StripNoteMarks(startSource.substr(0, at)));
  else if (startSource.empty())
    line.append("vacant");
  else
    line.append(startSource);
  return line;
}

// One title's walk over its expanded log, collecting the wrestler's reigns. It keeps views into
// the log's bytes, which outlive the walk.
class ReignWalk {
 public:
  ReignWalk(std::string_view wrestler, std::string_view title, std::vector<std::string>& out)
      : wrestler_(wrestler), title_(title), out_(out) {
    partnerMark_.push_back('|');
    partnerMark_.append(wrestler);
    partnerMark_.push_back('|');
  }

  void Take(const TitleHolderLines& e) {
    if (Contains(e.header, "vacant")) {
      source_ = {};
      startSource_ = {};
      previousAfter_ = {};
    }
    if (previousAfter_ != e.afterPart) {
      source_ = previousAfter_;
      previousAfter_ = e.afterPart;
    }
    if (Contains(e.resultPart, "was handed over")) source_ = "(handed over)";
    if (Contains(e.partners, partnerMark_)) return;  // an entry of one of the partners
    if (e.person == wrestler_) {
      if (!holding_) {
        holding_ = true;
        startCard_ = e.card;
        ++reign_;
        defenses_ = 0;
        startOverview_ = e.overview;
        startSource_ = source_;
        startPartners_ = e.partners;
      } else {
        ++defenses_;
      }
    } else if (holding_) {
      ReignHeading();
      out_.push_back("    Won:  " + std::string(startOverview_));
      out_.push_back(SourceLine(startSource_));
      out_.push_back("    Lost: " + std::string(e.overview) + " (" +
                     Plural(static_cast<std::int64_t>(e.card) - startCard_, "card") + ", " +
                     Plural(defenses_, "defense") + ")");
      const std::string after = WrapsJoined(e.afterPart);
      const std::size_t won = after.find(" won the ");
      if (won != std::string::npos) {
        std::string_view before = std::string_view(after).substr(0, won);
        const std::size_t open = before.rfind('(');
        if (open != std::string_view::npos) before = before.substr(open + 1);
        out_.push_back("          To:   " + std::string(before));
      }
      holding_ = false;
    }
  }

  void Finish() {
    if (!holding_) return;
    ReignHeading();
    out_.push_back("    Won:  " + std::string(startOverview_) + " (" +
                   Plural(defenses_, "defense") + " so far)");
    out_.push_back(SourceLine(startSource_));
  }

 private:
  void ReignHeading() {
    if (reign_ == 1) {
      out_.emplace_back();
      out_.emplace_back(title_);
    }
    std::string line = "  " + OrdinalText(reign_) + " reign";
    if (!startPartners_.empty()) line += " (with " + PartnerListText(startPartners_) + ")";
    out_.push_back(std::move(line));
  }

  std::string_view wrestler_;
  std::string_view title_;
  std::vector<std::string>& out_;
  std::string partnerMark_;
  bool holding_ = false;
  int reign_ = 0;
  std::int64_t defenses_ = 0;
  std::int32_t startCard_ = 0;
  std::string_view startOverview_, startSource_, startPartners_, previousAfter_, source_;
};

}  // namespace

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
      auto [it, added] = titleIndex.try_emplace(e.title, titles.size());
      if (added) titles.emplace_back(e.title, 0);
      ++titles[it->second].second;
    }
  }
  if (titles.empty()) return lines;
  lines.emplace_back("Titles Held:");
  for (const auto& [title, count] : titles)
    lines.push_back("  " + title + " (" + Plural(count, "reign") + ")");
  for (const auto& [title, count] : titles) {
    platform::TextReader in = ctx.fs.OpenText(TitleExpandedLog(title));
    ReignWalk walk(wrestler, title, lines);
    TitleHolderLines e;
    while (ReadEntry(in, e)) walk.Take(e);
    walk.Finish();
  }
  return lines;
}

database::ListTable TitleListTable(ChronixContext& ctx) {
  database::ListTable out;
  out.columns.assign(std::begin(kTitleListColumns), std::end(kTitleListColumns));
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
      if (!rows.empty()) rows.back().stored += e.card;
      rows.push_back({e.holder, -static_cast<std::int64_t>(e.card), 0});
    } else if (!rows.empty()) {
      ++rows.back().defenses;
    }
  }
  for (std::size_t k = rows.size(); k >= 1; --k) {
    const HolderRow& row = rows[k - 1];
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
    if (!e.afterPart.empty()) text.append("\r\n");
  }
  return text;
}

}  // namespace kav::history
