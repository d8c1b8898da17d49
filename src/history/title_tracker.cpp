#include "history/title_tracker.h"

#include <algorithm>
#include <vector>

#include "database/participants.h"
#include "history/result_line.h"
#include "history/text_pieces.h"

namespace kav::history {

namespace {

// The first occurrence of a pattern; a long one (a holder of a damaged line can be a megabyte)
// is searched for with its prefix table (Knuth-Morris-Pratt), in time linear in the text, where a
// plain search could compare the pattern again at every position.
std::size_t FindLong(std::string_view text, std::string_view pattern) {
  constexpr std::size_t kLong = 64;
  if (pattern.size() <= kLong) return text.find(pattern);
  std::vector<std::size_t> border(pattern.size(), 0);
  for (std::size_t i = 1, k = 0; i < pattern.size(); ++i) {
    while (k > 0 && pattern[i] != pattern[k]) k = border[k - 1];
    if (pattern[i] == pattern[k]) ++k;
    border[i] = k;
  }
  for (std::size_t i = 0, k = 0; i < text.size(); ++i) {
    while (k > 0 && text[i] != pattern[k]) k = border[k - 1];
    if (text[i] == pattern[k]) ++k;
    if (k == pattern.size()) return i + 1 - k;
  }
  return std::string_view::npos;
}

constexpr std::string_view kWon = " won ";
constexpr std::string_view kRetained = " retained ";

std::string TitleAfter(std::string_view line, std::size_t from) {
  std::string_view title = from <= line.size() ? line.substr(from) : std::string_view();
  while (!title.empty() && (title.back() == ')' || title.back() == '.')) title.remove_suffix(1);
  return std::string(title);
}

std::string HolderBefore(std::string_view line, std::size_t at) {
  std::string_view holder = line.substr(0, at);
  while (!holder.empty() && holder.front() == '(') holder.remove_prefix(1);
  return std::string(holder);
}

int FindTitleName(const database::Database& db, std::string_view title) {
  for (std::size_t i = 0; i < db.titleNameList.size(); ++i)
    if (db.titleNameList[i] == title) return static_cast<int>(i);
  return -1;
}

}  // namespace

TitleChanges TrackTitleChanges(ChronixContext& ctx, std::span<const std::string> afterLines,
                               std::size_t firstAfterLine, std::string_view sentence) {
  std::vector<std::string>& lastHolders = ctx.state.lastHolderList;
  if (lastHolders.size() < ctx.db.titleNameList.size())
    lastHolders.resize(ctx.db.titleNameList.size());

  ParseScratch local;
  ParseScratch& work = ctx.scratch ? *ctx.scratch : local;
  std::vector<TitleChange> entries;
  entries.reserve(afterLines.size() - std::min(firstAfterLine, afterLines.size()));
  std::string& logLine = work.line;
  for (std::size_t g = firstAfterLine; g < afterLines.size(); ++g) {
    const std::string& line = afterLines[g];
    TitleChange e;
    if (const std::size_t won = FindText(line, kWon); won != std::string::npos) {
      e.holder = HolderBefore(line, won);
      e.title = TitleAfter(line, won + 9);  // after " won the "
      e.flag = 1;
    } else if (const std::size_t kept = FindText(line, kRetained); kept != std::string::npos) {
      e.holder = HolderBefore(line, kept);
      e.title = TitleAfter(line, kept + 14);  // after " retained the "
      e.flag = 0;
    }
    // The sentence may carry the holder's note: a manager "(w/ M)" or a team's members.
    if (!e.holder.empty()) {
      const std::size_t at = FindLong(sentence, e.holder + " (");
      if (at != std::string_view::npos) {
        const std::size_t blank = at + e.holder.size();
        const std::size_t close = sentence.find(')', blank + 2);
        if (close != std::string_view::npos)
          e.holder.append(sentence.substr(blank, close - blank + 1));
      }
    }
    logLine.assign(line);
    logLine.append(" => ").append(e.title).append(", ").append(e.holder).append(", ");
    logLine.push_back(static_cast<char>('0' + e.flag));
    ctx.fs.AppendLogLines(work.LogOf(ctx.fs, work.titlesLog, "titles.log"), {logLine});
    if (const std::size_t manager = FindText(e.holder, " (w/"); manager != std::string::npos)
      e.holder.resize(manager);
    if (const int index = FindTitleName(ctx.db, e.title); index >= 0) {
      std::string& last = lastHolders[index];
      if (e.flag == 0 && last != e.holder &&
          database::SameParticipants(ctx.fs, ctx.db, last, e.holder) == 0)
        e.flag = 2;
      last = e.holder;
    }
    entries.push_back(std::move(e));
  }

  // Lines without a title go; the last entry takes the place of each one removed.
  for (std::size_t i = 0; i < entries.size();) {
    if (entries[i].title.empty()) {
      entries[i] = std::move(entries.back());
      entries.pop_back();
    } else {
      ++i;
    }
  }

  TitleChanges out;
  out.changes = std::move(entries);
  for (const TitleChange& c : out.changes) out.holdings.push_back({c.holder, c.title, c.flag, {}});
  RosterPersons& scratch = work.persons;
  for (std::size_t g = 0; g < out.changes.size(); ++g) {
    const std::vector<std::string_view>& persons =
        RosterNamesOf(ctx, out.changes[g].holder, scratch).names;
    if (persons.size() < 2) continue;
    for (std::size_t h = 0; h < persons.size(); ++h) {
      std::string partners = "|";
      for (std::size_t o = 0; o < persons.size(); ++o) {
        if (o == h) continue;
        partners.append(persons[o]);
        partners.push_back('|');
      }
      if (h == 0) {
        out.holdings[g].person = std::string(persons[0]);
        out.holdings[g].partners = std::move(partners);
      } else {
        out.holdings.push_back({std::string(persons[h]), out.changes[g].title, out.changes[g].flag,
                                std::move(partners)});
      }
    }
  }

  if (!out.holdings.empty()) {
    const auto titles2 = work.LogOf(ctx.fs, work.titles2Log, "titles2.log");
    ctx.fs.AppendLogLines(titles2, {"", sentence});
    for (const TitleHolding& h : out.holdings) {
      logLine.assign(h.title).append(" - ").append(h.person).append(" - ");
      logLine.append(std::to_string(h.flag));
      ctx.fs.AppendLogLines(titles2, {logLine});
    }
  }
  return out;
}

}  // namespace kav::history
