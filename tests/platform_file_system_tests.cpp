#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/cp1252.h"
#include "platform/file_system.h"
#include "platform/whole_file_read.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kav::platform {
namespace {

using kav::testing::TempDir;

TEST(FileSystemPaths, GamePathsResolveCaseInsensitivelyBesideTheWorkingFolder) {
  TempDir dir;
  dir.Write("game/CARD.INF", "3\r\n");
  dir.Write("DATA/WClasses.DAT", "x");
  FileSystem fs(dir.Path() / "game");
  EXPECT_EQ(fs.Resolve("card.inf"), dir.Path() / "game" / "CARD.INF");
  EXPECT_EQ(fs.Resolve("..\\data\\wclasses.dat"),
            dir.Path() / "game" / ".." / "DATA" / "WClasses.DAT");
  // A file that does not exist keeps the name given, below the folders that do.
  EXPECT_EQ(fs.Resolve("..\\data\\new.dat"), dir.Path() / "game" / ".." / "DATA" / "new.dat");
  EXPECT_EQ(fs.OpenText("Card.Inf").ReadInt(), 3);
}

TEST(FileSystemFiles, WritingEndsLinesWithCrLfAndAppends) {
  TempDir dir;
  FileSystem fs(dir.Path());
  {
    TextWriter w = fs.Create("a.txt");
    w.WriteLine("one");
    w.WriteLine("");
    EXPECT_TRUE(w.Close());
  }
  {
    TextWriter w = fs.Create("a.txt", TextWriter::Mode::Append);
    w.WriteLine("two");
  }  // closed by its destructor
  EXPECT_EQ(dir.Read("a.txt"), "one\r\n\r\ntwo\r\n");
  fs.Touch("b.txt");
  EXPECT_TRUE(dir.Exists("b.txt"));
  fs.Touch("a.txt");
  EXPECT_EQ(dir.Read("a.txt"), "one\r\n\r\ntwo\r\n");
}

TEST(FileSystemFiles, ReadAllReadsEveryByteIntoAnyBuffer) {
  // Large buffers are filled through a chunk, others directly: a file of several chunks comes
  // whole into a fresh buffer (a large one from the allocator), a small reused one and a large
  // reused one alike.
  TempDir dir;
  std::string content;
  for (int i = 0; content.size() < 300000; ++i) content += "line " + std::to_string(i) + "\r\n";
  dir.Write("big.txt", content);
  dir.Write("small.txt", "12\r\n");
  FileSystem fs(dir.Path());
  std::string fresh, small, large(1 << 20, 'x');
  ASSERT_TRUE(fs.ReadAll("big.txt", fresh));
  EXPECT_EQ(fresh, content);
  small.reserve(16);
  ASSERT_TRUE(fs.ReadAll("big.txt", small));
  EXPECT_EQ(small, content);
  ASSERT_TRUE(fs.ReadAll("small.txt", large));
  EXPECT_EQ(large, "12\r\n");
  ASSERT_TRUE(fs.ReadAll("big.txt", large));
  EXPECT_EQ(large, content);
}

#ifndef _WIN32
TEST(FileSystemFiles, ReadAllReadsOnlyPlainFilesAndLeavesNoStaleBytes) {
  // A pipe must not block the read, a device must not feed it for ever, and a failed read must
  // not leave the bytes of the last file in a reused buffer.
  TempDir dir;
  dir.Write("plain.txt", "abc\r\n");
  std::filesystem::create_directory(dir.Path() / "folder");
  ASSERT_EQ(mkfifo((dir.Path() / "pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.Path() / "device");
  std::filesystem::create_symlink("plain.txt", dir.Path() / "link");
  FileSystem fs(dir.Path());
  const struct {
    const char* name;
    bool read;
    const char* bytes;
  } cases[] = {{"plain.txt", true, "abc\r\n"}, {"link", true, "abc\r\n"}, {"missing", false, ""},
               {"folder", false, ""},          {"pipe", false, ""},       {"device", false, ""}};
  for (const auto& c : cases) {
    std::string bytes(100000, 'x');
    EXPECT_EQ(fs.ReadAll(c.name, bytes), c.read) << c.name;
    EXPECT_EQ(bytes, c.bytes) << c.name;
  }
}
#endif

TEST(FileSystemFiles, AtomicReplaceNeverLeavesHalfAFile) {
  TempDir dir;
  dir.Write("keep.dat", "old contents\r\n");
  // Every write, flush and rename of the save fails once in turn: the old file stays whole.
  for (int n = 1; n <= 3; ++n) {
    FileSystem fs(dir.Path());
    FaultPlan plan{.failAt = n};
    fs.SetFaultPlan(&plan);
    EXPECT_FALSE(fs.ReplaceAtomically("keep.dat", "new contents\r\n")) << n;
    EXPECT_EQ(dir.Read("keep.dat"), "old contents\r\n") << n;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
      EXPECT_EQ(entry.path().filename(), "keep.dat") << n;
  }
  FileSystem fs(dir.Path());
  EXPECT_TRUE(fs.ReplaceAtomically("keep.dat", "new contents\r\n"));
  EXPECT_EQ(dir.Read("keep.dat"), "new contents\r\n");
}

#ifndef _WIN32
// Temporaries are the save's own: a leftover of a run that still runs is never touched, one of
// a dead run is removed, and no other file of the folder is.
TEST(FileSystemFiles, TemporariesAreExclusiveAndDeadRunsLeftoversGo) {
  TempDir dir;
  dir.Write("keep.dat", "old\r\n");
  const pid_t dead = fork();
  if (dead == 0) _exit(0);
  waitpid(dead, nullptr, 0);
  const std::string live = "keep.dat.kavtmp." + std::to_string(getppid()) + ".0123456789abcdef";
  const std::string gone = "keep.dat.kavtmp." + std::to_string(dead) + ".0123456789abcdef";
  dir.Write(live, "another run's save\r\n");
  dir.Write(gone, "a dead run's save\r\n");
  dir.Write("keep.dat.kavtmp", "not of the naming\r\n");
  FileSystem fs(dir.Path());
  EXPECT_TRUE(fs.ReplaceAtomically("keep.dat", "new\r\n"));
  EXPECT_EQ(dir.Read("keep.dat"), "new\r\n");
  EXPECT_EQ(dir.Read(live), "another run's save\r\n");
  EXPECT_FALSE(dir.Exists(gone));
  EXPECT_TRUE(dir.Exists("keep.dat.kavtmp"));
}
#endif

// A file that grows while it is read is read up to the size it had when it was opened.
TEST(FileSystemFiles, AFileGrowingWhileReadIsReadToItsSizeAtOpen) {
  std::string bytes;
  std::size_t handedOut = 0;
  const bool ok = kav::platform::FillWithWholeFile(bytes, 10000, [&](char* to, std::size_t n) {
    std::fill(to, to + n, 'x');  // never at its end
    handedOut += n;
    return static_cast<std::int64_t>(n);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(bytes.size(), 10000u);
  EXPECT_EQ(handedOut, 10000u);
}

TEST(FileSystemFolders, ListMatchesWildcardsOnFilesOnly) {
  TempDir dir;
  for (const char* name :
       {"log0.log", "log9.log", "log10.log", "log99.log", "log100.log", "log.txt", "LOG5.LOG"})
    dir.Write(name, "");
  std::filesystem::create_directory(dir.Path() / "log7.log");  // a folder is never listed
  FileSystem fs(dir.Path());
  auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(sorted(fs.List("log?.log")),
            (std::vector<std::string>{"LOG5.LOG", "log0.log", "log9.log"}));
  EXPECT_EQ(sorted(fs.List("log??.log")), (std::vector<std::string>{"log10.log", "log99.log"}));
  EXPECT_EQ(fs.List("*.*").size(), 7u);
}

#ifndef _WIN32
// A link counts as what it leads to: one to a folder is not listed, one to a file is, and so is
// one that leads nowhere.
TEST(FileSystemFolders, ListTakesLinksAsWhatTheyLeadTo) {
  TempDir dir;
  dir.Write("file.dat", "");
  std::filesystem::create_directory(dir.Path() / "folder");
  std::filesystem::create_symlink(dir.Path() / "folder", dir.Path() / "tofolder.dat");
  std::filesystem::create_symlink(dir.Path() / "file.dat", dir.Path() / "tofile.dat");
  std::filesystem::create_symlink(dir.Path() / "missing", dir.Path() / "nowhere.dat");
  FileSystem fs(dir.Path());
  std::vector<std::string> names = fs.List("*.dat");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"file.dat", "nowhere.dat", "tofile.dat"}));
}
#endif

TEST(FileSystemFolders, CreateAndDelete) {
  TempDir dir;
  FileSystem fs(dir.Path());
  EXPECT_TRUE(fs.CreateFolder("tempwlr"));
  EXPECT_FALSE(fs.CreateFolder("tempwlr"));  // exists already
  EXPECT_FALSE(fs.CreateFolder("a\\b"));     // one level only
  dir.Write("tempwlr/x.dat", "x");
  EXPECT_TRUE(fs.Delete("tempwlr\\X.DAT"));
  EXPECT_FALSE(dir.Exists("tempwlr/x.dat"));
  EXPECT_FALSE(fs.Delete("tempwlr"));  // folders are not deleted
}

TEST(FileSystemFolders, DeleteEachDeletesWhatDeleteWouldOnSeveralThreads) {
  for (int files : {3, 500}) {  // a few on this thread, many on helper threads
    SCOPED_TRACE(files);
    TempDir dir;
    FileSystem fs(dir.Path());
    std::vector<std::string> paths;
    for (int i = 0; i < files; ++i) {
      dir.Write("tempwlr/f" + std::to_string(i) + ".dat", std::string(100 + i, 'x'));
      paths.push_back("tempwlr\\F" + std::to_string(i) + ".DAT");
    }
    dir.Write("tempwlr/sub/kept.dat", "k");
    paths.push_back("tempwlr\\sub");      // folders are not deleted
    paths.push_back("tempwlr\\missing");  // nor is anything that is not there
    fs.AppendLogLine("pending", "tempwlr\\f0.dat");
    EXPECT_EQ(fs.List("tempwlr\\*.dat").size(), static_cast<std::size_t>(files));
    EXPECT_EQ(fs.DeleteEach(paths), static_cast<std::size_t>(files));
    EXPECT_TRUE(fs.List("tempwlr\\*.*").empty());  // the folder's listing was renewed
    EXPECT_TRUE(dir.Exists("tempwlr/sub/kept.dat"));
    fs.FlushLogs();
    EXPECT_FALSE(dir.Exists("tempwlr/f0.dat"));  // its pending log line went before it

    // The listed names of a folder, taken as they are.
    for (int i = 0; i < files; ++i) dir.Write("tempwlr/g" + std::to_string(i) + ".dat", "g");
    std::vector<std::string> listed = fs.List("tempwlr\\*.*");
    listed.push_back("sub");
    EXPECT_EQ(fs.DeleteListed("TEMPWLR", listed), static_cast<std::size_t>(files));
    EXPECT_TRUE(fs.List("tempwlr\\*.*").empty());
    EXPECT_TRUE(dir.Exists("tempwlr/sub/kept.dat"));
  }
}

TEST(FileSystemLogs, AppendsInCallOrderAndFlushesBeforeReading) {
  TempDir dir;
  dir.Write("log.txt", "earlier\r\n");
  FileSystem fs(dir.Path());
  fs.AppendLogLine("one");
  fs.AppendLogLine("x", "other.log");
  fs.AppendLogLine("two", "log.txt");
  std::string bytes;
  ASSERT_TRUE(fs.ReadAll("log.txt", bytes));
  EXPECT_EQ(bytes, "earlier\r\none\r\ntwo\r\n");
  fs.AppendLogLine("three");
  EXPECT_EQ(fs.OpenText("LOG.TXT").ReadLine(), "earlier");
  EXPECT_EQ(dir.Read("log.txt"), "earlier\r\none\r\ntwo\r\nthree\r\n");
  fs.AppendLogLine("gone", "new.log");
  EXPECT_TRUE(fs.Exists("new.log"));
  EXPECT_TRUE(fs.Delete("new.log"));
  fs.FlushLogs();
  EXPECT_FALSE(dir.Exists("new.log"));
  EXPECT_EQ(dir.Read("other.log"), "x\r\n");
}

TEST(FileSystemLogs, ALogStartedAnewHoldsOnlyTheNewLinesOrGoes) {
  TempDir dir;
  dir.Write("longer.log", "old line that is longer than the new ones\r\n");
  dir.Write("silent.log", "old\r\n");
  FileSystem fs(dir.Path());
  for (const char* log : {"longer.log", "silent.log", "new.log"}) fs.StartLogAnew(log);
  fs.AppendLogLine("one", "longer.log");
  fs.AppendLogLine("fresh", "new.log");
  for (const char* log : {"longer.log", "silent.log", "new.log"}) fs.EndLogAnew(log);
  EXPECT_FALSE(dir.Exists("silent.log"));  // no line came: it goes
  fs.AppendLogLine("two", "longer.log");
  EXPECT_EQ(fs.OpenText("longer.log").ReadLine(), "one");  // the write is over the old bytes
  fs.AppendLogLine("three", "longer.log");
  fs.FlushLogs();
  EXPECT_EQ(dir.Read("longer.log"), "one\r\ntwo\r\nthree\r\n");  // then appended to
  EXPECT_EQ(dir.Read("new.log"), "fresh\r\n");
}

#if !defined(_WIN32)
TEST(FileSystemLogs, ALogStartedAnewIsNotWrittenThroughALink) {
  TempDir dir;
  dir.Write("target.dat", "keep\r\n");
  std::filesystem::create_symlink(dir.Path() / "target.dat", dir.Path() / "log1.log");
  FileSystem fs(dir.Path());
  fs.StartLogAnew("log1.log");
  fs.AppendLogLine("x", "log1.log");
  fs.FlushLogs();
  EXPECT_EQ(dir.Read("target.dat"), "keep\r\n");
}
#endif

TEST(FileSystemLogs, AFileThatCannotBeOpenedIsPassedOver) {
  TempDir dir;
  FileSystem fs(dir.Path());
  fs.AppendLogLine("lost", "missing\\folder\\x.log");
  fs.FlushLogs();
  EXPECT_FALSE(dir.Exists("missing"));
}

TEST(FileSystemViewer, StartsThroughTheInstalledStarterAfterFlushing) {
  TempDir dir;
  FileSystem fs(dir.Path());
  std::string seen, contents;
  fs.SetViewerStarter([&](std::string_view gamePath, const std::filesystem::path& native) {
    seen = std::string(gamePath);
    contents = dir.Read(native.filename().string());
  });
  fs.AppendLogLine("line", "title.log");
  fs.StartViewer("title.log");
  EXPECT_EQ(seen, "title.log");
  EXPECT_EQ(contents, "line\r\n");
}

TEST(Cp1252, RoundTripsEveryByte) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
  EXPECT_EQ(Cp1252ToUtf8("Jos\xe9 \x80"), "Jos\xc3\xa9 \xe2\x82\xac");
  EXPECT_EQ(Utf8ToCp1252("\xe4\xb8\xad"), "?");  // no Windows-1252 form
  EXPECT_EQ(Utf8ToCp1252("a\xc3"), "a?");        // cut short
}

}  // namespace
}  // namespace kav::platform
