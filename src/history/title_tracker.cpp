// Reading the title lines of one match.
#include "history/title_tracker.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "database/participants.h"
#include "history/result_line.h"
#include "history/text_pieces.h"
#include "platform/byte_words.h"

namespace kav::history {

namespace {

// A title line tells who won or retained "the" title; " won a Royal Rumble" names no title.
constexpr std::string_view kWon = " won the ";
constexpr std::string_view kRetained = " retained the ";

// Where a line's first " won the " and, when it has none, its first " retained the " begin;
// npos when it has neither. One walk over the line, eight bytes at a time: most after lines are
// no title lines, and only a blank followed by "w" or "r" is looked at closer.
struct TitleWord {
  std::size_t at = std::string_view::npos;
  int flag = 0;  // 1 won, 0 retained
};
TitleWord FindTitleWord(std::string_view line) {
  namespace bytes = platform::bytes;
  TitleWord found;
  const auto lookAt = [&](std::size_t at) {  // true when the walk can stop
    if (line.substr(at, kWon.size()) == kWon) {
      found = {at, 1};
      return true;
    }
    if (found.at == std::string_view::npos && line.substr(at, kRetained.size()) == kRetained)
      found = {at, 0};
    return false;
  };
  std::size_t at = 0;
  for (; at + 9 <= line.size(); at += 8) {
    const std::uint64_t next = bytes::Load8(line.data() + at + 1);
    std::uint64_t marks = bytes::BytesEqual(bytes::Load8(line.data() + at), ' ') &
                          (bytes::BytesEqual(next, 'w') | bytes::BytesEqual(next, 'r'));
    for (; marks != 0; marks &= marks - 1)
      if (lookAt(at + static_cast<std::size_t>(std::countr_zero(marks)) / 8)) return found;
  }
  for (; at + 1 < line.size(); ++at)
    if (line[at] == ' ' && (line[at + 1] == 'w' || line[at + 1] == 'r') && lookAt(at)) return found;
  return found;
}

std::string_view TitleAfter(std::string_view line, std::size_t from) {
  std::string_view title = from <= line.size() ? line.substr(from) : std::string_view();
  while (!title.empty() && (title.back() == ')' || title.back() == '.')) title.remove_suffix(1);
  return title;
}

std::string_view HolderBefore(std::string_view line, std::size_t at) {
  std::string_view holder = line.substr(0, at);
  while (!holder.empty() && holder.front() == '(') holder.remove_prefix(1);
  return holder;
}

// The holder's note in the sentence: the first place where the holder stands followed by " (",
// and from that blank through the next ")"; empty when there is none.
std::string_view HolderNote(std::string_view sentence, std::string_view holder) {
  constexpr std::string_view kOpen = " (";
  std::size_t at;
  if (holder.size() + kOpen.size() > 64) {
    at = FindText(sentence, std::string(holder).append(kOpen));
  } else {
    // The first occurrence of the holder that " (" follows is the first of the two together.
    at = sentence.find(holder);
    while (at != std::string_view::npos &&
           sentence.substr(at + holder.size()).substr(0, kOpen.size()) != kOpen)
      at = sentence.find(holder, at + 1);
  }
  if (at == std::string_view::npos) return {};
  const std::size_t blank = at + holder.size();
  const std::size_t close = sentence.find(')', blank + 2);
  if (close == std::string_view::npos) return {};
  return sentence.substr(blank, close - blank + 1);
}

int FindTitleName(const std::vector<std::string_view>& titleNames, std::string_view title) {
  for (std::size_t i = 0; i < titleNames.size(); ++i)
    if (titleNames[i] == title) return static_cast<int>(i);
  return -1;
}

}  // namespace

TitleChanges TrackTitleChanges(ChronixContext& ctx, std::span<const std::string> afterLines,
                               std::size_t firstAfterLine, std::string_view sentence) {
  std::vector<std::string>& lastHolders = ctx.state.lastHolderList;
  if (lastHolders.size() < ctx.db.titleNameList.size())
    lastHolders.resize(ctx.db.titleNameList.size());

  if (!ctx.scratch) {  // working space of its own when the caller lends none
    ParseScratch local;
    ChronixContext withScratch = ctx;
    withScratch.scratch = &local;
    return TrackTitleChanges(withScratch, afterLines, firstAfterLine, sentence);
  }
  ParseScratch& work = *ctx.scratch;
  // The titles' names measured once (a NameText knows no length of its own).
  std::vector<std::string_view>& titleNames = work.titleNames;
  if (titleNames.size() != ctx.db.titleNameList.size()) {
    titleNames.clear();
    for (const database::NameText& name : ctx.db.titleNameList) titleNames.push_back(name.View());
  }
  // Most after lines hold no title: those become places in the order of the entries, and only
  // the lines with a title become records.
  constexpr std::size_t kNoTitle = static_cast<std::size_t>(-1);
  std::vector<std::size_t>& order = work.titleOrder;
  order.clear();
  std::vector<TitleChange> entries;
  std::string& logLine = work.line;
  std::string& holder = work.holder;
  for (std::size_t g = firstAfterLine; g < afterLines.size(); ++g) {
    const std::string& line = afterLines[g];
    std::string_view holderText, title;
    int flag = 0;
    if (const TitleWord word = FindTitleWord(line); word.at != std::string_view::npos) {
      holderText = HolderBefore(line, word.at);
      title = TitleAfter(line, word.at + (word.flag == 1 ? kWon : kRetained).size());
      flag = word.flag;
    }
    // The sentence may carry the holder's note: a manager "(w/ M)" or a team's members.
    const std::string_view note =
        holderText.empty() ? std::string_view() : HolderNote(sentence, holderText);
    const char flagDigit = static_cast<char>('0' + flag);
    ctx.fs.AppendLogLinePieces(
        work.LogOf(ctx.fs, work.titlesLog, "titles.log"),
        {line, " => ", title, ", ", holderText, note, ", ", std::string_view(&flagDigit, 1)});
    holder.assign(holderText).append(note);
    if (const std::size_t manager = FindText(holder, " (w/"); manager != std::string::npos)
      holder.resize(manager);
    if (const int index = FindTitleName(titleNames, title); index >= 0) {
      std::string& last = lastHolders[index];
      if (flag == 0 && last != holder &&
          database::SameParticipants(ctx.fs, ctx.db, last, holder) == 0)
        flag = 2;
      last = holder;
    }
    if (title.empty()) {
      order.push_back(kNoTitle);
    } else {
      order.push_back(entries.size());
      entries.push_back({holder, std::string(title), flag});
    }
  }

  // Lines without a title go; the last entry takes the place of each one removed.
  for (std::size_t i = 0; i < order.size();) {
    if (order[i] == kNoTitle) {
      order[i] = order.back();
      order.pop_back();
    } else {
      ++i;
    }
  }

  TitleChanges out;
  out.changes.reserve(order.size());
  for (const std::size_t e : order) out.changes.push_back(std::move(entries[e]));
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
