// The Chronix's parse of the whole card archive into the history folder.
#include "history/parser.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "database/card_archive.h"
#include "database/title_notes.h"
#include "history/file_safe_name.h"
#include "history/history_files.h"
#include "history/history_writer.h"
#include "history/result_line.h"
#include "history/text_pieces.h"
#include "history/title_tracker.h"
#include "platform/byte_words.h"
#include "platform/ordered_work.h"
#include "platform/stop_signals.h"

namespace kav::history {

namespace {

namespace bytes = platform::bytes;

// Tried in this order: the first that occurs decides, wherever it stands in the sentence.
constexpr std::string_view kWinKeywords[] = {" pinned ", " defeated ", " made ", " beat ",
                                             " won a"};
constexpr std::string_view kDrawKeywords[] = {
    " a draw ", " a double countout ", " a double disqualification ", " a no contest ", " drew "};
constexpr char kResultLetters[] = "lwde";

// A card name replaced in a line may make the line at most this long (or keep it as long as it
// was): a cardwre.map pair whose roster name is long, or holds its own card name, would
// otherwise grow a line by its length for every occurrence, pair after pair.
constexpr std::size_t kMaxMappedLine = 64 * 1024;

// Every occurrence replaced, as ReplaceAll does, when the result stays within `limit` or within
// the text's own length; false, with the text as it was, when it would not.
bool ReplaceWithin(std::string& text, std::string_view from, std::string_view to,
                   std::size_t limit) {
  std::size_t count = 0;
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + from.size()))
    ++count;
  if (count == 0) return true;
  const std::size_t size = text.size() - count * from.size() + count * to.size();
  if (size > std::max(limit, text.size())) return false;
  text = ReplaceAll(text, from, to);
  return true;
}

// For each keyword list, the 1-based position of the first occurrence of its first keyword (in
// list order) that occurs at all, 0 when none does. Every keyword begins with a blank, so one
// walk over the blanks of the text finds the first occurrence of each.
struct KeywordPositions {
  std::size_t win = 0;
  std::size_t draw = 0;
};

KeywordPositions FindKeywords(std::string_view text) {
  constexpr std::size_t kWins = std::size(kWinKeywords);
  constexpr std::size_t kDraws = std::size(kDrawKeywords);
  std::size_t first[kWins + kDraws] = {};  // 1-based positions, 0: not seen
  const auto lookAt = [&](std::size_t at) {
    if (at + 1 >= text.size()) return;
    switch (text[at + 1]) {  // the letter after the blank of some keyword
      case 'p':
      case 'd':
      case 'm':
      case 'b':
      case 'w':
      case 'a':
        break;
      default:
        return;
    }
    const std::string_view rest = text.substr(at);
    for (std::size_t k = 0; k < kWins + kDraws; ++k)
      if (first[k] == 0 && rest.starts_with(k < kWins ? kWinKeywords[k] : kDrawKeywords[k - kWins]))
        first[k] = at + 1;
  };
  // Eight places at a time: a blank followed by a letter that begins some keyword.
  std::size_t at = 0;
  for (; at + 9 <= text.size(); at += 8) {
    const std::uint64_t next = bytes::Load8(text.data() + at + 1);
    std::uint64_t marks = bytes::BytesEqual(bytes::Load8(text.data() + at), ' ') &
                          (bytes::BytesEqual(next, 'p') | bytes::BytesEqual(next, 'd') |
                           bytes::BytesEqual(next, 'm') | bytes::BytesEqual(next, 'b') |
                           bytes::BytesEqual(next, 'w') | bytes::BytesEqual(next, 'a'));
    for (; marks != 0; marks &= marks - 1)
      lookAt(at + static_cast<std::size_t>(std::countr_zero(marks)) / 8);
  }
  for (; at < text.size(); ++at)
    if (text[at] == ' ') lookAt(at);
  KeywordPositions found;
  for (std::size_t k = 0; k < kWins && found.win == 0; ++k) found.win = first[k];
  for (std::size_t k = 0; k < kDraws && found.draw == 0; ++k) found.draw = first[kWins + k];
  return found;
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
  // One pass: `out` holds the text before `rest`, and no note opening lies wholly inside it; an
  // opening can only be formed again where a removal joins `out` to `rest`.
  if (open.empty() || text.find(open) == std::string::npos) return;
  std::string out;
  std::size_t rest = 0;
  const std::size_t k = open.size();
  for (;;) {
    const std::size_t tail = std::min(out.size(), k - 1);
    const std::string joint = out.substr(out.size() - tail) + text.substr(rest, k - 1);
    const std::size_t inJoint = joint.find(open);
    std::size_t at;       // where the opening starts in out + rest
    std::size_t closeAt;  // the closing, an index into text
    if (inJoint != std::string::npos && inJoint < tail) {
      at = out.size() - tail + inJoint;
      closeAt = text.find(close, rest + (k - (tail - inJoint)));
    } else {
      const std::size_t found = text.find(open, rest);
      if (found == std::string::npos) break;
      at = out.size() + (found - rest);
      closeAt = text.find(close, found + k);
    }
    if (closeAt == std::string::npos) break;
    // From the character before the opening through the closing.
    const std::size_t from = at > 0 ? at - 1 : 0;
    if (from <= out.size()) {
      out.resize(from);
    } else {
      out.append(text, rest, from - out.size());
    }
    rest = closeAt + 1;
  }
  out.append(text, rest, std::string::npos);
  text = std::move(out);
}

// The card-name pairs of cardwre.map as the parse applies them: read once, shared by every
// reader of the card files (nothing changes them while the parse runs).
struct CardNameMap {
  std::vector<std::pair<std::string, std::string>> pairs;  // card name, its replacement
  platform::TextSearch search;                             // the card names of the pairs
  std::vector<int> textOf;  // by pair: its card name's number in the search

  explicit CardNameMap(const database::RunState& run) {
    for (const auto& pair : run.cardNameMap) {
      if (pair.cardName.View().empty()) continue;  // an empty card name would match everywhere
      pairs.push_back(
          {pair.cardName.Str(), pair.rosterName.Str() + " [as " + pair.cardName.Str() + "]"});
    }
    platform::TextSearchBuilder cardNames;
    for (const auto& [cardName, replacement] : pairs) textOf.push_back(cardNames.Add(cardName));
    search = cardNames.Build();
  }
};

// What a segment that reaches the title tracker gives before the run's LastHolderList is
// asked: everything of its entries but the title lines' handovers.
struct SegmentReading {
  int card = 0;
  std::string header;
  MatchLines match;  // the lines its entries share
  ParticipantList result;
  TitleLines titles;
  std::string sentence;  // the result sentence as the tracker reads it
};

// One card file read so: its segments' readings, where each card's readings end, and the lines
// of the logs.
struct CardFileReading {
  int firstCard = 0, lastCard = 0;
  bool read = false;  // false: the file was not at its exact path, the walk reads it itself
  std::vector<SegmentReading> segments;  // the first `readings` hold this file's
  std::size_t readings = 0;
  platform::AppendBuffer debugLog, parseLog;  // on the log pool
  HeldLogs held;
  // The groups of wrestlers that share a history file and have entries in the file, and their
  // entries, each group's laid out in one block (from the writer's pool).
  std::vector<std::uint32_t> groupsWritten;
  std::vector<platform::TextBlock> wrestlerBlocks;  // by groupsWritten
  std::vector<std::size_t> blockOf;  // by group: its place in groupsWritten, while laid out
  // The logs' lines made blocks: debug.log, parselog.txt, parselog_leftover.txt, titles.log.
  std::array<std::vector<platform::TextBlock>, 4> logBlocks;
  std::vector<std::size_t> cardEnds;  // by card of the file: the end of its readings
};

// Reads segments up to the title tracker's first half: nothing it does depends on the run's
// state or touches the file system when it writes into a CardFileReading, so one reader runs on
// each worker thread. Without a CardFileReading it appends its log lines to the logs.
class SegmentReader {
 public:
  SegmentReader(const ChronixContext& ctx, const database::PieceResolver& resolver,
                const CardNameMap& names)
      : ctx_(ctx), names_(names) {
    ctx_.resolver = &resolver;
    ctx_.scratch = &scratch_;
    scratch_.rosterNames.resize(static_cast<std::size_t>(std::max(ctx.db.WrestlerCount(), 0)) + 1);
    for (int i = 1; i <= ctx.db.WrestlerCount(); ++i)
      scratch_.rosterNames[static_cast<std::size_t>(i)] = ctx.db.wrestlers[i].name.View();
  }
  SegmentReader(const SegmentReader&) = delete;
  SegmentReader& operator=(const SegmentReader&) = delete;

  // The logs of the plain walk.
  void UseLogs(platform::FileSystem& fs) {
    debugLog_ = fs.Log("debug.log");
    parseLog_ = fs.Log("parselog.txt");
  }
  // Into a CardFileReading the wrestlers' entries are laid out here, by the group of each
  // roster index (0: not on the roster).
  void LayOutWrestlerEntries(const std::vector<std::uint32_t>& groupOf, std::size_t groups,
                             platform::BlockPool& blocks) {
    groupOf_ = &groupOf;
    groups_ = groups;
    blocks_ = &blocks;
  }

  // The segment read into `out` (true), or false when it ends before the tracker: its lines
  // are then only in the logs. Into `file` when given, else to the logs.
  bool Read(int card, std::string_view overview, const database::CardSegment& segment,
            SegmentReading& out, CardFileReading* file) {
    scratch_.held = file ? &file->held : nullptr;
    const std::span<const std::string> kept = segment.Lines();
    if (file) {
      for (const std::string& line : kept) file->debugLog.Append({line, "\r\n"});
    } else {
      ctx_.fs.AppendLogLines(debugLog_, kept);
    }
    const bool hasTime = std::any_of(kept.begin(), kept.end(), ShowsTime);
    if (segment.bye || !hasTime || Contains(segment.header, "Interview") ||
        Contains(segment.header, "Announcement"))
      return false;
    // The lines as the archive has them, or their copies with the card names replaced.
    const std::span<const std::string> lines = ApplyCardNames(kept) ? std::span(lines_) : kept;
    const std::size_t boundary =
        std::min<std::size_t>(segment.noteBoundary > 0 ? segment.noteBoundary : 0, lines.size());

    // The tracker gets the sentence as the archive tells it, notes and when-clause included.
    database::ResultSentence(lines, fullSentence_);
    const std::string& fullSentence = fullSentence_.text;
    std::string& sentence = sentence_;
    sentence.assign(fullSentence);
    std::string_view whenClause;
    if (const std::size_t when = FindText(sentence, " when ");
        when != std::string::npos && !HasText(sentence, " passed out ")) {
      whenClause = std::string_view(fullSentence).substr(when);
      sentence.resize(when);
    }
    RemoveNotes(sentence, "(w/", ')');
    RemoveNotes(sentence, "[as ", ']');

    const auto [win, draw] = FindKeywords(sentence);
    if (win == 0 && draw == 0) {
      if (file) {
        file->parseLog.Append({sentence, "\r\n"});
      } else {
        ctx_.fs.AppendLogLines(parseLog_, {sentence});
      }
      return false;
    }
    withWhen_.assign(sentence).append(whenClause);
    ParticipantList& result = out.result;
    if (win != 0) ParseResultLine(ctx_, withWhen_, win, Reading::Win, result);
    if (draw != 0) ParseResultLine(ctx_, withWhen_, draw, Reading::Draw, result);

    // The tracker reads the after lines with the title notes that the game wrapped joined.
    const bool joined =
        database::JoinTitleNotes(lines, kept, static_cast<int>(boundary) + 1, afterLines_);
    if (joined) {
      ReadTitleLines(ctx_, afterLines_, 0, fullSentence, out.titles);
    } else {
      ReadTitleLines(ctx_, lines, boundary, fullSentence, out.titles);
    }
    out.card = card;
    out.header.assign(segment.header);
    out.sentence.assign(fullSentence);

    const std::string count = std::to_string(out.titles.read.holdings.size());
    std::string& summary = summary_;
    summary.clear();
    for (std::size_t i = 0; i < result.participants.size(); ++i) {
      const Participant& p = result.participants[i];
      if (i) summary.push_back('|');
      summary.append("[\\").append(p.name).push_back(':');
      summary.push_back(kResultLetters[p.resultCode & 3]);
      summary.append(":").append(count).append("\\]");
    }
    out.match.LayOut(overview, card, segment.header, summary, lines, boundary);
    return true;
  }

  // The cards of one card file from its bytes, into `file`.
  void ReadCardFile(platform::TextReader& bytes, std::string_view fileName,
                    std::span<const std::string_view> overviews, CardFileReading& file) {
    file.readings = 0;
    file.debugLog = platform::AppendBuffer(&ctx_.fs.LogBlocks());
    file.parseLog = platform::AppendBuffer(&ctx_.fs.LogBlocks());
    file.held.leftover.clear();
    file.held.titles.clear();
    file.cardEnds.clear();
    const auto endCard = [&] { file.cardEnds.push_back(file.readings); };
    database::WalkCardFile(
        bytes, fileName, file.firstCard, file.lastCard, segment_,
        [&](int card) {
          if (card > file.firstCard) endCard();
        },
        [&](const database::CardSegment& segment) {
          if (file.segments.size() <= file.readings) file.segments.emplace_back();
          const int card = segment.cardNumber;
          const std::string_view overview =
              card >= 1 && static_cast<std::size_t>(card) <= overviews.size()
                  ? overviews[static_cast<std::size_t>(card) - 1]
                  : std::string_view();
          if (Read(card, overview, segment, file.segments[file.readings], &file)) ++file.readings;
        });
    endCard();
    if (groupOf_) LayOutEntryBlocks(file);
    file.logBlocks[0] = file.debugLog.TakeBlocks();
    file.logBlocks[1] = file.parseLog.TakeBlocks();
    const std::string* held[] = {&file.held.leftover, &file.held.titles};
    for (std::size_t l = 0; l < 2; ++l) {
      file.logBlocks[2 + l].clear();
      if (!held[l]->empty()) file.logBlocks[2 + l].push_back(platform::BlockOf(*held[l]));
    }
  }

 private:
  // The wrestlers' entries of the file's readings, each group's straight into one block with
  // room for them: first the sizes, then the copies, so that every entry is copied once, here
  // beside the other readers, and the walk and the writers take the blocks as they are. The
  // blocks come from the writer's pool, so that written memory goes round instead of being
  // freed on other threads than the readers'.
  void LayOutEntryBlocks(CardFileReading& file) const {
    file.groupsWritten.clear();
    file.wrestlerBlocks.clear();
    file.blockOf.assign(groups_, kNoBlock);
    std::vector<std::size_t> sizes;
    ForEachWrestlerEntry(file, [&](std::uint32_t group, const MatchLines& match,
                                   std::string_view letter, std::int32_t kind) {
      std::size_t& at = file.blockOf[group];
      if (at == kNoBlock) {
        at = file.groupsWritten.size();
        file.groupsWritten.push_back(group);
        sizes.push_back(0);
      }
      sizes[at] += match.MatchEntrySize(letter, kind);
    });
    for (std::size_t& size : sizes) size = platform::BlockPool::RoomFor(size);
    blocks_->TakeEach(sizes, file.wrestlerBlocks);
    ForEachWrestlerEntry(file, [&](std::uint32_t group, const MatchLines& match,
                                   std::string_view letter, std::int32_t kind) {
      platform::TextBlock& block = file.wrestlerBlocks[file.blockOf[group]];
      block.size = static_cast<std::size_t>(
          match.CopyMatchEntry(block.bytes.get() + block.size, letter, kind) - block.bytes.get());
    });
  }

  // Each participant's entry of the file's readings in order: its group, the match's lines, its
  // result letter and the match's kind.
  template <typename Visit>
  void ForEachWrestlerEntry(const CardFileReading& file, Visit&& visit) const {
    for (std::size_t r = 0; r < file.readings; ++r) {
      const SegmentReading& reading = file.segments[r];
      for (const Participant& p : reading.result.participants) {
        const std::size_t at =
            p.position > 0 && static_cast<std::size_t>(p.position) < groupOf_->size()
                ? static_cast<std::size_t>(p.position)
                : 0;
        visit((*groupOf_)[at], reading.match,
              std::string_view(&kResultLetters[p.resultCode & 3], 1), reading.result.matchKind);
      }
    }
  }

  static constexpr std::size_t kNoBlock = static_cast<std::size_t>(-1);

  // In every line, every card-name pair in order replaces its card name, later pairs seeing the
  // results of earlier ones. Only the pairs whose names occur in a line are applied to it, on a
  // copy of the lines: the filter tells which occur, and tells again after a replacement, since a
  // replacement can bring a later pair's name in. True when some pair applied: lines_ then holds
  // the lines. A pair that would make a line longer than kMaxMappedLine is passed over in that
  // line.
  bool ApplyCardNames(std::span<const std::string> kept) {
    if (names_.pairs.empty()) return false;
    bool copied = false;
    for (std::size_t l = 0; l < kept.size(); ++l) {
      names_.search.FindFirst(kept[l], present_);
      for (std::size_t i = 0; i < names_.pairs.size() && !present_.found.empty(); ++i) {
        const auto& [cardName, replacement] = names_.pairs[i];
        if (present_.at[static_cast<std::size_t>(names_.textOf[i])] == 0) continue;
        if (!copied) {
          lines_.assign(kept.begin(), kept.end());
          copied = true;
        }
        if (ReplaceWithin(lines_[l], cardName, replacement, kMaxMappedLine))
          names_.search.FindFirst(lines_[l], present_);
      }
    }
    return copied;
  }

  ParseScratch scratch_;
  ChronixContext ctx_;
  const CardNameMap& names_;
  database::CardSegment segment_;              // of ReadCardFile's walk
  platform::TextSearch::FirstPlaces present_;  // the card names in a line
  std::vector<std::string> lines_;
  std::vector<std::string> afterLines_;  // with the wrapped title notes joined
  std::string sentence_, withWhen_, summary_;
  database::ResultSentenceText fullSentence_;
  platform::FileSystem::LogHandle debugLog_ = nullptr, parseLog_ = nullptr;
  const std::vector<std::uint32_t>* groupOf_ = nullptr;
  std::size_t groups_ = 0;
  platform::BlockPool* blocks_ = nullptr;  // the writer's, for the entries' blocks
};

// Settles the segments read, in archive order: the title lines against the run's
// LastHolderList, the handovers, and every entry appended to its history file.
class HistorySettler {
 public:
  HistorySettler(const ChronixContext& ctx, const database::PieceResolver& resolver,
                 unsigned writers)
      : ctx_(ctx), history_(ctx.fs, kHistoryFolder, HistoryWriter::kHeldLimit, writers) {
    ctx_.resolver = &resolver;
    ctx_.scratch = &scratch_;
    wrestlerFiles_.resize(static_cast<std::size_t>(std::max(ctx.db.WrestlerCount(), 0)) + 1);
  }

  // The wrestlers' history files as groups of roster indexes (0: not on the roster): the
  // indexes whose names name the same file share a group. By roster index. The files are made
  // when entries first reach them, as the plain walk makes them, and names are compared by a hash
  // of their file names first: a roster of long names would otherwise hold every file name twice.
  std::vector<std::uint32_t> GroupWrestlerFiles() {
    std::vector<std::uint32_t> groupOf(wrestlerFiles_.size());
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> groupsByHash;
    for (std::size_t at = 0; at < wrestlerFiles_.size(); ++at) {
      std::vector<std::uint32_t>& candidates = groupsByHash[LowerFileSafeNameHash(NameAt(at))];
      const auto same = std::find_if(candidates.begin(), candidates.end(), [&](std::uint32_t g) {
        return SameFileName(NameAt(groupFirst_[g]), NameAt(at));
      });
      if (same != candidates.end()) {
        groupOf[at] = *same;
        continue;
      }
      groupOf[at] = static_cast<std::uint32_t>(groupFirst_.size());
      candidates.push_back(groupOf[at]);
      groupFirst_.push_back(at);
    }
    groupFiles_.assign(groupFirst_.size(), nullptr);
    return groupOf;
  }
  std::size_t Groups() const { return groupFirst_.size(); }
  platform::BlockPool& Blocks() { return history_.Blocks(); }

  // A card file's wrestler entries, each group's in one piece.
  void AppendWrestlerEntries(CardFileReading& file) {
    for (std::size_t i = 0; i < file.groupsWritten.size(); ++i) {
      const std::uint32_t group = file.groupsWritten[i];
      HistoryWriter::File*& groupFile = groupFiles_[group];
      if (!groupFile) {
        const std::size_t first = groupFirst_[group];
        groupFile = &WrestlerFile({NameAt(first), 0, static_cast<std::int32_t>(first)});
      }
      history_.AppendBlock(*groupFile, std::move(file.wrestlerBlocks[i]));
    }
  }

  // wrestlerEntries: false when the reading laid them out already.
  void Settle(SegmentReading& reading, std::string_view overview, bool wrestlerEntries = true) {
    TitleChanges titles = SettleTitleLines(ctx_, reading.titles, reading.sentence);
    const int card = reading.card;
    for (std::size_t i = 0; i < titles.changes.size(); ++i) {
      TitleChange& change = titles.changes[i];
      if (change.flag != 2) continue;
      TitleHolding& holding = titles.holdings[i];
      const std::string& t = change.title;
      const std::string handedOver = "The " + t + " was handed over to " + change.holder;
      const std::string note = "(" + change.holder + " won the " + t + ".)";
      handover_.LayOut(overview, card, reading.header, {}, handedOver, note);
      handover_.AppendTitleMatchEntry(history_, File(rawLogs_, t, TitleRawName), change.holder, 1);
      handover_.AppendTitleHolderEntry(history_, File(titleLogs_, t, TitleExpandedName),
                                       holding.person, 1, holding.partners);
      handover_.AppendHolderTitleEntry(history_,
                                       File(holderLogs_, holding.person, HolderExpandedName), t, 1);
      change.flag = 0;
      holding.flag = 0;
    }

    const MatchLines& match = reading.match;
    for (const TitleChange& change : titles.changes)
      match.AppendTitleMatchEntry(history_, File(rawLogs_, change.title, TitleRawName),
                                  change.holder, change.flag);
    for (const TitleHolding& h : titles.holdings) {
      match.AppendTitleHolderEntry(history_, File(titleLogs_, h.title, TitleExpandedName), h.person,
                                   h.flag, h.partners);
      match.AppendHolderTitleEntry(history_, File(holderLogs_, h.person, HolderExpandedName),
                                   h.title, h.flag);
    }
    const ParticipantList& result = reading.result;
    if (!wrestlerEntries) return;
    for (const Participant& p : result.participants)
      match.AppendMatchEntry(history_, WrestlerFile(p),
                             std::string_view(&kResultLetters[p.resultCode & 3], 1),
                             result.matchKind);
  }

  // The history files are complete once the walk is over.
  // True when every history file was written whole.
  bool Finish() {
    history_.Flush();
    return history_.Complete();
  }

 private:
  // Files by title or person: a parse appends to the same few thousand files again and again.
  using FileNames =
      std::unordered_map<std::string, HistoryWriter::File*, TransparentHash, std::equal_to<>>;
  HistoryWriter::File& File(FileNames& names, std::string_view name,
                            std::string (*fileOf)(std::string_view)) {
    auto found = names.find(name);
    if (found != names.end()) return *found->second;
    return *names.emplace(std::string(name), &history_.FileNamed(fileOf(name))).first->second;
  }

  std::string_view NameAt(std::size_t at) const {
    return at == 0 ? std::string_view() : ctx_.db.wrestlers[static_cast<int>(at)].name.View();
  }
  static bool SameFileName(std::string_view a, std::string_view b) {
    return a == b || HistoryWriter::NameTheSameFile(WrestlerHistoryName(a), WrestlerHistoryName(b));
  }

  // A participant's file by its roster index: one name, one index (the first wrestler of that
  // name); every participant not on the roster shares the file of the empty name.
  HistoryWriter::File& WrestlerFile(const Participant& p) {
    const std::size_t at =
        p.position > 0 && static_cast<std::size_t>(p.position) < wrestlerFiles_.size()
            ? static_cast<std::size_t>(p.position)
            : 0;
    HistoryWriter::File*& file = wrestlerFiles_[at];
    if (!file)
      file = &history_.FileNamed(WrestlerHistoryName(at == 0 ? std::string_view() : p.name));
    return *file;
  }

  ParseScratch scratch_;
  ChronixContext ctx_;
  HistoryWriter history_;
  MatchLines handover_;
  std::vector<HistoryWriter::File*> wrestlerFiles_;  // by roster index, 0: not on the roster
  std::vector<std::size_t> groupFirst_;              // by group: its first roster index
  std::vector<HistoryWriter::File*> groupFiles_;     // by group, once its first entry came
  FileNames rawLogs_, titleLogs_, holderLogs_;
};

void EmptyHistoryFolder(platform::FileSystem& fs) {
  const std::string folder(kHistoryFolder);
  // A link in place of the folder is removed, never followed: the parse empties the folder and
  // writes into it, and a link could lead both anywhere.
  if (fs.IsLink(folder)) fs.Delete(folder);
  fs.CreateFolder(folder);
  for (const std::string& name : fs.List(folder + "\\*.*")) fs.Delete(folder + "\\" + name);
}

// The plain walk: each segment read and settled before the next is read, on the calling thread.
bool WalkOneByOne(ChronixContext& ctx, database::CardArchiveReader& archive,
                  platform::TextReader& overviews, const ParseProgress& progress,
                  const ParseThreads& threads) {
  const database::PieceResolver resolver(ctx.db, database::Teams(ctx.fs, ctx.db.teams));
  const CardNameMap names(ctx.run);
  SegmentReader reader(ctx, resolver, names);
  reader.UseLogs(ctx.fs);
  HistorySettler settler(ctx, resolver, threads.writers);
  SegmentReading reading;
  std::string overview;
  // A request of the system to end the run stops the walk; shutdown empties the folder.
  while (!platform::StopRequested() && archive.NextCard()) {
    const int card = archive.CardNumber();
    if (progress.set) progress.set(card);
    overview = overviews.ReadLine();
    while (const database::CardSegment* segment = archive.NextSegment())
      if (reader.Read(card, overview, *segment, reading, nullptr))
        settler.Settle(reading, overview);
  }
  return settler.Finish();
}

// The threaded walk: the card files are read on worker threads, each into a CardFileReading,
// and settled here, file after file in archive order, with their log lines appended card by
// card as the plain walk appends them.
bool WalkOnThreads(ChronixContext& ctx, const database::CardArchiveReader& archive,
                   platform::TextReader& overviewFile, const ParseProgress& progress,
                   const ParseThreads& threads) {
  const int lastCard = archive.LastCard();
  std::vector<std::string_view> overviews;
  overviews.reserve(static_cast<std::size_t>(std::max(lastCard, 0)));
  for (int card = 1; card <= lastCard; ++card) overviews.push_back(overviewFile.ReadLineView());

  const database::PieceResolver resolver(ctx.db, database::Teams(ctx.fs, ctx.db.teams));
  const CardNameMap names(ctx.run);
  std::vector<std::unique_ptr<SegmentReader>> readers;
  for (unsigned r = 0; r <= threads.readers; ++r)  // the last one for this thread
    readers.push_back(std::make_unique<SegmentReader>(ctx, resolver, names));
  HistorySettler settler(ctx, resolver, threads.writers);
  const std::vector<std::uint32_t> groupOf = settler.GroupWrestlerFiles();
  for (const auto& reader : readers)
    reader->LayOutWrestlerEntries(groupOf, settler.Groups(), settler.Blocks());
  platform::FileSystem& fs = ctx.fs;
  const platform::FileSystem::LogHandle debugLog = fs.Log("debug.log"),
                                        parseLog = fs.Log("parselog.txt"),
                                        leftoverLog = fs.Log("parselog_leftover.txt"),
                                        titlesLog = fs.Log("titles.log");

  // The logs are written on a thread of their own while the walk goes on, and handed over to it
  // whole when the walk ends, however it ends.
  struct LogsBehind {
    platform::FileSystem& fs;
    explicit LogsBehind(platform::FileSystem& f) : fs(f) { fs.WriteLogsBehind(true); }
    ~LogsBehind() { fs.WriteLogsBehind(false); }
  } logsBehind(fs);
  const auto fileCards = [&](std::size_t file, CardFileReading& reading) {
    reading.firstCard = static_cast<int>(file) * database::kCardsPerFile + 1;
    reading.lastCard = std::min(lastCard, reading.firstCard + database::kCardsPerFile - 1);
  };
  const std::size_t files = static_cast<std::size_t>(
      (std::max(lastCard, 0) + database::kCardsPerFile - 1) / database::kCardsPerFile);
  platform::OrderedWork<CardFileReading> work(
      files, threads.readers, threads.readers + 2,
      [&](std::size_t file, CardFileReading& reading, unsigned worker) {
        fileCards(file, reading);
        // Read where the game names it; a file the exact path misses is read by the walk.
        std::string bytes;
        reading.read = fs.ReadExactly(database::CardFileName(reading.firstCard), bytes);
        if (!reading.read) return;
        platform::TextReader text = platform::TextReader::ForFile(std::move(bytes));
        readers[worker]->ReadCardFile(text, database::CardFileName(reading.firstCard), overviews,
                                      reading);
      });
  // A request of the system to end the run stops the walk after the card file it is in (a
  // matter of milliseconds): the files and logs are then those of a plain walk stopped there.
  // Shutdown empties the folder.
  while (!platform::StopRequested()) {
    CardFileReading* file = work.Next();
    if (!file) break;
    if (!file->read) {
      std::string bytes;
      const std::string name = database::CardFileName(file->firstCard);
      platform::TextReader text = fs.ReadAll(name, bytes)
                                      ? platform::TextReader::ForFile(std::move(bytes))
                                      : platform::TextReader();
      readers.back()->ReadCardFile(text, name, overviews, *file);
    }
    const platform::FileSystem::LogHandle logs[] = {debugLog, parseLog, leftoverLog, titlesLog};
    for (std::size_t l = 0; l < file->logBlocks.size(); ++l)
      for (platform::TextBlock& block : file->logBlocks[l])
        if (block.size > 0) fs.AppendLogBlock(logs[l], std::move(block));
    std::size_t reading = 0;
    for (int card = file->firstCard; card <= file->lastCard; ++card) {
      if (progress.set) progress.set(card);
      const std::string_view overview = overviews[static_cast<std::size_t>(card) - 1];
      for (const std::size_t end = file->cardEnds[static_cast<std::size_t>(card - file->firstCard)];
           reading < end; ++reading)
        settler.Settle(file->segments[reading], overview, false);
    }
    settler.AppendWrestlerEntries(*file);
  }
  return settler.Finish();
}

}  // namespace

bool ParseCardArchive(ChronixContext& ctx, const ParseProgress& progress, ParseThreads threads) {
  EmptyHistoryFolder(ctx.fs);
  database::CardArchiveReader archive(ctx.fs);
  for (const char* pattern : {"log??.log", "log?.log"})
    for (const std::string& name : ctx.fs.List(pattern)) ctx.fs.Delete(name);
  if (progress.open) progress.open(kParseCaption, archive.CardCount());
  platform::TextReader overviews = ctx.fs.OpenText("card.ovv");

  if (const unsigned processors = std::thread::hardware_concurrency(); processors > 0)
    threads.readers = std::min(threads.readers, std::max(processors, 3u) - 2);
  const bool complete = threads.readers == 0
                            ? WalkOneByOne(ctx, archive, overviews, progress, threads)
                            : WalkOnThreads(ctx, archive, overviews, progress, threads);
  if (progress.close) progress.close();
  return complete;
}

}  // namespace kav::history
