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

// Builds an entry's lines joined by CR LF; the appender adds the final line end.
class Lines {
 public:
  Lines& Add(std::string_view line) {
    if (!first_) text_.append("\r\n");
    first_ = false;
    text_.append(line);
    return *this;
  }
  Lines& Add(std::int32_t number) { return Add(std::to_string(number)); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  bool first_ = true;
};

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

void AppendEntry(platform::FileSystem& fs, const std::string& file, const MatchEntry& e) {
  Lines l;
  l.Add(e.overview).Add(e.card).Add(e.header).Add(e.summary).Add(e.resultPart).Add(e.afterPart);
  l.Add(e.letter).Add(e.kind).Add("");
  fs.AppendLogLine(l.Text(), file);
}

void AppendEntry(platform::FileSystem& fs, const std::string& file, const TitleMatchEntry& e) {
  Lines l;
  l.Add(e.overview).Add(e.card).Add(e.resultPart).Add(e.afterPart).Add(e.holder).Add(e.flag);
  fs.AppendLogLine(l.Text(), file);
}

void AppendEntry(platform::FileSystem& fs, const std::string& file, const TitleHolderEntry& e) {
  Lines l;
  l.Add(e.overview).Add(e.card).Add(e.header).Add(e.resultPart).Add(e.afterPart).Add(e.person);
  l.Add(e.flag).Add(e.partners);
  fs.AppendLogLine(l.Text(), file);
}

void AppendEntry(platform::FileSystem& fs, const std::string& file, const HolderTitleEntry& e) {
  Lines l;
  l.Add(e.overview).Add(e.card).Add(e.resultPart).Add(e.afterPart).Add(e.title).Add(e.flag);
  fs.AppendLogLine(l.Text(), file);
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
