/*
 * Checks FirstOccurrences, which looks for many texts in a line at once, against std::string::find
 * for texts that overlap, start alike or contain one another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ratings/first_occurrences.h"

namespace kav::ratings {
namespace {

TEST(FirstOccurrencesSearch, GivesWhatFindGivesForEveryText) {
  const std::vector<std::string> texts = {
      "Bert Brown", "Brown", "Bo", "B", "", "Bert Browning", "own", "Carl Cole and Bert Brown",
      "\xc9mile Z", " "};
  const std::vector<std::string> lines = {
      "",
      "B",
      "Bert Browning and Carl Cole and Bert Brown defeated Bo.",
      "xxBert Brow",
      "Carl Cole and Bert Brown beat \xc9mile Z",
      "BoBoBo Bert Brown",
      "Bert Brown",
  };
  FirstOccurrences finder;
  for (const std::string& t : texts) finder.Add(t);
  std::vector<int> positions;
  for (const std::string& line : lines) {
    finder.Find(line, positions);
    ASSERT_EQ(positions.size(), texts.size());
    for (std::size_t slot = 0; slot < texts.size(); ++slot) {
      const auto at = line.find(texts[slot]);
      // Positions count from 1, so 0 can mean not found. An empty text also gives 0, although find
      // would report it at offset 0, which would become 1.
      const int expected =
          texts[slot].empty() || at == std::string::npos ? 0 : static_cast<int>(at) + 1;
      EXPECT_EQ(positions[slot], expected) << "'" << texts[slot] << "' in '" << line << "'";
    }
  }
}

}  // namespace
}  // namespace kav::ratings
