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

const RosterPersons& RosterNamesOf(ChronixContext& ctx, std::string_view text,
                                   RosterPersons& scratch) {
  scratch.names.clear();
  scratch.positions.clear();
  const auto add = [&](std::int32_t index) {
    if (index >= 1 && index <= ctx.db.WrestlerCount()) {
      scratch.names.push_back(ctx.db.wrestlers[index].name.View());
      scratch.positions.push_back(index);
    } else {
      scratch.names.emplace_back();
      scratch.positions.push_back(0);
    }
  };
  if (ctx.resolver) {
    ctx.resolver->Resolve(text, scratch.people);
    for (const std::int32_t index : scratch.people.wrestlers) add(index);
  } else {
    for (const std::int32_t index : database::SplitParticipants(ctx.fs, ctx.db, text).positions)
      add(index);
  }
  return scratch;
}

ParticipantList ParseResultLine(ChronixContext& ctx, std::string_view sentence,
                                std::size_t keywordPosition, Reading reading) {
  ParticipantList out;
  ParseScratch local;
  ParseScratch& work = ctx.scratch ? *ctx.scratch : local;
  RosterPersons& scratch = work.persons;
  std::string& text = work.text;
  text.assign(sentence);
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
    const RosterPersons& persons = RosterNamesOf(ctx, winners, scratch);
    for (std::size_t i = 0; i < persons.names.size(); ++i)
      out.participants.push_back({persons.names[i], 1, persons.positions[i]});
    out.matchKind = out.participants.size() == 1 ? 1 : 2;
    scanFrom = keywordPosition;
  } else {
    text.insert(0, 1, ' ');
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
    std::string& line = work.line;
    line.assign("Couldn't identify: ");
    if (reading == Reading::Win && keywordPosition >= 1 && keywordPosition - 1 < text.size())
      line.append(text.substr(keywordPosition - 1));
    ctx.fs.AppendLogLines(work.LogOf(ctx.fs, work.leftoverLog, kLeftoverLog), {line});
    return out;
  }

  std::string_view part = reading == Reading::Win
                              ? std::string_view(text).substr(first, stop - first)
                              : std::string_view(text).substr(0, stop);
  if (stopWord == "falls") {  // "Y 2 falls to 1"
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    while (!part.empty() && part.back() >= '0' && part.back() <= '9') part.remove_suffix(1);
  }
  std::string& line = work.line;
  line.assign("Found next: ");
  const std::size_t othersAt = line.size();
  AppendReplacingAll(line, TrimBlanks(part), " and ", ", ");
  ctx.fs.AppendLogLines(work.LogOf(ctx.fs, work.leftoverLog, kLeftoverLog), {line});
  const std::string_view others = std::string_view(line).substr(othersAt);

  const RosterPersons& persons = RosterNamesOf(ctx, others, scratch);
  const std::size_t firstSide = persons.names.size() / 2;
  for (std::size_t i = 0; i < persons.names.size(); ++i) {
    const int code = reading == Reading::Win ? 0 : (i < firstSide ? 2 : 3);
    out.participants.push_back({persons.names[i], code, persons.positions[i]});
  }
  return out;
}

}  // namespace kav::history
