#include "history/result_line.h"

#include <algorithm>

#include "database/participants.h"
#include "history/text_pieces.h"

namespace kav::history {

namespace {

constexpr std::string_view kStopWords[] = {"defeated", "after", "by",     "made",    "pinned",
                                           "submit",   "when",  "with",   "drew",    "won",
                                           "in",       "via",   "passed", "battled", "falls"};

bool IsStopWord(std::string_view word) {
  return std::find(std::begin(kStopWords), std::end(kStopWords), word) != std::end(kStopWords);
}

constexpr std::string_view kLeftoverLog = "parselog_leftover.txt";

// A draw is often told with team names followed by their members in parentheses; the members
// take the team's place, together with everything back to the " and " before the team name.
void ExpandTeamNotes(std::string& text) {
  while (true) {
    const std::size_t open = text.find('(');
    if (open == std::string::npos) return;
    const std::size_t close = text.find(')', open + 1);
    if (close == std::string::npos) return;  // an unclosed note stays as it is
    std::size_t keep = 0;
    if (open >= 1) {
      const std::size_t limit = open - 1;  // the " and " must end before this character
      if (limit >= 5) {
        const std::size_t at = text.rfind(" and ", limit - 5);
        if (at != std::string::npos) keep = at + 5;
      }
    }
    text = text.substr(0, keep) + text.substr(open + 1, close - open - 1) + text.substr(close + 1);
  }
}

}  // namespace

std::vector<std::string_view> RosterNamesOf(ChronixContext& ctx, std::string_view text) {
  if (ctx.rosterNames) {
    if (auto found = ctx.rosterNames->find(text); found != ctx.rosterNames->end())
      return found->second;
  }
  std::vector<std::string_view> names;
  for (const std::int32_t index : database::SplitParticipants(ctx.fs, ctx.db, text).positions) {
    if (index >= 1 && index <= ctx.db.WrestlerCount())
      names.push_back(ctx.db.wrestlers[index].name.View());
    else
      names.emplace_back();
  }
  if (ctx.rosterNames) ctx.rosterNames->emplace(std::string(text), names);
  return names;
}

ParticipantList ParseResultLine(ChronixContext& ctx, std::string_view sentence,
                                std::size_t keywordPosition, Reading reading) {
  ParticipantList out;
  std::string text(sentence);
  if (!text.empty() && text.back() == ':') {
    while (!text.empty() && text.back() == ':') text.pop_back();
    text.append(" via ");
  }

  std::size_t scanFrom = 0;  // the first blank at or after this index starts the scan
  if (reading == Reading::Win) {
    const std::size_t winnersEnd =
        std::min(keywordPosition > 0 ? keywordPosition - 1 : 0, text.size());
    // The participant operations clean the text first themselves (cleaning twice changes
    // nothing), so the winners and the others go to them as they stand.
    const std::string_view winners = TrimBlanks(std::string_view(text).substr(0, winnersEnd));
    for (std::string_view name : RosterNamesOf(ctx, winners)) out.participants.push_back({name, 1});
    out.matchKind = out.participants.size() == 1 ? 1 : 2;
    scanFrom = keywordPosition;
  } else {
    std::string withBlank = " ";
    withBlank.append(text);
    text.swap(withBlank);
    ExpandTeamNotes(text);
  }

  // The participants that follow run up to the first stop word; each word must end in a blank.
  const std::size_t first = text.find(' ', scanFrom);
  std::size_t stop = std::string::npos;
  std::string_view stopWord;
  if (first != std::string::npos) {
    std::size_t word = first + 1;
    while (true) {
      const std::size_t blank = text.find(' ', word);
      if (blank == std::string::npos) break;
      const std::string_view w = std::string_view(text).substr(word, blank - word);
      if (IsStopWord(w)) {
        stop = word - 1;
        stopWord = w;
        break;
      }
      word = blank + 1;
    }
  }

  if (stop == std::string::npos) {
    std::string line = "Couldn't identify: ";
    if (reading == Reading::Win && keywordPosition >= 1 && keywordPosition - 1 < text.size())
      line.append(text.substr(keywordPosition - 1));
    ctx.fs.AppendLogLine(line, kLeftoverLog);
    return out;
  }

  std::string_view part = reading == Reading::Win
                              ? std::string_view(text).substr(first, stop - first)
                              : std::string_view(text).substr(0, stop);
  if (stopWord == "falls") {  // "Y 2 falls to 1"
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    while (!part.empty() && part.back() >= '0' && part.back() <= '9') part.remove_suffix(1);
  }
  const std::string others = ReplaceAll(TrimBlanks(part), " and ", ", ");
  ctx.fs.AppendLogLine("Found next: " + others, kLeftoverLog);

  const std::vector<std::string_view> names = RosterNamesOf(ctx, others);
  const std::size_t firstSide = names.size() / 2;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int code = reading == Reading::Win ? 0 : (i < firstSide ? 2 : 3);
    out.participants.push_back({names[i], code});
  }
  return out;
}

}  // namespace kav::history
