// The ratings export.
#include "ratings/ratings_report.h"

#include "ratings/ratings_table.h"

namespace kav::ratings {

namespace {

// Text laid out in 1-based character columns: moving to a column the line has passed starts a
// new line filled with blanks up to it.
class ColumnWriter {
 public:
  // Columns count from 1, so column must be at least 1. A line of 49 characters takes column 50
  // with no blanks added, while one of 50 is ended first; that check also keeps the unsigned
  // subtraction below from wrapping round.
  void MoveTo(int column) {
    if (static_cast<int>(line_.size()) + 1 > column) EndLine();
    line_.append(column - 1 - line_.size(), ' ');
  }
  void Write(std::string_view text) { line_ += text; }
  void EndLine() {
    lines_.push_back(std::move(line_));
    // A moved-from string has no guaranteed content, so it is cleared before the next line is
    // built in it.
    line_.clear();
  }
  // Hands over finished lines only: text written since the last EndLine is not among them.
  std::vector<std::string> Take() { return std::move(lines_); }

 private:
  std::string line_;
  std::vector<std::string> lines_;
};

struct Report {
  database::RatingsType type;
  const char* name;
};
// The first entry doubles as the fallback name in RatingsReportLines and has to match the singles
// table that TableFor falls back on.
constexpr Report kReports[] = {{database::RatingsType::Singles, "Singles Ratings"},
                               {database::RatingsType::TagTeam, "Tag Team Ratings"},
                               {database::RatingsType::SixMan, "Six Man Tag Ratings"},
                               {database::RatingsType::Overall, "Overall Ratings"}};

// Columns of the heading and of the figures.
constexpr int kEntryColumn = 7;
// Names start in column 7, so 43 characters fit before column 50; a longer one pushes its figures
// onto a new line, still in their columns.
constexpr int kFigureColumns[] = {50, 57, 64, 71};
constexpr const char* kFigureHeadings[] = {"Wins", "Losses", "Draws", "Streak"};

const database::PointsTable& TableFor(const database::Database& db, database::RatingsType type) {
  switch (type) {
    case database::RatingsType::TagTeam:
      return db.tag;
    case database::RatingsType::SixMan:
      return db.sixMan;
    case database::RatingsType::Overall:
      return db.overall;
    default:
      return db.singles;
  }
}

std::string GenderText(int genderFilter) {
  switch (genderFilter) {
    case 0:
      return "Male Only";
    case 1:
      return "Female Only";
    default:
      return "All";
  }
}

}  // namespace

// A minus sign counts towards the width: -12 in a width of 4 gets one blank in front.
std::string RightAlign(std::int64_t number, int width) {
  std::string digits = std::to_string(number);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}

std::vector<std::string> RatingsReportLines(const database::Database& db,
                                            database::RatingsType type, int sortKey, bool inverted,
                                            const RankletView& view) {
  const char* reportName = kReports[0].name;
  for (const Report& r : kReports) {
    if (r.type == type) reportName = r.name;
  }
  const database::PointsTable& table = TableFor(db, type);

  ColumnWriter out;
  out.Write(std::string("Ratings Type: ") + reportName);
  out.EndLine();
  out.Write("Current Gender: " + GenderText(view.genderFilter));
  out.EndLine();
  // Keeps its default values when the view's class is out of range; Hidden then rejects every row,
  // so the report ends after its headings.
  database::WeightClass wc;
  if (view.currentWeightClass >= 0 && view.currentWeightClass <= db.WeightClassCount())
    wc = db.weightClasses[view.currentWeightClass];
  // A lower limit of 0 reads as open: limits 0 and 205 give "(up to 205lbs)", 200 and 225 give
  // "(200lbs to 225lbs)".
  out.Write("Weightclass: " + wc.name.Str() + " (" +
            (wc.minWeight != 0 ? std::to_string(wc.minWeight) + "lbs to " : "up to ") +
            std::to_string(wc.maxWeight) + "lbs)");
  out.EndLine();
  out.EndLine();

  out.Write("Rank");
  out.MoveTo(kEntryColumn);
  out.Write("Entry");
  for (int f = 0; f < 4; ++f) {
    out.MoveTo(kFigureColumns[f]);
    out.Write(kFigureHeadings[f]);
  }
  out.EndLine();
  out.Write(std::string(79, '-'));
  out.EndLine();

  const RatingsFilter filter{
      view.genderFilter, view.currentWeightClass, view.brandFilter, sortKey, inverted, true};
  for (const ShownRow& row : SelectRatings(db, table, filter)) {
    const database::PointsEntry& e = table.entries[row.entry];
    // A tied row has rank 0 and writes nothing here; MoveTo fills the gap, so the name still
    // starts in its column.
    if (row.rank != 0) out.Write(RightAlign(row.rank, 4));
    out.MoveTo(kEntryColumn);
    out.Write(e.name.View());
    const int figures[] = {e.wins, e.losses, e.draws, e.streak};
    for (int f = 0; f < 4; ++f) {
      out.MoveTo(kFigureColumns[f]);
      out.Write(RightAlign(figures[f], 4));
    }
    out.EndLine();
  }
  return out.Take();
}

bool ExportRatingsReport(platform::FileSystem& fs, database::Database& db,
                         std::string_view pluginDataFolder, database::RatingsType type, int sortKey,
                         bool inverted, const RankletView& view) {
  const std::string path = std::string(pluginDataFolder) + "\\ratings.tmp";
  platform::TextWriter file = fs.Create(path);
  for (const std::string& line : RatingsReportLines(db, type, sortKey, inverted, view)) {
    file.WriteLine(line);
  }
  // The file is closed before the viewer starts, so that the viewer opens the finished text.
  if (!file.Close()) return false;
  fs.StartViewer(path);
  return true;
}

}  // namespace kav::ratings
