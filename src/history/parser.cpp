#include "history/parser.h"

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "history/history_files.h"
#include "history/result_line.h"
#include "history/text_pieces.h"
#include "history/title_tracker.h"
#include "ratings/card_archive.h"

namespace kav::history {

namespace {

// Tried in this order: the first that occurs decides, wherever it stands in the sentence.
constexpr std::string_view kWinKeywords[] = {" pinned ", " defeated ", " made ", " beat ",
                                             " won a"};
constexpr std::string_view kDrawKeywords[] = {
    " a draw ", " a double countout ", " a double disqualification ", " a no contest ", " drew "};
constexpr char kResultLetters[] = "lwde";

// The 1-based position of the first keyword of the list that occurs, 0 when none does.
std::size_t KeywordPosition(std::string_view text, std::span<const std::string_view> keywords) {
  for (std::string_view k : keywords)
    if (const std::size_t at = text.find(k); at != std::string_view::npos) return at + 1;
  return 0;
}

// A match that took place carries its time, as in "0:12:34": the first colon of some line has
// the next colon exactly three characters further on.
bool ShowsTime(std::string_view line) {
  const std::size_t first = line.find(':');
  if (first == std::string_view::npos) return false;
  const std::size_t next = line.find(':', first + 1);
  return next != std::string_view::npos && next == first + 3;
}

// Removes every note that opens with `open` and closes with the first `close` after it, from the
// character before the opening through the closing. A note without its closing ends the removal;
// the rest of the text stays.
void RemoveNotes(std::string& text, std::string_view open, char close) {
  while (true) {
    const std::size_t at = text.find(open);
    if (at == std::string::npos) return;
    const std::size_t end = text.find(close, at + open.size());
    if (end == std::string::npos) return;
    const std::size_t from = at > 0 ? at - 1 : 0;
    text.erase(from, end - from + 1);
  }
}

std::string JoinLines(const std::vector<std::string>& lines, std::size_t first, std::size_t end) {
  std::string out;
  for (std::size_t i = first; i < end; ++i) {
    if (i != first) out.append("||");
    out.append(lines[i]);
  }
  return out;
}

class ArchiveParse {
 public:
  explicit ArchiveParse(ChronixContext& ctx) : ctx_(ctx) {
    for (const auto& pair : ctx.run.cardNameMap) {
      if (pair.cardName.View().empty()) continue;  // an empty card name would match everywhere
      nameMap_.push_back(
          {pair.cardName.Str(), pair.rosterName.Str() + " [as " + pair.cardName.Str() + "]"});
    }
  }

  void Segment(int card, const std::string& overview, const ratings::CardSegment& segment) {
    const std::span<const std::string> kept = segment.Lines();
    lines_.assign(kept.begin(), kept.end());
    bool hasTime = false;
    if (!lines_.empty()) {
      debug_.clear();
      for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i) debug_.append("\r\n");
        debug_.append(lines_[i]);
      }
      ctx_.fs.AppendLogLine(debug_, "debug.log");
    }
    for (std::string& line : lines_) {
      if (!hasTime && ShowsTime(line)) hasTime = true;
      for (const auto& [cardName, replacement] : nameMap_)
        if (line.find(cardName) != std::string::npos)
          line = ReplaceAll(line, cardName, replacement);
    }
    const std::size_t boundary =
        std::min<std::size_t>(segment.noteBoundary > 0 ? segment.noteBoundary : 0, lines_.size());
    if (segment.bye || !hasTime || Contains(segment.header, "Interview") ||
        Contains(segment.header, "Announcement"))
      return;

    std::string sentence = ratings::ResultSentence(lines_).text;
    std::string whenClause;
    if (const std::size_t when = sentence.find(" when ");
        when != std::string::npos && !Contains(sentence, " passed out ")) {
      whenClause = sentence.substr(when);
      sentence.resize(when);
    }
    RemoveNotes(sentence, "(w/", ')');
    RemoveNotes(sentence, "[as ", ']');

    const std::size_t win = KeywordPosition(sentence, kWinKeywords);
    const std::size_t draw = KeywordPosition(sentence, kDrawKeywords);
    if (win == 0 && draw == 0) {
      ctx_.fs.AppendLogLine(sentence, "parselog.txt");
      return;
    }
    ParticipantList result;
    if (win != 0) result = ParseResultLine(ctx_, sentence + whenClause, win, Reading::Win);
    if (draw != 0) result = ParseResultLine(ctx_, sentence + whenClause, draw, Reading::Draw);

    const std::string fullSentence = ratings::ResultSentence(lines_).text;
    TitleChanges titles = TrackTitleChanges(ctx_, lines_, boundary, fullSentence);
    const std::string resultPart = JoinLines(lines_, 0, boundary);
    const std::string afterPart = JoinLines(lines_, boundary, lines_.size());

    for (std::size_t i = 0; i < titles.changes.size(); ++i) {
      TitleChange& change = titles.changes[i];
      if (change.flag != 2) continue;
      TitleHolding& holding = titles.holdings[i];
      const std::string& t = change.title;
      const std::string handedOver = "The " + t + " was handed over to " + change.holder;
      const std::string note = "(" + change.holder + " won the " + t + ".)";
      AppendEntry(ctx_.fs, TitleRawLog(t),
                  TitleMatchEntry{overview, card, handedOver, note, change.holder, 1});
      AppendEntry(ctx_.fs, TitleExpandedLog(t),
                  TitleHolderEntry{overview, card, segment.header, handedOver, note, holding.person,
                                   1, holding.partners});
      AppendEntry(ctx_.fs, HolderExpandedLog(holding.person),
                  HolderTitleEntry{overview, card, handedOver, note, t, 1});
      change.flag = 0;
      holding.flag = 0;
    }

    const std::string count = std::to_string(titles.holdings.size());
    std::string summary;
    for (std::size_t i = 0; i < result.participants.size(); ++i) {
      const Participant& p = result.participants[i];
      if (i) summary.push_back('|');
      summary.append("[\\").append(p.name).push_back(':');
      summary.push_back(kResultLetters[p.resultCode & 3]);
      summary.append(":").append(count).append("\\]");
    }

    for (const TitleChange& change : titles.changes)
      AppendEntry(
          ctx_.fs, TitleRawLog(change.title),
          TitleMatchEntry{overview, card, resultPart, afterPart, change.holder, change.flag});
    for (const TitleHolding& h : titles.holdings) {
      AppendEntry(ctx_.fs, TitleExpandedLog(h.title),
                  TitleHolderEntry{overview, card, segment.header, resultPart, afterPart, h.person,
                                   h.flag, h.partners});
      AppendEntry(ctx_.fs, HolderExpandedLog(h.person),
                  HolderTitleEntry{overview, card, resultPart, afterPart, h.title, h.flag});
    }
    MatchEntry entry{overview,  card, segment.header,  summary, resultPart,
                     afterPart, {},   result.matchKind};
    for (const Participant& p : result.participants) {
      entry.letter = std::string(1, kResultLetters[p.resultCode & 3]);
      AppendEntry(ctx_.fs, WrestlerFile(p.name), entry);
    }
  }

 private:
  const std::string& WrestlerFile(const std::string& name) {
    auto [it, added] = wrestlerFiles_.try_emplace(name);
    if (added) it->second = WrestlerHistoryFile(name);
    return it->second;
  }

  ChronixContext& ctx_;
  std::vector<std::pair<std::string, std::string>> nameMap_;  // card name, its replacement
  std::vector<std::string> lines_;
  std::string debug_;
  std::unordered_map<std::string, std::string> wrestlerFiles_;
};

void EmptyHistoryFolder(platform::FileSystem& fs) {
  const std::string folder(kHistoryFolder);
  fs.CreateFolder(folder);
  for (const std::string& name : fs.List(folder + "\\*.*")) fs.Delete(folder + "\\" + name);
}

}  // namespace

void ParseCardArchive(ChronixContext& ctx, const ParseProgress& progress) {
  EmptyHistoryFolder(ctx.fs);
  ratings::CardArchiveReader archive(ctx.fs);
  for (const char* pattern : {"log??.log", "log?.log"})
    for (const std::string& name : ctx.fs.List(pattern)) ctx.fs.Delete(name);
  if (progress.open) progress.open(kParseCaption, archive.CardCount());
  platform::TextReader overviews = ctx.fs.OpenText("card.ovv");

  ArchiveParse parse(ctx);
  std::string overview;
  while (archive.NextCard()) {
    const int card = archive.CardNumber();
    if (progress.set) progress.set(card);
    overview = overviews.ReadLine();
    while (const ratings::CardSegment* segment = archive.NextSegment())
      parse.Segment(card, overview, *segment);
  }
  if (progress.close) progress.close();
}

}  // namespace kav::history
