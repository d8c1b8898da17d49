// The card archive on any bytes: card.inf, cardra.001 and cardra.002 walked card by card with
// the result sentence of every segment; every segment read again at its stored position is the
// one the walk handed out, a walk in outlines (reading every other segment in full) meets the
// same segments, and the walk that passes over segments hands out the ones it is told to.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/card_archive.h"
#include "platform/file_system.h"
#include "ratings/outline_walk.h"
#include "support/fuzz_folder.h"

namespace d = kav::database;
namespace r = kav::ratings;

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& folder = kav::fuzz::FuzzFolder::Get();
  const auto parts = kav::fuzz::SplitInput(data, size, 3);
  folder.Place({"cardra.001", "cardra.002", "card.inf"}, parts);
  // Without its own part, card.inf announces enough cards to reach the second file.
  if (parts.size() < 3) folder.Write("card.inf", "45\r\n");
  kav::platform::FileSystem fs(folder.Game());

  struct Seen {
    std::uint64_t position;
    int lineCount;
    std::string header;
    std::vector<std::string> lines;
    bool directJoin;  // a kept line but the last is 80 characters long
  };
  std::vector<Seen> seen;

  d::CardArchiveReader archive(fs);
  int segments = 0;
  int lastCard = 0;
  while (archive.NextCard()) {
    Check(archive.CardNumber() == lastCard + 1);
    lastCard = archive.CardNumber();
    while (const d::CardSegment* s = archive.NextSegment()) {
      ++segments;
      Check(s->cardNumber == lastCard);
      Check(s->keptCount >= 0 && s->keptCount <= d::kMaxKeptLines);
      Check(s->noteBoundary >= 0 && s->noteBoundary <= s->keptCount);
      const d::ResultSentenceText sentence = d::ResultSentence(*s);
      Check(sentence.next >= 1 && sentence.next <= s->keptCount + 1);
      Check(sentence.text.find("  ") == std::string::npos);
      const auto again = d::ReadSegmentAt(fs, s->fileName, s->position);
      Check(again.has_value());
      Check(again->header == s->header && again->lineCount == s->lineCount &&
            again->keptCount == s->keptCount && again->bye == s->bye &&
            again->noteBoundary == s->noteBoundary);
      for (int i = 1; i <= s->keptCount; ++i) Check(again->Line(i) == s->Line(i));
      bool directJoin = false;
      for (int i = 1; i < s->keptCount; ++i) directJoin |= s->Line(i).size() == 80;
      seen.push_back({s->position,
                      s->lineCount,
                      s->header,
                      {s->Lines().begin(), s->Lines().end()},
                      directJoin});
    }
    // A walk of a short input cannot hand out more segments than the files have lines.
    Check(segments <= static_cast<int>(size) + 1);
  }
  // The walk visits the cards that the two files can hold, and no more than card.inf names.
  Check(lastCard <= archive.CardCount() && lastCard <= 2 * d::kCardsPerFile);

  r::OutlineWalk outlines(fs);
  std::size_t n = 0;
  while (outlines.NextCard()) {
    while (const r::SegmentOutline* o = outlines.NextOutline()) {
      Check(n < seen.size());
      const Seen& s = seen[n];
      Check(o->position == s.position && o->lineCount == s.lineCount && o->header == s.header &&
            o->keptCount == static_cast<int>(s.lines.size()));
      Check(o->keptBegin <= o->keptEnd && o->keptEnd <= outlines.FileBytes().size());
      Check(o->directJoin == s.directJoin);
      // The kept lines, each ended by its CR, lie in the outline's bytes.
      std::size_t at = o->keptBegin;
      for (const std::string& line : s.lines) {
        if (at >= o->keptEnd) break;  // the file ended: the remaining lines are empty
        Check(outlines.FileBytes().substr(at, line.size()) == line);
        at += line.size() + 1;
        if (at < o->keptEnd && outlines.FileBytes()[at] == '\n') ++at;
      }
      if (n % 2 == 0) {
        const d::CardSegment& full = outlines.ReadOutlined();
        Check(full.position == s.position && full.keptCount == o->keptCount);
        for (int i = 1; i <= full.keptCount; ++i) Check(full.Line(i) == s.lines[i - 1]);
      }
      ++n;
    }
  }
  Check(n == seen.size());

  // The walk that passes over segments: told to reach no position it hands out every segment;
  // told to reach the end of each file, exactly those that join a line directly.
  for (const bool toTheEnd : {false, true}) {
    r::OutlineWalk reaching(fs);
    std::size_t m = 0;
    auto passOver = [&] {
      while (toTheEnd && m < seen.size() && !seen[m].directJoin) ++m;
    };
    while (reaching.NextCard()) {
      const std::size_t until = toTheEnd ? reaching.FileBytes().size() : 0;
      while (const r::SegmentOutline* o = reaching.NextOutlineReaching(until)) {
        passOver();
        Check(m < seen.size());
        const Seen& s = seen[m];
        Check(o->position == s.position && o->lineCount == s.lineCount && o->header == s.header &&
              o->keptCount == static_cast<int>(s.lines.size()) && o->directJoin == s.directJoin);
        ++m;
      }
    }
    passOver();
    Check(m == seen.size());
  }
  return 0;
}
