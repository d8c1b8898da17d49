// The roster.
#include "database/roster.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "database/brands.h"
#include "database/sort_orders.h"
#include "database/weight_classes.h"

namespace kav::database {

namespace {

constexpr std::int32_t kRosterCapacity = 20000;  // ten times the game's 2000
constexpr int kUnusedCircuitLines = 15;
constexpr int kUnusedLinesBeforeWeight = 64;
constexpr int kUnusedLinesBeforeGender = 8;
constexpr int kUnusedLinesBeforeStyle = 10;
constexpr std::int32_t kExtraStyleAttribute = 262144;  // bit 18 of the attribute word
constexpr std::int32_t kExtraStyleBit = 1024;

// First index (1-based) of each name in a table of names.
template <typename Names>
std::unordered_map<std::string_view, std::int32_t> FirstIndexByName(const Names& names) {
  // The first entry for a name stays, because emplace leaves a key that is already present alone.
  // The keys are views onto the callers' text, so the index must not outlive it.
  std::unordered_map<std::string_view, std::int32_t> index;
  for (std::size_t i = 1; i < names.size(); ++i)
    index.emplace(names[i], static_cast<std::int32_t>(i));
  return index;
}

// Joins the lines of wwcl.dat to the roster through FindWrestler, so IndexNames must have run
// first. Without the file, every wrestler keeps the indexes they already have.
void ReadMappings(platform::FileSystem& fs, Database& db) {
  platform::TextReader reader = fs.OpenText("wwcl.dat");
  if (!reader.IsOpen()) return;
  std::vector<std::string_view> classNames(db.weightClasses.size());
  for (std::size_t i = 1; i < classNames.size(); ++i)
    classNames[i] = db.weightClasses[i].name.View();
  std::vector<std::string_view> brandNames(db.brandNames.size());
  for (std::size_t i = 1; i < brandNames.size(); ++i) brandNames[i] = db.brandNames[i].View();
  const auto classIndex = FirstIndexByName(classNames);
  const auto brandIndex = FirstIndexByName(brandNames);

  // Both lines of a pair are read before the name is looked up, so that skipping an unknown
  // wrestler does not put the following pairs out of step.
  while (!reader.AtEnd()) {
    const std::string_view name = reader.ReadLineView();
    const std::string_view mapping = reader.ReadLineView();
    const std::int32_t w = FindWrestler(db, name);
    if (w == 0) continue;
    const std::string_view line = mapping;
    // "Heavy|Red|x" gives the class "Heavy" and the brand "Red"; whatever follows a second bar is
    // ignored. Without a bar the whole line is the class and the brand part stays empty.
    const auto bar = line.find('|');
    const std::string_view classPart = line.substr(0, bar);
    std::string_view brandPart;
    if (bar != std::string_view::npos) {
      const auto second = line.find('|', bar + 1);
      brandPart = line.substr(
          bar + 1, second == std::string_view::npos ? std::string_view::npos : second - bar - 1);
    }
    // A class or brand that is no longer in its table leaves the wrestler's index as it was.
    if (const auto c = classIndex.find(classPart); c != classIndex.end())
      db.wrestlers[w].weightClassIndex = c->second;
    if (const auto b = brandIndex.find(brandPart); b != brandIndex.end())
      db.wrestlers[w].brandIndex = b->second;
  }
}

// `rosterNames` holds each wrestler's name (1..WrestlerCount).
void ReadWrestlerDetails(platform::FileSystem& fs, NameStore& names, Database& db,
                         const std::vector<std::string_view>& rosterNames) {
  // The index file holds one number per wrestler in roster order, so each pass of the loop must
  // read exactly one, whatever becomes of the record it points to.
  platform::TextReader index = fs.OpenText("..\\data\\wrestlrs.idx");
  platform::TextReader details = fs.OpenText("..\\data\\wrestlrs.dat");
  for (std::size_t i = 1; i < db.wrestlers.size(); ++i) {
    Wrestler& w = db.wrestlers[i];
    // The bounds also keep the cast defined: 1.8e19 lies just below 2^64, about 1.845e19, and a
    // NaN already fails the first comparison.
    const double offset = index.ReadNumber();
    // An offset outside the file (negative ones included) finds no record there.
    details.Seek(offset >= 0 && std::isfinite(offset) && offset < 1.8e19
                     ? static_cast<std::uint64_t>(offset)
                     : ~std::uint64_t{0});
    const std::string_view fullName = details.ReadLineView();
    const std::string_view shortName = details.ReadLineView();
    // Only a record that carries this wrestler's full name may replace the short name that
    // LoadRoster derived.
    if (fullName == rosterNames[i]) w.shortName = names.Make(shortName);
    // The fields are found purely by position from here on, so a changed skip count shifts every
    // field read after it.
    details.SkipLines(kUnusedLinesBeforeWeight);
    w.weight = details.ReadInt();
    details.SkipNumbers(1);
    details.SkipNumbers(1);
    const std::int32_t attributes = details.ReadInt();
    details.SkipLines(kUnusedLinesBeforeGender);
    w.gender = details.ReadInt();
    details.SkipLines(kUnusedLinesBeforeStyle);
    const std::int32_t style = details.ReadInt();
    // The bit is added, not or-ed in: a style of 3 becomes 1027. Adding as unsigned lets a huge
    // value from the file wrap instead of overflowing a signed integer.
    w.styleBits = (attributes & kExtraStyleAttribute)
                      ? static_cast<std::int32_t>(static_cast<std::uint32_t>(style) +
                                                  static_cast<std::uint32_t>(kExtraStyleBit))
                      : style;
  }
}

void IndexNames(Database& db, const std::vector<std::string_view>& rosterNames) {
  db.firstWrestlerByName = NameLookup(rosterNames.size());
  for (std::size_t i = 1; i < rosterNames.size(); ++i)
    db.firstWrestlerByName.Insert(rosterNames[i], static_cast<std::int32_t>(i));
}

// Slot 0 stays an empty view, so that positions in the result equal wrestler indexes, as
// IndexNames and OrderByName expect.
std::vector<std::string_view> RosterNames(const Database& db) {
  std::vector<std::string_view> names(db.wrestlers.size());
  for (std::size_t i = 1; i < names.size(); ++i) names[i] = db.wrestlers[i].name.View();
  return names;
}

}  // namespace

std::int32_t RosterClassFor(std::int32_t statusCode) {
  if (statusCode >= 1 && statusCode <= 99) return 1;
  if (statusCode == 100 || statusCode < 0) return 0;
  return 2;
}

// "Iron Duke" gives "Duke", and a name that ends in a blank gives an empty text. The result is a
// view into the argument and lives no longer than its text.
std::string_view DerivedShortName(std::string_view name) {
  const auto blank = name.rfind(' ');
  return blank == std::string_view::npos ? name : name.substr(blank + 1);
}

std::int32_t FindWrestler(const Database& db, std::string_view name) {
  return db.firstWrestlerByName.Find(name, 0);
}

void IndexWrestlerNames(Database& db) { IndexNames(db, RosterNames(db)); }

void SortWrestlerOrder(Database& db) {
  db.wrestlerOrder = OrderByName(RosterNames(db), false);  // equal names keep roster order
}

// Everything is reset before the file is opened, so a failed load leaves an empty roster and not
// the previous one. Slot 0 is a placeholder, which frees index 0 to mean "none".
void LoadRoster(platform::FileSystem& fs, NameStore& names, Database& db) {
  db.wrestlers.assign(1, Wrestler{});
  db.wrestlerOrder.assign(1, 0);
  db.firstWrestlerByName = NameLookup();
  platform::TextReader circuit = fs.OpenText("circdb.dat");
  db.circdbOpened = circuit.IsOpen();
  if (!db.circdbOpened) return;

  // A file announcing more is no roster the game wrote: the records after the last that fits are
  // not read, so that memory stays bounded.
  const std::int32_t count = std::min(circuit.ReadInt(), kRosterCapacity);
  // A negative count reserves just the placeholder's slot, and the loop below then reads nothing.
  db.wrestlers.reserve(static_cast<std::size_t>(std::max(count, 0)) + 1);
  // The names as they read back (up to a zero byte, if a line holds one), with their sizes:
  // the steps below need them all.
  std::vector<std::string_view> rosterNames(1);
  rosterNames.reserve(db.wrestlers.capacity());
  for (std::int32_t i = 0; i < count && !circuit.AtEnd(); ++i) {
    Wrestler w;
    const std::string_view line = circuit.ReadLineView();
    w.name = names.Make(line);
    // A line of "AB", a zero byte and "C" gets size 2. The view is made on the stored name, not on
    // the reader's line, because it is still needed after later lines have been read.
    const std::size_t size = w.name.IsNull() ? 0 : std::min(line.find('\0'), line.size());
    rosterNames.emplace_back(w.name.CStr(), size);
    w.shortName = names.Make(DerivedShortName(rosterNames.back()));
    circuit.SkipNumbers(1);
    w.statusCode = circuit.ReadInt();
    w.rosterClass = RosterClassFor(w.statusCode);
    circuit.SkipLines(kUnusedCircuitLines);
    db.wrestlers.push_back(w);
  }
  // The order matters: ReadMappings finds wrestlers through the index built here, and
  // ReadWrestlerDetails replaces short names that the loop above has already set.
  IndexNames(db, rosterNames);
  ReadMappings(fs, db);
  ReadWrestlerDetails(fs, names, db, rosterNames);
  db.wrestlerOrder = OrderByName(rosterNames, false);  // equal names keep roster order
}

void SaveWrestlerMappings(platform::FileSystem& fs, const Database& db) {
  if (db.WrestlerCount() == 0) return;  // nothing loaded: the mappings on disk stay
  std::string bytes;
  for (int i = 1; i <= db.WrestlerCount(); ++i) {
    const Wrestler& w = db.wrestlers[i];
    // A wrestler left out here reads back with neither class nor brand. The file is rebuilt from
    // the roster alone, so a pair that ReadMappings skipped for an unknown name is not kept.
    if (w.weightClassIndex == 0 && w.brandIndex == 0) continue;
    bytes.append(w.name.View()).append("\r\n");
    bytes.append(WeightClassName(db, w.weightClassIndex))
        .append("|")
        .append(BrandName(db, w.brandIndex))
        .append("\r\n");
  }
  fs.ReplaceAtomically("wwcl.dat", bytes);
}

}  // namespace kav::database
