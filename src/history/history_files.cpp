// The history folder's files.
#include "history/history_files.h"

#include <algorithm>
#include <cstring>

#include "history/file_safe_name.h"
#include "platform/number_text.h"

namespace kav::history {

namespace {

// Names the history folder's files, and lays out, appends and reads back the entries in them.
// LayOut puts the lines a match's entries share into one text; the Append functions then pass
// slices of it, with the few lines of one entry, to a HistoryWriter. The ReadEntry overloads take
// the lines back in the same order, so the two sides must change together. Entries carry no marker
// or length: the count of lines alone separates them, and a field holding a line break would shift
// everything read after it.
std::string InFolder(std::string_view fileName) {
  std::string path(kHistoryFolder);
  path.push_back('\\');
  path.append(fileName);
  return path;
}

}  // namespace

// The suffix is added after the encoding, so its dot is not subject to the escaping.
std::string WrestlerHistoryName(std::string_view wrestler) {
  return FileSafeName(wrestler).append(".dat");
}
std::string TitleRawName(std::string_view title) { return FileSafeName(title).append("_raw.log"); }
std::string TitleExpandedName(std::string_view title) {
  return FileSafeName(title).append("_expanded.log");
}
std::string HolderExpandedName(std::string_view person) {
  return FileSafeName(person).append("_expanded.log");
}

std::string WrestlerHistoryFile(std::string_view wrestler) {
  return InFolder(WrestlerHistoryName(wrestler));
}
std::string TitleRawLog(std::string_view title) { return InFolder(TitleRawName(title)); }
std::string TitleExpandedLog(std::string_view title) { return InFolder(TitleExpandedName(title)); }
std::string HolderExpandedLog(std::string_view person) {
  return InFolder(HolderExpandedName(person));
}

// Trims by moving the ends of the view, so nothing is copied: " 12" and a tab leaves "12". A
// fraction is rounded to a whole number.
std::int32_t NumberFromLine(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return platform::RoundToInt32(platform::ParseDecimal(line));
}

namespace {

constexpr std::string_view kLineEnd = "\r\n";

using platform::NumberText;

}  // namespace

// Rebuilds the text from empty and notes where the slices start. Overview "A", card 7, header "H"
// and summary "S" give headerAt_ 6, summaryAt_ 9 and partsAt_ 12, each line counting its two line
// end bytes. The caller must add the two parts next, since Parts() runs to the end of the text.
void MatchLines::LayOutHead(std::string_view overview, std::int32_t card, std::string_view header,
                            std::string_view summary) {
  const NumberText number(card);
  text_.clear();
  text_.append(overview).append(kLineEnd).append(number.View()).append(kLineEnd);
  headerAt_ = text_.size();
  text_.append(header).append(kLineEnd);
  summaryAt_ = text_.size();
  text_.append(summary).append(kLineEnd);
  partsAt_ = text_.size();
}

void MatchLines::LayOut(std::string_view overview, std::int32_t card, std::string_view header,
                        std::string_view summary, std::string_view resultPart,
                        std::string_view afterPart) {
  LayOutHead(overview, card, header, summary);
  text_.append(resultPart).append(kLineEnd).append(afterPart).append(kLineEnd);
}

// Lines a, b, c with boundary 2 give "a||b" as the result part and "c" as the after part; boundary
// 0 gives an empty result part and "a||b||c".
void MatchLines::LayOut(std::string_view overview, std::int32_t card, std::string_view header,
                        std::string_view summary, std::span<const std::string> lines,
                        std::size_t boundary) {
  LayOutHead(overview, card, header, summary);
  // The loop would never meet a boundary past the end, and the test after it would fail too, so
  // one line end would be lost.
  boundary = std::min(boundary, lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == boundary)
      text_.append(kLineEnd);  // the result part ends
    else if (i != 0)
      text_.append("||");
    text_.append(lines[i]);
  }
  // The loop stops before this boundary, so the line end between the parts is still due. With no
  // lines at all, both parts become empty lines.
  if (boundary == lines.size()) text_.append(kLineEnd);  // an empty after part
  text_.append(kLineEnd);
}

void MatchLines::AppendMatchEntry(HistoryWriter& w, HistoryWriter::File& f, std::string_view letter,
                                  std::int32_t kind) const {
  const NumberText k(kind);
  w.Append(f, {text_, letter, kLineEnd, k.View(), kLineEnd, kLineEnd});
}

// Must count exactly the bytes CopyMatchEntry writes, as blocks are sized from it. A one-letter
// result and a one-digit kind add 8 bytes to the shared text: 1 + 1 + 3 * 2.
std::size_t MatchLines::MatchEntrySize(std::string_view letter, std::int32_t kind) const {
  return text_.size() + letter.size() + NumberText(kind).View().size() + 3 * kLineEnd.size();
}

// Writes the same pieces as AppendMatchEntry, with no check of the room and no closing zero; the
// next entry can start at the returned pointer.
char* MatchLines::CopyMatchEntry(char* out, std::string_view letter, std::int32_t kind) const {
  const NumberText k(kind);
  for (const std::string_view piece :
       {std::string_view(text_), letter, kLineEnd, k.View(), kLineEnd, kLineEnd}) {
    std::memcpy(out, piece.data(), piece.size());
    out += piece.size();
  }
  return out;
}

// Joins the slices on either side of the header and summary, which this entry does not hold.
void MatchLines::AppendTitleMatchEntry(HistoryWriter& w, HistoryWriter::File& f,
                                       std::string_view holder, std::int32_t flag) const {
  const NumberText n(flag);
  w.Append(f, {OverviewAndCard(), Parts(), holder, kLineEnd, n.View(), kLineEnd});
}

// Keeps the header but leaves out the summary, hence three slices instead of two.
void MatchLines::AppendTitleHolderEntry(HistoryWriter& w, HistoryWriter::File& f,
                                        std::string_view person, std::int32_t flag,
                                        std::string_view partners) const {
  const NumberText n(flag);
  w.Append(f, {OverviewAndCard(), Header(), Parts(), person, kLineEnd, n.View(), kLineEnd, partners,
               kLineEnd});
}

void MatchLines::AppendHolderTitleEntry(HistoryWriter& w, HistoryWriter::File& f,
                                        std::string_view title, std::int32_t flag) const {
  const NumberText n(flag);
  w.Append(f, {OverviewAndCard(), Parts(), title, kLineEnd, n.View(), kLineEnd});
}

// The end is tested only before the first line, so true means that an entry began. Fields are
// overwritten, so one entry object can serve a whole loop.
bool ReadEntry(platform::TextReader& in, MatchEntry& e) {
  if (in.AtEnd()) return false;
  e.overview.assign(in.ReadLineView());
  e.card = NumberFromLine(in.ReadLineView());
  e.header.assign(in.ReadLineView());
  e.summary.assign(in.ReadLineView());
  e.resultPart.assign(in.ReadLineView());
  e.afterPart.assign(in.ReadLineView());
  e.letter.assign(in.ReadLineView());
  e.kind = NumberFromLine(in.ReadLineView());
  // Passes the empty line that closes a match entry; otherwise the next entry would start on it.
  in.SkipLines(1);
  return true;
}

bool ReadEntry(platform::TextReader& in, TitleMatchEntry& e) {
  if (in.AtEnd()) return false;
  e.overview.assign(in.ReadLineView());
  e.card = NumberFromLine(in.ReadLineView());
  e.resultPart.assign(in.ReadLineView());
  e.afterPart.assign(in.ReadLineView());
  e.holder.assign(in.ReadLineView());
  e.flag = NumberFromLine(in.ReadLineView());
  return true;
}

bool ReadEntry(platform::TextReader& in, TitleHolderEntry& e) {
  if (in.AtEnd()) return false;
  e.overview.assign(in.ReadLineView());
  e.card = NumberFromLine(in.ReadLineView());
  e.header.assign(in.ReadLineView());
  e.resultPart.assign(in.ReadLineView());
  e.afterPart.assign(in.ReadLineView());
  e.person.assign(in.ReadLineView());
  e.flag = NumberFromLine(in.ReadLineView());
  e.partners.assign(in.ReadLineView());
  return true;
}

// Must read the same lines in the same order as the TitleHolderEntry overload, since both describe
// one layout.
bool ReadEntry(platform::TextReader& in, TitleHolderLines& e) {
  if (in.AtEnd()) return false;
  e.overview = in.ReadLineView();
  e.card = NumberFromLine(in.ReadLineView());
  e.header = in.ReadLineView();
  e.resultPart = in.ReadLineView();
  e.afterPart = in.ReadLineView();
  e.person = in.ReadLineView();
  e.flag = NumberFromLine(in.ReadLineView());
  e.partners = in.ReadLineView();
  return true;
}

bool ReadEntry(platform::TextReader& in, HolderTitleEntry& e) {
  if (in.AtEnd()) return false;
  e.overview.assign(in.ReadLineView());
  e.card = NumberFromLine(in.ReadLineView());
  e.resultPart.assign(in.ReadLineView());
  e.afterPart.assign(in.ReadLineView());
  e.title.assign(in.ReadLineView());
  e.flag = NumberFromLine(in.ReadLineView());
  return true;
}

}  // namespace kav::history
