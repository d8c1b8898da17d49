// A wrestler's reigns of one title, read from the title's expanded log.
#include "history/title_history_reigns.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "history/history_files.h"
#include "history/ordinal_text.h"
#include "history/text_pieces.h"
#include "history/title_history.h"
#include "platform/carriage_returns.h"
#include "platform/text_search.h"

namespace kav::history {

std::string CountText(std::int64_t count, std::string_view word) {
  std::string text = std::to_string(count) + " " + std::string(word);
  if (count != 1) text.push_back('s');
  return text;
}

namespace {

constexpr int kEntryLines = 8;          // a TitleHolderEntry
constexpr std::size_t kWrapWidth = 80;  // a line of the game's that long goes on without a blank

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

bool IsVacancy(const TitleHolderLines& e) { return Contains(e.header, "vacant"); }
bool IsHandover(const TitleHolderLines& e) { return Contains(e.resultPart, "was handed over"); }

// One title's walk over its expanded log, entry by entry, collecting the wrestler's reigns. It
// keeps views into the log's bytes, which outlive the walk.
class ReignWalk {
 public:
  ReignWalk(std::string_view wrestler, std::string_view title, std::vector<std::string>& out)
      : wrestler_(wrestler), title_(title), out_(out) {
    partnerMark_.push_back('|');
    partnerMark_.append(wrestler);
    partnerMark_.push_back('|');
  }

  bool Holding() const { return holding_; }

  void Take(const TitleHolderLines& e) {
    if (IsVacancy(e)) {
      source_ = {};
      startSource_ = {};
      previousAfter_ = {};
    }
    if (previousAfter_ != e.afterPart) {
      source_ = previousAfter_;
      previousAfter_ = e.afterPart;
    }
    if (IsHandover(e)) source_ = "(handed over)";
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
                     CountText(static_cast<std::int64_t>(e.card) - startCard_, "card") + ", " +
                     CountText(defenses_, "defense") + ")");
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
                   CountText(defenses_, "defense") + " so far)");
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

// What one pass over a log finds: where each entry starts, as the reader's lines run, and every
// place of the name.
struct LogOutline {
  std::size_t end = 0;  // the log's end: its size, or its first byte 26
  std::size_t lineEnds = 0;
  std::vector<std::size_t> starts;
  std::vector<std::size_t> names;
};

constexpr std::size_t kWindow = 1 << 16;  // bytes looked at by every step while in the cache

// The line ends of bytes[from, to) counted 64 bytes at a time, and after every eighth one (a CR
// and one LF right after it) the start of the next entry; only the eighth are looked for one by
// one. `from` is a multiple of 64 bytes into the log, and so is `to` unless it is the end.
[[gnu::always_inline]] inline void CountLineEnds(std::string_view bytes, std::size_t from,
                                                 std::size_t to, LogOutline& o) {
  auto entryAfter = [&](std::size_t cr) {
    std::size_t start = cr + 1;
    if (start < bytes.size() && bytes[start] == '\n') ++start;
    o.starts.push_back(start);
  };
  std::size_t block = from;
  for (; block + 64 <= to; block += 64) {
    std::uint64_t crs = platform::CarriageReturns64(bytes.data() + block);
    const auto n = static_cast<std::size_t>(std::popcount(crs));
    const std::size_t toNext = kEntryLines - o.lineEnds % kEntryLines;
    o.lineEnds += n;
    for (std::size_t k = toNext; k <= n; k += kEntryLines) {
      std::uint64_t rest = crs;
      for (std::size_t j = 1; j < k; ++j) rest &= rest - 1;
      entryAfter(block + static_cast<std::size_t>(std::countr_zero(rest)));
    }
  }
  platform::CarriageReturnScan tail(bytes.substr(0, to), block);
  for (std::size_t cr = tail.Next(); cr < to; cr = tail.Next())
    if (++o.lineEnds % kEntryLines == 0) entryAfter(cr);
}

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
__attribute__((target("popcnt"))) void CountLineEndsFast(std::string_view bytes, std::size_t from,
                                                         std::size_t to, LogOutline& o) {
  CountLineEnds(bytes, from, to, o);
}
bool HavePopcount() { return __builtin_cpu_supports("popcnt"); }
#else
void CountLineEndsFast(std::string_view bytes, std::size_t from, std::size_t to, LogOutline& o) {
  CountLineEnds(bytes, from, to, o);
}
bool HavePopcount() { return true; }
#endif

// The log looked at a window at a time, each step over the window while it is in the cache: the
// end of the log, its line ends and entries, the places of the name.
LogOutline OutlineOf(std::string_view bytes, std::string_view name) {
  // The name and the byte 26 that ends a log, found in one search.
  platform::TextSearchBuilder texts;
  const int nameText = texts.Add(name);
  texts.Add(std::string_view("\x1a", 1));
  const platform::TextSearch search = texts.Build();
  std::vector<platform::TextSearch::Occurrence> found;
  const bool popcount = HavePopcount();
  LogOutline o;
  o.end = bytes.size();
  if (!bytes.empty()) o.starts.push_back(0);
  for (std::size_t from = 0; from < o.end; from += kWindow) {
    std::size_t to = std::min(from + kWindow, o.end);
    // Every place that begins in the window, up to a byte 26 in it.
    search.FindAll(bytes.substr(from, std::min(to + name.size() - 1, bytes.size()) - from), found);
    for (const platform::TextSearch::Occurrence& at : found) {
      if (from + at.start >= to) break;
      if (at.text != nameText) {
        o.end = to = from + at.start;
        break;
      }
      o.names.push_back(from + at.start);
    }
    if (popcount)
      CountLineEndsFast(bytes, from, to, o);
    else
      CountLineEnds(bytes, from, to, o);
  }
  // What lies at or beyond a byte 26 is no part of the log.
  while (!o.starts.empty() && o.starts.back() >= o.end) o.starts.pop_back();
  while (!o.names.empty() && o.names.back() + name.size() > o.end) o.names.pop_back();
  return o;
}

// A line of bytes from `at`, as the reader reads it: up to a CR, which is passed with one LF
// right after it; past the end, the empty line.
std::string_view LineAt(std::string_view bytes, std::size_t& at) {
  if (at >= bytes.size()) return {};
  const std::size_t cr = platform::NextCarriageReturn(bytes, at);
  const std::string_view line = bytes.substr(at, cr - at);
  at = cr;
  if (at < bytes.size() && ++at < bytes.size() && bytes[at] == '\n') ++at;
  return line;
}

void EntryAt(std::string_view bytes, std::size_t at, TitleHolderLines& e) {
  e.overview = LineAt(bytes, at);
  e.card = NumberFromLine(LineAt(bytes, at));
  e.header = LineAt(bytes, at);
  e.resultPart = LineAt(bytes, at);
  e.afterPart = LineAt(bytes, at);
  e.person = LineAt(bytes, at);
  e.flag = NumberFromLine(LineAt(bytes, at));
  e.partners = LineAt(bytes, at);
}

}  // namespace

void AppendReignsEntryByEntry(platform::TextReader& log, std::string_view wrestler,
                              std::string_view title, std::vector<std::string>& out) {
  ReignWalk walk(wrestler, title, out);
  TitleHolderLines e;
  while (ReadEntry(log, e)) walk.Take(e);
  walk.Finish();
}

void AppendReigns(std::string_view logBytes, std::string_view wrestler, std::string_view title,
                  std::vector<std::string>& out) {
  // A name that is empty or holds a line end or a byte 26 is no one line of the log; a log
  // without CRs before its end is one line, or has its LFs read as line ends: each walked in full.
  const bool oneLine =
      wrestler.find_first_of(std::string_view("\r\n\x1a", 3)) == std::string_view::npos;
  LogOutline outline;
  if (!wrestler.empty() && oneLine) outline = OutlineOf(logBytes, wrestler);
  if (wrestler.empty() || !oneLine || outline.lineEnds == 0) {
    platform::TextReader log = platform::TextReader::ForFile(std::string(logBytes));
    return AppendReignsEntryByEntry(log, wrestler, title, out);
  }
  const std::string_view bytes = logBytes.substr(0, outline.end);
  const std::vector<std::size_t>& starts = outline.starts;
  const std::size_t count = starts.size();
  auto entryAt = [&](std::size_t i, TitleHolderLines& e) { EntryAt(bytes, starts[i], e); };

  // The entries that may be the wrestler's or a partner's: those where the name is a whole line
  // (the holder person) or lies between two "|" (in the partner list).
  std::vector<std::size_t> named;
  const std::size_t size = wrestler.size();
  auto mayCount = [&](std::size_t at) {
    const std::size_t end = at + size;
    const bool lineStart = at == 0 || bytes[at - 1] == '\r' ||
                           (bytes[at - 1] == '\n' && at >= 2 && bytes[at - 2] == '\r');
    const bool lineEnd = end == bytes.size() || bytes[end] == '\r';
    return (lineStart && lineEnd) ||
           (at > 0 && bytes[at - 1] == '|' && end < bytes.size() && bytes[end] == '|');
  };
  for (const std::size_t at : outline.names) {
    if (!mayCount(at)) continue;
    const auto i = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), at) -
                                            starts.begin() - 1);
    if (named.empty() || named.back() != i) named.push_back(i);
  }

  ReignWalk walk(wrestler, title, out);
  std::size_t fed = 0;  // the entries before this one the walk has seen, or need not see
  TitleHolderLines e;
  auto feed = [&](std::size_t i) {
    entryAt(i, e);
    walk.Take(e);
    fed = i + 1;
  };
  // Entries [from, to) are none of the wrestler's or a partner's, and no reign runs: they matter
  // only for where the next reign comes from. Of them only the last that sets that source (a
  // vacancy, a handover, or an after part unlike the one before it) counts; it and the entry before
  // it are fed, which leaves the walk as the whole run would.
  auto passOver = [&](std::size_t from, std::size_t to) {
    TitleHolderLines here, before;
    if (to > from) entryAt(to - 1, here);
    for (std::size_t k = to; k-- > from;) {
      if (k > 0) entryAt(k - 1, before);
      const std::string_view afterBefore = k > 0 ? before.afterPart : std::string_view();
      if (IsHandover(here) || IsVacancy(here) || afterBefore != here.afterPart) {
        if (k > from) walk.Take(before);
        walk.Take(here);
        fed = k + 1;
        return;
      }
      here = before;
    }
  };
  std::size_t next = 0;
  while (true) {
    if (walk.Holding()) {  // while a reign runs every entry is a defense, a partner's or its end
      if (fed >= count) break;
      feed(fed);
      continue;
    }
    while (next < named.size() && named[next] < fed) ++next;
    if (next == named.size()) break;
    passOver(fed, named[next]);
    feed(named[next]);
  }
  walk.Finish();
}

}  // namespace kav::history
