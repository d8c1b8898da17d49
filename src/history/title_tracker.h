// Reading the title lines of one match: who won or retained which title, one record per title
// line and one per person of its holder, with handovers noticed against the last holder seen.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history/chronix_context.h"

namespace kav::history {

// ChangeFlag: 0 retained, 1 won, 2 handed over (retained by someone other than the last holder
// seen for that title).
struct TitleChange {
  std::string holder;
  std::string title;
  int flag = 0;
};

struct TitleHolding {
  std::string person;  // roster Name, empty when unknown, or the holder text of a one-person holder
  std::string title;
  int flag = 0;
  std::string partners;  // "|B|C|", empty for a one-person holder
};

struct TitleChanges {
  std::vector<TitleChange> changes;
  // The first changes.size() holdings belong to the changes of the same index; the further
  // persons of team holders follow.
  std::vector<TitleHolding> holdings;
};

// afterLines: the lines after the result part; sentence: the match's result sentence with its
// notes and when-clause. Updates the run's LastHolderList; writes titles.log and titles2.log.
// It is ReadTitleLines followed by SettleTitleLines.
TitleChanges TrackTitleChanges(ChronixContext& ctx, std::span<const std::string> afterLines,
                               std::size_t firstAfterLine, std::string_view sentence);

// A match's title lines as they read without the run's LastHolderList: the changes and holdings
// with the flags the lines tell (1 won, 0 retained), and what the list needs to find handovers.
struct TitleLines {
  TitleChanges read;
  // Each after line whose title is on the title name list, in line order: the title's place in
  // the list, the holder and the change the line became (npos when the line made none).
  struct Listed {
    std::size_t title = 0;
    std::string holder;
    std::size_t change = static_cast<std::size_t>(-1);
  };
  std::vector<Listed> listed;
  std::vector<std::size_t> holdingChange;  // by holding: the change it is a holder person of
};

// The first half: reads the lines and writes titles.log (into ctx.scratch->held when set),
// touching no run state, so that it may run on a thread of its own.
void ReadTitleLines(ChronixContext& ctx, std::span<const std::string> afterLines,
                    std::size_t firstAfterLine, std::string_view sentence, TitleLines& out);
// The second half, match after match in archive order: the handovers against the run's
// LastHolderList, which it updates, and titles2.log. Takes the changes out of `lines`.
TitleChanges SettleTitleLines(ChronixContext& ctx, TitleLines& lines, std::string_view sentence);

}  // namespace kav::history
