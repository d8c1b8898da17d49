// The table orders are radix sorts: they must give exactly the stable order of a plain
// comparison sort, equal keys and equal names in entry order, whatever the keys look like.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "database/points_tables.h"
#include "database/sort_orders.h"

namespace kav::database {
namespace {

std::vector<std::int32_t> StableOrder(std::size_t n, auto less) {
  std::vector<std::int32_t> order(n + 1, 0);
  for (std::size_t i = 1; i <= n; ++i) order[i] = static_cast<std::int32_t>(i);
  std::stable_sort(order.begin() + 1, order.end(), less);
  return order;
}

TEST(SortOrders, KeyOrdersAreTheStableOrderOfTheKeys) {
  std::mt19937_64 gen(3);
  for (int round = 0; round < 600; ++round) {
    const std::size_t n = gen() % (round % 10 == 0 ? 5000 : 300);
    std::vector<std::uint64_t> keys(n + 1);
    for (std::size_t i = 1; i <= n; ++i) {
      switch (round % 5) {
        case 0:
          keys[i] = gen();
          break;  // spread over all 64 bits
        case 1:
          keys[i] = gen() % 7;
          break;  // few values, long ties
        case 2:
          keys[i] = (gen() % 50) << 45 | (gen() % 30) << 30 | gen() % 5;
          break;  // fields
        case 3:
          keys[i] = ~(gen() % 1000);
          break;  // near the top
        default:
          keys[i] = gen() >> (gen() % 64);
          break;  // every size
      }
    }
    const auto expected =
        StableOrder(n, [&](std::int32_t a, std::int32_t b) { return keys[a] < keys[b]; });
    ASSERT_EQ(OrderByKey(keys), expected) << round;
    ASSERT_EQ(OrderBySpreadKey(keys), expected) << round;
  }
}

TEST(SortOrders, NameOrdersAreTheStableOrderOfTheNames) {
  std::mt19937 gen(5);
  const char bytes[] = {'a', 'A', 'b', 'B', ' ', '\0', '/', 'z', 'Z', '\xe9'};
  for (int round = 0; round < 1500; ++round) {
    const std::size_t n = gen() % 200;
    std::vector<std::string> texts(n + 1);
    for (std::size_t i = 1; i <= n; ++i) {
      if (i > 1 && gen() % 3 == 0) {  // a copy of an earlier name, or the start of one
        texts[i] = texts[1 + gen() % (i - 1)];
        if (gen() % 2 && !texts[i].empty()) texts[i].resize(gen() % texts[i].size());
      } else {
        for (std::size_t k = gen() % 30; k > 0; --k)
          texts[i].push_back(bytes[gen() % sizeof bytes]);
      }
    }
    const std::vector<std::string_view> names(texts.begin(), texts.end());
    for (bool fold : {false, true}) {
      auto key = [&](char c) {
        const auto u = static_cast<unsigned char>(c);
        return fold && u >= 'a' && u <= 'z' ? u - 32 : u;
      };
      const auto expected = StableOrder(n, [&](std::int32_t a, std::int32_t b) {
        return std::lexicographical_compare(names[a].begin(), names[a].end(), names[b].begin(),
                                            names[b].end(),
                                            [&](char x, char y) { return key(x) < key(y); });
      });
      ASSERT_EQ(OrderByName(names, fold), expected) << round << " " << fold;
    }
  }
}

// The wins and draws orders come from counting passes over the four numbers where they are
// small, and from the combined keys elsewhere: both ways give the order of the keys.
TEST(SortOrders, TableOrdersFollowTheirKeys) {
  std::mt19937 gen(9);
  for (int round = 0; round < 400; ++round) {
    const bool wide = round % 3 == 0;  // numbers beyond the small ranges, now and then
    const auto number = [&](int small) {
      return static_cast<std::int32_t>(wide && gen() % 40 == 0 ? gen() % 70000 - 35000
                                                               : gen() % small - small / 4);
    };
    PointsTable table;
    table.entryCount = static_cast<std::int32_t>(gen() % 300);
    for (int i = 1; i <= table.entryCount; ++i) {
      PointsEntry& e = table.entries.emplace_back();
      e.wins = std::abs(number(40));
      e.losses = std::abs(number(40));
      e.draws = std::abs(number(8));
      e.streak = number(12);
      e.winsKey = WinsKey(e.wins, e.losses, e.draws, e.streak);
      e.drawsKey = DrawsKey(e.wins, e.losses, e.draws, e.streak);
      e.rating = static_cast<double>(gen() % 1000) / 8;
    }
    BuildOrders(table);
    const auto n = static_cast<std::size_t>(table.entryCount);
    const auto descending = [&](auto field) {
      return StableOrder(n, [&](std::int32_t a, std::int32_t b) {
        return field(table.entries[b]) < field(table.entries[a]);
      });
    };
    ASSERT_EQ(table.winsOrder, descending([](const PointsEntry& e) { return e.winsKey; })) << round;
    ASSERT_EQ(table.drawsOrder, descending([](const PointsEntry& e) { return e.drawsKey; }))
        << round;
    ASSERT_EQ(table.lossesOrder, descending([](const PointsEntry& e) { return e.losses; }))
        << round;
    ASSERT_EQ(table.streakOrder, descending([](const PointsEntry& e) { return e.streak; }))
        << round;
    ASSERT_EQ(table.rankingOrder, descending([](const PointsEntry& e) { return e.rating; }))
        << round;
  }
}

}  // namespace
}  // namespace kav::database
