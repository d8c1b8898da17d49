// The parse's history writer: every file ends up with exactly its entries in call order, however
// the memory bound made it write them (in one go or in pieces) and whether the calling thread or
// the workers wrote them, and names that differ only in letter case share one file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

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

}  // namespace
}  // namespace kav::history
