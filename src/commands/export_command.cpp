// The export command's kinds and options, and the table of one export.
#include "commands/export_command.h"

#include <charconv>

#include "commands/exports.h"
#include "history/records.h"
#include "platform/console.h"
#include "platform/cp1252.h"

namespace kav::commands {

namespace {

// Turns an export kind and its options into one table. CheckExportOptions has to run first: the
// functions behind BuildExport take an unknown word for the default and use --count without
// testing it. BuildExport then picks a function by the kind's name, which turns names into indexes
// or history names and passes them to the export itself. A name that is not found ends the export
// with an empty result and a message in error. A word's position in these arrays is the value
// passed on, so their order carries meaning.
constexpr std::string_view kTypes[] = {"singles", "tag", "six-man", "overall"};
constexpr std::string_view kGenders[] = {"male", "female", "all"};
constexpr std::string_view kSorts[] = {"ranking", "name", "wins", "losses", "draws", "streak"};
// Position plus 1 is the history's filter: singles 1, tags 2, all 3.
constexpr std::string_view kMatchFilters[] = {"singles", "tags", "all"};
// Positions equal the history's filter values, all 0, hired 1, database 2, so this order differs
// from the one in the usage text.
constexpr std::string_view kWrestlerFilters[] = {"all", "hired", "database"};

// The fallback serves as the default of an option left out; a misspelt word would get it too,
// which is why the choices are checked beforehand.
template <std::size_t N>
int IndexOf(const std::string_view (&choices)[N], std::string_view value, int fallback) {
  for (std::size_t i = 0; i < N; ++i)
    if (choices[i] == value) return static_cast<int>(i);
  return fallback;
}

// Lets the check accept exactly the words that IndexOf can find, from the same array.
template <std::size_t N>
std::vector<std::string_view> Choices(const std::string_view (&choices)[N]) {
  return {std::begin(choices), std::end(choices)};
}

// Changes only A to Z, by adding 32 ('A' 65 becomes 'a' 97). Other bytes, such as accented
// letters, stay as they are and have to match exactly.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

// The index of the name in names (1-based tables: slot 0 skipped), exactly or else in any
// letter case; 0 when none.
template <typename Names, typename NameOf>
int FindByName(const Names& names, NameOf nameOf, std::string_view wanted) {
  // The exact pass covers the whole table before case is ignored. With "Ace" in slot 1 and "ACE"
  // in slot 2, asking for "ACE" gives 2, not 1. Among equal names the lowest index wins.
  for (std::size_t i = 1; i < names.size(); ++i)
    if (nameOf(names[i]) == wanted) return static_cast<int>(i);
  for (std::size_t i = 1; i < names.size(); ++i)
    if (Lower(nameOf(names[i])) == Lower(wanted)) return static_cast<int>(i);
  return 0;
}

// Joins the names from slot 1 on for an error message, converted to UTF-8 because the tables hold
// them in code page 1252.
template <typename Names, typename NameOf>
std::string NameList(const Names& names, NameOf nameOf) {
  std::string list;
  for (std::size_t i = 1; i < names.size(); ++i)
    list += (i > 1 ? ", " : "") + platform::Cp1252ToUtf8(nameOf(names[i]));
  return list.empty() ? "none" : list;
}

std::optional<int> PositiveNumber(const std::string& text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be a number: "12x" stops before the x and is refused, as are "", "0",
  // "-3" and a value too large for int.
  if (ec != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

std::vector<int> EveryTitle(const database::Database& db) {
  std::vector<int> titles;
  for (int t = 1; t <= db.TitleCount(); ++t) titles.push_back(t);
  return titles;
}

// The titles an export covers: --title NAME, or every title.
std::optional<std::vector<int>> ChosenTitles(Game& game, const Options& options,
                                             std::string& error) {
  if (!options.Has("title")) return EveryTitle(game.db);
  // The converted bytes are for comparing with the table; the message below quotes the argument as
  // it was given.
  const std::string wanted = platform::ArgumentBytes(options.Value("title"));
  auto nameOf = [](const database::Title& t) { return t.displayName.View(); };
  const int t = FindByName(game.db.titles, nameOf, wanted);
  if (t == 0) {
    error = "no title is named \"" + options.Value("title") +
            "\"; the titles are: " + NameList(game.db.titles, nameOf);
    return std::nullopt;
  }
  return std::vector<int>{t};
}

// A wrestler as the history knows the name: exactly, else in any letter case.
std::optional<std::string> HistoryName(Game& game, const std::string& given, std::string& error) {
  const std::string wanted = platform::ArgumentBytes(given);
  auto ctx = game.Chronix();
  // Asks for all names, so that a wrestler outside the hired roster is found too. The list's own
  // spelling is returned, not the user's.
  const auto names = history::WrestlerList(ctx, history::kAllNames);
  for (const auto& n : names)
    if (n == wanted) return n;
  for (const auto& n : names)
    if (Lower(n) == Lower(wanted)) return n;
  error = "no wrestler named \"" + given + "\" has a match in the card archive";
  return std::nullopt;
}

std::optional<Table> Ratings(Game& game, const Options& o, std::string& error) {
  RatingsChoice c;
  c.type = static_cast<database::RatingsType>(IndexOf(kTypes, o.Value("type"), 0));
  // The fallback 2 is the position of "all", so no gender is left out by default.
  c.gender = IndexOf(kGenders, o.Value("gender"), 2);
  c.sortKey = IndexOf(kSorts, o.Value("sort"), 0);
  c.inverted = o.Has("inverted");
  c.record = !o.Has("no-record");
  if (o.Has("class")) {
    auto nameOf = [](const database::WeightClass& w) { return w.name.View(); };
    c.weightClass =
        FindByName(game.db.weightClasses, nameOf, platform::ArgumentBytes(o.Value("class")));
    // FindByName gives 0 both for an unknown name and for "all" when no class has that name. Only
    // the word "all", in any case, may keep the 0.
    if (c.weightClass == 0 && Lower(o.Value("class")) != "all") {
      error = "no weight class is named \"" + o.Value("class") +
              "\"; the weight classes are: " + NameList(game.db.weightClasses, nameOf);
      return std::nullopt;
    }
  }
  if (o.Has("brand")) {
    auto nameOf = [](const database::NameText& n) { return n.View(); };
    c.brand = FindByName(game.db.brandNames, nameOf, platform::ArgumentBytes(o.Value("brand")));
    // As with the classes, 0 is accepted only for the word "all".
    if (c.brand == 0 && Lower(o.Value("brand")) != "all") {
      error = "no brand is named \"" + o.Value("brand") +
              "\"; the brands are: " + NameList(game.db.brandNames, nameOf);
      return std::nullopt;
    }
  }
  return RatingsExport(game, c);
}

std::optional<Table> Contenders(Game& game, const Options& o, std::string& error) {
  const auto titles = ChosenTitles(game, o, error);
  if (!titles) return std::nullopt;
  // Dereferenced without a test, which relies on CheckExportOptions having refused anything but a
  // whole number of 1 or more.
  const int count =
      o.Has("count") ? *PositiveNumber(o.Value("count")) : game.run.contenderShowCount;
  return ContendersExport(game, *titles, count);
}

std::optional<Table> Records(Game& game, const Options& o, std::string& error) {
  // Without the option the fallback 2 becomes 3, all matches.
  const int matchFilter = IndexOf(kMatchFilters, o.Value("matches"), 2) + 1;
  std::vector<std::string> wrestlers;
  if (o.Has("wrestler")) {
    auto name = HistoryName(game, o.Value("wrestler"), error);
    if (!name) return std::nullopt;
    wrestlers.push_back(*name);
  } else {
    auto ctx = game.Chronix();
    // Without the option, the names the Chronix window starts with.
    const int shown = game.run.rosterScope == 0 ? history::kHiredOnly : history::kAllNames;
    const int filter = IndexOf(kWrestlerFilters, o.Value("wrestlers"), shown);
    wrestlers = history::WrestlerList(ctx, filter);
  }
  return RecordsExport(game, wrestlers, matchFilter);
}

std::optional<Table> Matches(Game& game, const Options& o, std::string& error) {
  // The option is read without asking whether it was given; CheckExportOptions refuses this kind
  // without it.
  auto name = HistoryName(game, o.Value("wrestler"), error);
  if (!name) return std::nullopt;
  std::optional<std::string> opponent;
  if (o.Has("opponent")) {
    opponent = HistoryName(game, o.Value("opponent"), error);
    if (!opponent) return std::nullopt;
  }
  // A null pointer asks for the matches against everyone. The pointer refers to a local, so it is
  // valid only during this call.
  return MatchesExport(game, *name, opponent ? &*opponent : nullptr);
}

std::optional<Table> Titles(Game& game, const Options& o, std::string& error) {
  const auto titles = ChosenTitles(game, o, error);
  if (!titles) return std::nullopt;
  return TitlesExport(game, *titles);
}

}  // namespace

// Built once and kept until the program ends, so the pointers from FindExportKind stay valid. The
// names have to match those compared in CheckExportOptions and BuildExport, and the listed words
// those in the arrays above.
const std::vector<ExportKind>& ExportKinds() {
  static const std::vector<ExportKind> kinds = {
      {"ratings",
       "the ratings table of one ratings type",
       false,
       {{"type", true, "singles|tag|six-man|overall"},
        {"gender", true, "male|female|all"},
        {"class", true, "NAME"},
        {"brand", true, "NAME"},
        {"sort", true, "ranking|name|wins|losses|draws|streak"},
        {"inverted", false},
        {"no-record", false}}},
      {"contenders",
       "each title's champion and ranked contenders",
       false,
       {{"title", true, "NAME"}, {"count", true, "N"}}},
      {"records",
       "each wrestler's record against every opponent",
       true,
       {{"wrestler", true, "NAME"},
        {"matches", true, "singles|tags|all"},
        {"wrestlers", true, "hired|database|all"}}},
      {"matches",
       "a wrestler's matches, all or against one opponent",
       true,
       {{"wrestler", true, "NAME"}, {"opponent", true, "NAME"}}},
      {"titles", "every reign of each title", true, {{"title", true, "NAME"}}},
  };
  return kinds;
}

// The name has to match exactly, including case; null means there is no such kind.
const ExportKind* FindExportKind(std::string_view name) {
  for (const auto& k : ExportKinds())
    if (k.name == name) return &k;
  return nullptr;
}

const std::vector<OptionSpec>& CommonExportOptions() {
  static const std::vector<OptionSpec> common = {{"game"}, {"format"}, {"output"}};
  return common;
}

// Returns the text of the first problem found, so an empty result means the options are accepted.
// Names of titles, classes, brands and wrestlers are not checked here, as that needs the loaded
// game.
std::optional<std::string> CheckExportOptions(const ExportKind& kind, const Options& o) {
  if (auto e = CheckChoice(o, "format", {"csv", "json"})) return e;
  if (kind.name == "ratings") {
    if (auto e = CheckChoice(o, "type", Choices(kTypes))) return e;
    if (auto e = CheckChoice(o, "gender", Choices(kGenders))) return e;
    if (auto e = CheckChoice(o, "sort", Choices(kSorts))) return e;
  }
  if (kind.name == "contenders" && o.Has("count") && !PositiveNumber(o.Value("count")))
    return "--count " + o.Value("count") + " is not a whole number of 1 or more";
  if (kind.name == "records") {
    if (auto e = CheckChoice(o, "matches", Choices(kMatchFilters))) return e;
    if (auto e = CheckChoice(o, "wrestlers", Choices(kWrestlerFilters))) return e;
  }
  if (kind.name == "matches" && !o.Has("wrestler")) return "matches needs --wrestler NAME";
  return std::nullopt;
}

std::optional<Table> BuildExport(Game& game, const ExportKind& kind, const Options& options,
                                 std::string& error) {
  if (kind.name == "ratings") return Ratings(game, options, error);
  if (kind.name == "contenders") return Contenders(game, options, error);
  if (kind.name == "records") return Records(game, options, error);
  if (kind.name == "matches") return Matches(game, options, error);
  // Every kind without a branch above ends here, so a kind added to ExportKinds needs its own
  // branch or it would export titles.
  return Titles(game, options, error);
}

}  // namespace kav::commands
