// The card archive on any bytes: card.inf, cardra.001 and cardra.002 walked card by card with
// the result sentence of every segment; every segment read again at its stored position is the
// one the walk handed out.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/file_system.h"
#include "ratings/card_archive.h"
#include "support/fuzz_folder.h"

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

  r::CardArchiveReader archive(fs);
  int segments = 0;
  int lastCard = 0;
  while (archive.NextCard()) {
    Check(archive.CardNumber() == lastCard + 1);
    lastCard = archive.CardNumber();
    while (const r::CardSegment* s = archive.NextSegment()) {
      ++segments;
      Check(s->cardNumber == lastCard);
      Check(s->keptCount >= 0 && s->keptCount <= r::kMaxKeptLines);
      Check(s->noteBoundary >= 0 && s->noteBoundary <= s->keptCount);
      const r::ResultSentenceText sentence = r::ResultSentence(*s);
      Check(sentence.next >= 1 && sentence.next <= s->keptCount + 1);
      Check(sentence.text.find("  ") == std::string::npos);
      const auto again = r::ReadSegmentAt(fs, s->fileName, s->position);
      Check(again.has_value());
      Check(again->header == s->header && again->lineCount == s->lineCount &&
            again->keptCount == s->keptCount && again->bye == s->bye &&
            again->noteBoundary == s->noteBoundary);
      for (int i = 1; i <= s->keptCount; ++i) Check(again->Line(i) == s->Line(i));
    }
    // A walk of a short input cannot hand out more segments than the files have lines.
    Check(segments <= static_cast<int>(size) + 1);
  }
  Check(lastCard == archive.CardCount());
  return 0;
}
