// The parse's history writer: every file ends up with exactly its entries in call order, however
// the memory bound made it write them (in one go or in pieces) and whether the calling thread or
// the workers wrote them, and names that differ only in letter case share one file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "history/history_writer.h"
#include "platform/append_buffer.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace kav::history {
namespace {

struct WriterCase {
  const char* what;
  std::size_t heldLimit;
  unsigned workers;
};

TEST(HistoryWriter, EveryFileHoldsItsEntriesInOrderWhateverTheBound) {
  const WriterCase cases[] = {
      {"everything written at the end", HistoryWriter::kHeldLimit, 0},
      {"the largest files written early, many times", 64 * 1024, 0},
      {"written by the workers at the end", HistoryWriter::kHeldLimit, HistoryWriter::kWorkers},
      {"written by the workers early, their blocks reused", 64 * 1024, HistoryWriter::kWorkers},
      {"written by one worker early", 16 * 1024, 1},
  };
  for (const WriterCase& c : cases) {
    SCOPED_TRACE(c.what);
    kav::testing::TempDir dir;
    platform::FileSystem fs(dir.Path());
    fs.CreateFolder("tempwlr");
    std::map<std::string, std::string> expected;
    {
      HistoryWriter writer(fs, "tempwlr", c.heldLimit, c.workers);
      // Interleaved entries of a few big files and many small ones; one entry is larger than
      // any block.
      for (int i = 0; i < 3000; ++i) {
        const std::string name = i % 3 == 0 ? "small " + std::to_string(i % 97) + ".dat"
                                            : "big " + std::to_string(i % 5) + "_raw.log";
        const std::string number = std::to_string(i);
        const std::string filler(i == 1234 ? 200 * 1024 : 40 + i % 300,
                                 static_cast<char>('a' + i % 26));
        writer.Append(writer.FileNamed(name), {number, "\r\n", filler, "\r\n"});
        expected[name] += number + "\r\n" + filler + "\r\n";
      }
      writer.Flush();
      for (const auto& [name, bytes] : expected)
        EXPECT_EQ(dir.Read("tempwlr/" + name), bytes) << name;
      // The writer can go on after a flush, and its destructor writes what is left.
      writer.Append(writer.FileNamed("small 1.dat"), {"last\r\n"});
      expected["small 1.dat"] += "last\r\n";
    }
    EXPECT_EQ(dir.Read("tempwlr/small 1.dat"), expected["small 1.dat"]);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e :
         std::filesystem::directory_iterator(dir.Path() / "tempwlr"))
      ++files;
    EXPECT_EQ(files, expected.size());
  }
}

TEST(HistoryWriter, NamesDifferingInCaseShareTheFileOfTheFirst) {
  kav::testing::TempDir dir;
  platform::FileSystem fs(dir.Path());
  fs.CreateFolder("tempwlr");
  {
    HistoryWriter writer(fs, "tempwlr");
    writer.Append(writer.FileNamed("Bob Smith.dat"), {"one\r\n"});
    writer.Append(writer.FileNamed("BOB SMITH.dat"), {"two\r\n"});
  }
  EXPECT_EQ(dir.Read("tempwlr/Bob Smith.dat"), "one\r\ntwo\r\n");
  EXPECT_FALSE(dir.Exists("tempwlr/BOB SMITH.dat"));
}

TEST(AppendBuffer, KeepsTheBytesAcrossBlocksAndReusesThemThroughThePool) {
  platform::BlockPool pool;
  platform::AppendBuffer buffer(&pool);
  std::string expected;
  for (int i = 0; i < 500; ++i) {
    const std::string piece(i == 250 ? 3 * platform::AppendBuffer::kLargestBlock : 1 + i,
                            static_cast<char>('x' + i % 3));
    buffer.Append({piece, "|"});
    expected += piece + "|";
  }
  std::string joined;
  for (std::string_view piece : buffer.Pieces()) joined += piece;
  EXPECT_EQ(joined, expected);
  EXPECT_EQ(buffer.Size(), expected.size());
  EXPECT_GE(buffer.Held(), expected.size());

  const std::vector<std::string_view> before = buffer.Pieces();
  buffer.Clear();
  EXPECT_TRUE(buffer.Empty());
  EXPECT_EQ(buffer.Held(), 0u);
  buffer.Append({"again"});  // a first block taken back from the pool
  ASSERT_EQ(buffer.Pieces().size(), 1u);
  EXPECT_EQ(buffer.Pieces()[0], "again");
  EXPECT_EQ(buffer.Pieces()[0].data(), before[0].data());
}

TEST(BlockPool, RoomForGivesTheKeptSizesAndTakeEachReusesWhatWasGiven) {
  using platform::BlockPool;
  const std::pair<std::size_t, std::size_t> rooms[] = {
      {0, 256},     {1, 256},       {256, 256},     {257, 512},
      {4096, 4096}, {40000, 65536}, {65536, 65536}, {65537, 65537}};
  for (const auto& [size, room] : rooms) {
    EXPECT_EQ(BlockPool::RoomFor(size), room) << size;
    EXPECT_EQ(BlockPool::Keeps(room), room <= 65536) << size;
  }

  BlockPool pool;
  std::vector<platform::TextBlock> given;
  for (const std::size_t capacity : {512u, 512u, 4096u}) given.push_back(pool.Take(capacity));
  const char* kept[] = {given[0].bytes.get(), given[1].bytes.get(), given[2].bytes.get()};
  given[0].size = 7;
  pool.GiveAll(std::move(given));
  std::vector<platform::TextBlock> taken;
  const std::size_t capacities[] = {4096, 512, 65537, 512, 512};
  pool.TakeEach(capacities, taken);
  ASSERT_EQ(taken.size(), 5u);
  for (std::size_t i = 0; i < taken.size(); ++i) {
    EXPECT_EQ(taken[i].capacity, capacities[i]);
    EXPECT_EQ(taken[i].size, 0u);
    ASSERT_TRUE(taken[i].bytes);
  }
  EXPECT_EQ(taken[0].bytes.get(), kept[2]);
  EXPECT_TRUE((taken[1].bytes.get() == kept[0] && taken[3].bytes.get() == kept[1]) ||
              (taken[1].bytes.get() == kept[1] && taken[3].bytes.get() == kept[0]));
}

// Readers take blocks while the walk gives the written ones back: every block taken is whole
// and used by one thread at a time (ThreadSanitizer runs this suite).
TEST(BlockPool, ThreadsTakeAndGiveAtOnce) {
  platform::BlockPool pool;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&pool, t] {
      const std::size_t capacities[] = {256, 1024, 4096};
      for (int round = 0; round < 200; ++round) {
        std::vector<platform::TextBlock> blocks;
        pool.TakeEach(capacities, blocks);
        for (platform::TextBlock& block : blocks) {
          std::memset(block.bytes.get(), 'a' + t, block.capacity);
          block.size = block.capacity;
          ASSERT_EQ(block.bytes[block.capacity - 1], 'a' + t);
        }
        if (round % 2) {
          pool.GiveAll(std::move(blocks));
        } else {
          for (platform::TextBlock& block : blocks) pool.Give(std::move(block));
        }
      }
    });
  for (std::thread& thread : threads) thread.join();
}

}  // namespace
}  // namespace kav::history
