// Reading one match result sentence: who took part and how each came out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "history/chronix_context.h"

namespace kav::history {

enum class Reading { Win, Draw };

// ResultCode: 0 loss, 1 win, 2 draw (first side), 3 draw (second side).
struct Participant {
  // The roster Name (held by the name store for the run), empty when not on the roster.
  std::string_view name;
  int resultCode = 0;
  std::int32_t position = 0;  // the roster index behind the name, 0 when not on the roster
};

struct ParticipantList {
  std::vector<Participant> participants;
  // 1 when a win reading found exactly one winner name, 2 for any other number, -1 for a draw.
  int matchKind = -1;
};

// keywordPosition: the 1-based position in the text of the blank that starts the keyword found
// (for a draw reading it only tells that one was found). Writes "Found next: " and
// "Couldn't identify: " lines to parselog_leftover.txt.
ParticipantList ParseResultLine(ChronixContext& ctx, std::string_view text,
                                std::size_t keywordPosition, Reading reading);
// The same into a list the caller reuses from match to match.
void ParseResultLine(ChronixContext& ctx, std::string_view text, std::size_t keywordPosition,
                     Reading reading, ParticipantList& out);

// The most people one participant text gives, so that a match has at most twice as many.
inline constexpr std::size_t kMaxNamesPerText = 100;

// The persons of a participant text, split and with teams expanded, each as its roster Name
// (empty when the person is not on the roster); the first kMaxNamesPerText of them.
// Built in `scratch` (through the parse's resolver when there is one) and valid until the next
// call with the same scratch.
const RosterPersons& RosterNamesOf(ChronixContext& ctx, std::string_view text,
                                   RosterPersons& scratch);

}  // namespace kav::history
