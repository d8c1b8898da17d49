#include "history/history_files.h"

#include "history/file_safe_name.h"

namespace kav::history {

namespace {

std::string InFolder(std::string_view name, std::string_view suffix) {
  std::string path(kHistoryFolder);
  path.push_back('\\');
  path.append(FileSafeName(name));
  path.append(suffix);
  return path;
}

}  // namespace

std::string WrestlerHistoryFile(std::string_view wrestler) { return InFolder(wrestler, ".dat"); }
std::string TitleRawLog(std::string_view title) { return InFolder(title, "_raw.log"); }
std::string TitleExpandedLog(std::string_view title) { return InFolder(title, "_expanded.log"); }
std::string HolderExpandedLog(std::string_view person) { return InFolder(person, "_expanded.log"); }

std::int32_t NumberFromLine(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return platform::RoundToInt32(platform::ParseDecimal(line));
}

// Numbers are written as decimal text; the temporaries live until the append has copied them.
void AppendEntry(platform::FileSystem& fs, LogHandle file, const MatchEntryView& e) {
  fs.AppendLogLines(file, {e.overview, std::to_string(e.card), e.header, e.summary, e.resultPart,
                           e.afterPart, e.letter, std::to_string(e.kind), ""});
}

void AppendEntry(platform::FileSystem& fs, LogHandle file, const TitleMatchEntryView& e) {
  fs.AppendLogLines(file, {e.overview, std::to_string(e.card), e.resultPart, e.afterPart, e.holder,
                           std::to_string(e.flag)});
}

void AppendEntry(platform::FileSystem& fs, LogHandle file, const TitleHolderEntryView& e) {
  fs.AppendLogLines(file, {e.overview, std::to_string(e.card), e.header, e.resultPart, e.afterPart,
                           e.person, std::to_string(e.flag), e.partners});
}

void AppendEntry(platform::FileSystem& fs, LogHandle file, const HolderTitleEntryView& e) {
  fs.AppendLogLines(file, {e.overview, std::to_string(e.card), e.resultPart, e.afterPart, e.title,
                           std::to_string(e.flag)});
}

void AppendEntry(platform::FileSystem& fs, LogHandle file, const MatchEntry& e) {
  AppendEntry(fs, file,
              MatchEntryView{e.overview, e.card, e.header, e.summary, e.resultPart, e.afterPart,
                             e.letter, e.kind});
}

void AppendEntry(platform::FileSystem& fs, LogHandle file, const TitleMatchEntry& e) {
  AppendEntry(fs, file,
              TitleMatchEntryView{e.overview, e.card, e.resultPart, e.afterPart, e.holder, e.flag});
}

void AppendEntry(platform::FileSystem& fs, LogHandle file, const TitleHolderEntry& e) {
  AppendEntry(fs, file,
              TitleHolderEntryView{e.overview, e.card, e.header, e.resultPart, e.afterPart,
                                   e.person, e.flag, e.partners});
}

void AppendEntry(platform::FileSystem& fs, LogHandle file, const HolderTitleEntry& e) {
  AppendEntry(fs, file,
              HolderTitleEntryView{e.overview, e.card, e.resultPart, e.afterPart, e.title, e.flag});
}

bool ReadEntry(platform::TextReader& in, MatchEntry& e) {
  if (in.AtEnd()) return false;
  e.overview = in.ReadLine();
  e.card = NumberFromLine(in.ReadLine());
  e.header = in.ReadLine();
  e.summary = in.ReadLine();
  e.resultPart = in.ReadLine();
  e.afterPart = in.ReadLine();
  e.letter = in.ReadLine();
  e.kind = NumberFromLine(in.ReadLine());
  in.SkipLines(1);
  return true;
}

bool ReadEntry(platform::TextReader& in, TitleMatchEntry& e) {
  if (in.AtEnd()) return false;
  e.overview = in.ReadLine();
  e.card = NumberFromLine(in.ReadLine());
  e.resultPart = in.ReadLine();
  e.afterPart = in.ReadLine();
  e.holder = in.ReadLine();
  e.flag = NumberFromLine(in.ReadLine());
  return true;
}

bool ReadEntry(platform::TextReader& in, TitleHolderEntry& e) {
  if (in.AtEnd()) return false;
  e.overview = in.ReadLine();
  e.card = NumberFromLine(in.ReadLine());
  e.header = in.ReadLine();
  e.resultPart = in.ReadLine();
  e.afterPart = in.ReadLine();
  e.person = in.ReadLine();
  e.flag = NumberFromLine(in.ReadLine());
  e.partners = in.ReadLine();
  return true;
}

bool ReadEntry(platform::TextReader& in, HolderTitleEntry& e) {
  if (in.AtEnd()) return false;
  e.overview = in.ReadLine();
  e.card = NumberFromLine(in.ReadLine());
  e.resultPart = in.ReadLine();
  e.afterPart = in.ReadLine();
  e.title = in.ReadLine();
  e.flag = NumberFromLine(in.ReadLine());
  return true;
}

}  // namespace kav::history
