// A title's lineage read from its history files.
#include "commands/reigns.h"

#include "history/history_files.h"

namespace kav::commands {

namespace {

// Rebuilds a title's lineage from two logs: the raw log gives the reigns and their defenses, the
// expanded log the persons behind each change. The two lists are matched by index, so they must
// have the same length to be combined.
bool Holds(const std::vector<std::string>& persons, std::string_view person) {
  for (const auto& p : persons)
    if (p == person) return true;
  return false;
}

// The persons of every title change in the title's expanded log, in file order: the entries of
// one change are the consecutive ones with a change flag that share card and result.
std::vector<std::vector<std::string>> ChangePersons(platform::FileSystem& fs,
                                                    std::string_view title) {
  std::vector<std::vector<std::string>> changes;
  platform::TextReader in = fs.OpenText(history::TitleExpandedLog(title));
  history::TitleHolderEntry e;
  std::int32_t lastCard = -1;
  std::string lastResult;
  bool inChange = false;
  while (history::ReadEntry(in, e)) {
    if (e.flag == 0) {
      inChange = false;
      continue;
    }
    // A flag above 1 continues the open change. A flag of 1 does so only for the same card and
    // result and a person not yet listed, so a repeated name starts a new change. Testing inChange
    // first keeps changes.back() off an empty list.
    const bool sameChange =
        inChange && (e.flag != 1 || (e.card == lastCard && e.resultPart == lastResult &&
                                     !Holds(changes.back(), e.person)));
    if (!sameChange) changes.emplace_back();
    changes.back().push_back(e.person);
    lastCard = e.card;
    lastResult = e.resultPart;
    inChange = true;
  }
  return changes;
}

}  // namespace

std::vector<Reign> ReignsOf(platform::FileSystem& fs, std::string_view title,
                            std::int32_t cardCount) {
  std::vector<Reign> reigns;
  platform::TextReader in = fs.OpenText(history::TitleRawLog(title));
  history::TitleMatchEntry e;
  while (history::ReadEntry(in, e)) {
    if (e.flag == 1) {
      Reign next;
      next.number = static_cast<int>(reigns.size()) + 1;
      next.holder = e.holder;
      next.wonCard = e.card;
      next.wonAt = e.overview;
      if (!reigns.empty()) {
        // The previous reign is completed before push_back, which may move the vector's elements
        // and leave this reference dangling.
        Reign& last = reigns.back();
        last.lostCard = e.card;
        last.lostAt = e.overview;
        last.to = e.holder;
        // Won at card 40 and lost at card 52 makes 12 cards.
        last.cards = e.card - last.wonCard;
        next.from = last.holder;
      }
      reigns.push_back(std::move(next));
    } else if (!reigns.empty()) {
      ++reigns.back().defenses;
    }
  }
  if (!reigns.empty()) {
    reigns.back().current = true;
    reigns.back().cards = cardCount - reigns.back().wonCard;
  }
  auto persons = ChangePersons(fs, title);
  // When the counts differ, no index can be relied on, so each reign gets its holder text as its
  // one person.
  const bool matches = persons.size() == reigns.size();
  for (std::size_t i = 0; i < reigns.size(); ++i)
    reigns[i].persons = matches ? std::move(persons[i]) : std::vector{reigns[i].holder};
  return reigns;
}

}  // namespace kav::commands
