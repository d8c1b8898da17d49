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
TitleChanges TrackTitleChanges(ChronixContext& ctx, std::span<const std::string> afterLines,
                               std::size_t firstAfterLine, std::string_view sentence);

}  // namespace kav::history
