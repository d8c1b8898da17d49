// Reading one match result sentence.
#include "history/result_line.h"

#include <algorithm>
#include <array>
#include <vector>

#include "database/character_list.h"
#include "database/participants.h"
#include "history/text_pieces.h"

namespace kav::history {

namespace {

constexpr std::string_view kStopWords[] = {"defeated", "after", "by",     "made",    "pinned",
                                           "submit",   "when",  "with",   "drew",    "won",
                                           "in",       "via",   "passed", "battled", "falls"};

// The bytes that begin some stop word: most words are names, and a word that begins with none
// of them is no stop word.
constexpr std::array<bool, 256> kStopWordStarts = [] {
  std::array<bool, 256> starts{};
  for (std::string_view w : kStopWords) starts[static_cast<unsigned char>(w.front())] = true;
  return starts;
}();

bool IsStopWord(std::string_view word) {
  if (word.empty() || !kStopWordStarts[static_cast<unsigned char>(word.front())]) return false;
  return std::find(std::begin(kStopWords), std::end(kStopWords), word) != std::end(kStopWords);
}

constexpr std::string_view kLeftoverLog = "parselog_leftover.txt";

// A draw is often told with team names followed by their members in parentheses; the members
// take the team's place, together with everything back to the " and " before the team name:
// while the text holds a "(" with a ")" after it, the text becomes what stands up to the end of
// the last " and " that ends before the character in front of the first "(" (nothing without
// one), then the text between the "(" and the first ")" after it, then the text after that ")".
//
// Every step only removes characters, so the text is kept as a list of the characters still in
// it and each search goes on from where the last one left off: one pass, however many notes.
void ExpandTeamNotes(std::string& text) {
  if (text.find('(') == std::string::npos) return;
  constexpr std::string_view kAnd = " and ";
  database::CharacterList list(text.size());
  const std::size_t head = list.head, tail = list.tail;
  const std::vector<std::size_t>&next = list.next, &prev = list.prev;
  // True when the characters ending at `last` read " and ".
  auto endsAnd = [&](std::size_t last) {
    std::size_t x = last;
    for (std::size_t k = kAnd.size(); k-- > 0;) {
      if (x == head || text[x] != kAnd[k]) return false;
      x = prev[x];
    }
    return true;
  };

  std::size_t openFrom = next[head];
  std::size_t closeFrom = head;
  for (;;) {
    std::size_t open = openFrom;
    while (open != tail && text[open] != '(') open = next[open];
    if (open == tail) break;
    std::size_t close =
        closeFrom != head && closeFrom != tail && closeFrom > open ? closeFrom : next[open];
    while (close != tail && text[close] != ')') close = next[close];
    if (close == tail) break;  // an unclosed note stays as it is

    // The " and " must end before the character in front of the "(".
    std::size_t last = prev[open] == head ? head : prev[prev[open]];
    while (last != head && !endsAnd(last)) last = prev[last];
    const std::size_t firstGone = last == head ? next[head] : next[last];
    const std::size_t before = prev[firstGone];
    list.Unlink(firstGone, open);
    const std::size_t afterClose = next[close];
    list.Unlink(close, close);
    openFrom = next[before];
    closeFrom = afterClose;
  }
  text = list.Collect(text);
}

}  // namespace

const RosterPersons& RosterNamesOf(ChronixContext& ctx, std::string_view text,
                                   RosterPersons& scratch) {
  scratch.names.clear();
  scratch.positions.clear();
  const auto add = [&](std::int32_t index) {
    // A participant text names at most kMaxNamesPerText people; a damaged line with thousands
    // of commas would otherwise make every one of them a participant, and every participant's
    // history entry repeats the whole list.
    if (scratch.names.size() == kMaxNamesPerText) return;
    if (index >= 1 && index <= ctx.db.WrestlerCount()) {
      const std::vector<std::string_view>* measured =
          ctx.scratch ? &ctx.scratch->rosterNames : nullptr;
      scratch.names.push_back(measured && static_cast<std::size_t>(index) < measured->size()
                                  ? (*measured)[index]
                                  : ctx.db.wrestlers[index].name.View());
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
  ParseResultLine(ctx, sentence, keywordPosition, reading, out);
  return out;
}

void ParseResultLine(ChronixContext& ctx, std::string_view sentence, std::size_t keywordPosition,
                     Reading reading, ParticipantList& out) {
  if (!ctx.scratch) {  // working space of its own when the caller lends none
    ParseScratch local;
    ChronixContext withScratch = ctx;
    withScratch.scratch = &local;
    ParseResultLine(withScratch, sentence, keywordPosition, reading, out);
    return;
  }
  out.participants.clear();
  out.matchKind = -1;
  ParseScratch& work = *ctx.scratch;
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
    AppendParseLog(ctx.fs, work.leftoverLog, kLeftoverLog,
                   work.held ? &work.held->leftover : nullptr, {line});
    return;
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
  AppendParseLog(ctx.fs, work.leftoverLog, kLeftoverLog, work.held ? &work.held->leftover : nullptr,
                 {line});
  const std::string_view others = std::string_view(line).substr(othersAt);

  const RosterPersons& persons = RosterNamesOf(ctx, others, scratch);
  const std::size_t firstSide = persons.names.size() / 2;
  for (std::size_t i = 0; i < persons.names.size(); ++i) {
    const int code = reading == Reading::Win ? 0 : (i < firstSide ? 2 : 3);
    out.participants.push_back({persons.names[i], code, persons.positions[i]});
  }
}

}  // namespace kav::history
