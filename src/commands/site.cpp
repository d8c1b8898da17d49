// The history website.
#include "commands/site.h"

#include <map>
#include <system_error>
#include <unordered_map>

#include "commands/exports.h"
#include "commands/output_formats.h"
#include "commands/reigns.h"
#include "commands/site_assets.h"
#include "commands/site_charts.h"
#include "commands/site_pages.h"
#include "commands/wrestler_matches.h"
#include "history/ordinal_text.h"
#include "history/records.h"
#include "history/title_history.h"
#include "platform/cp1252.h"
#include "platform/process.h"

namespace kav::commands {

namespace {

using platform::Cp1252ToUtf8;

// Writes the history as a static website. Gather collects cards, titles, reigns and wrestlers
// once, the page functions turn them into HTML strings, and WriteSite puts each string into its
// file. Names stay in game bytes inside SiteData, where they serve as keys, and are converted on
// the way into a page. Page paths are relative to the site's top folder, so pages one folder down
// put "../" before them and the index puts nothing.
struct TitleInfo {
  int index = 0;
  std::string name;  // game bytes
  std::string page;  // titles/...html
  std::vector<Reign> reigns;
};

// A reign as a wrestler's page lists it.
struct HeldReign {
  // Both pointers lead into SiteData::titles. Adding a title or reign later could leave them
  // dangling, and a copied SiteData would still point into the original.
  const TitleInfo* title = nullptr;
  const Reign* reign = nullptr;
};

struct SiteData {
  int cardCount = 0;
  std::vector<std::string> cardLabels;  // 1..cardCount
  std::vector<TitleInfo> titles;
  std::vector<std::string> wrestlers;
  std::unordered_map<std::string, std::string> wrestlerPage;  // name -> wrestlers/...html
  std::unordered_map<std::string, std::vector<HeldReign>> held;
};

std::string TypeName(int matchType) {
  switch (matchType) {
    case 1:
      return "Singles";
    case 2:
      return "Tag team";
    case 3:
      return "Six-man";
    case 4:
      return "Eight-man";
    case 5:
      return "Ten-man";
    default:
      return "";
  }
}

void AppendWrestlerLink(std::string& out, const SiteData& site, std::string_view name,
                        std::string_view root) {
  // The link text is escaped, but root and page go in as they are. A name without a page of its
  // own, such as a team's, is written as plain text.
  const auto it = site.wrestlerPage.find(std::string(name));
  if (it == site.wrestlerPage.end()) return AppendHtml(out, name);
  out += "<a href=\"";
  out += root;
  out += it->second;
  out += "\">";
  AppendHtml(out, name);
  out += "</a>";
}

std::string WrestlerLink(const SiteData& site, std::string_view name, std::string_view root) {
  std::string out;
  AppendWrestlerLink(out, site, name, root);
  return out;
}

void AppendPersonsLinks(std::string& out, const SiteData& site,
                        const std::vector<std::string>& persons, std::string_view root) {
  for (std::size_t i = 0; i < persons.size(); ++i) {
    if (i) out += i + 1 == persons.size() ? " and " : ", ";
    AppendWrestlerLink(out, site, persons[i], root);
  }
}

std::string PersonsLinks(const SiteData& site, const std::vector<std::string>& persons,
                         std::string_view root) {
  std::string out;
  AppendPersonsLinks(out, site, persons, root);
  return out;
}

// The opening of a sortable table with its header row, for tables written row by row.
std::string SortableTableStart(const std::vector<std::string>& headers) {
  // Headers are inserted as HTML without escaping, so callers pass fixed texts. The caller adds
  // the rows and then kTableEnd.
  std::string out = "<table class=\"sortable\">\n<thead><tr>";
  for (const auto& h : headers) out += "<th>" + h + "</th>";
  return out + "</tr></thead>\n<tbody>\n";
}

constexpr std::string_view kTableEnd = "</tbody>\n</table>\n";

std::string TitleLink(const TitleInfo& t, std::string_view root) {
  return "<a href=\"" + std::string(root) + t.page + "\">" + Html(t.name) + "</a>";
}

std::string CardLabel(const SiteData& site, int card) {
  return card >= 1 && card <= site.cardCount ? site.cardLabels[card] : std::string();
}

// "Card label (card 12)".
std::string CardCell(std::string_view overview, int card) {
  return Html(overview) + " <small>(card " + std::to_string(card) + ")</small>";
}

HtmlCell Num(long long n) { return {std::to_string(n), true}; }
HtmlCell Cell(std::string html) { return {std::move(html)}; }

// A part's lines as HTML: lines the card wrapped run on (after a line of exactly 80 characters
// with no blank, else after one); indented lines (eliminations, lists) start lines of their own.
void AppendReadableText(std::string& out, std::string_view part) {
  // A line of exactly 80 characters may have been cut inside a word, so the next one is joined
  // directly; after a line of 62 characters a blank goes between them.
  constexpr std::size_t kWrapWidth = 80;
  std::size_t start = 0, previous = 0;
  bool first = true;
  // Equality is allowed so that a part ending in "||" still yields its last, empty line. At the
  // end of the part, at + 2 lies beyond the size and stops the loop.
  while (start <= part.size()) {
    auto at = part.find("||", start);
    if (at == std::string_view::npos) at = part.size();
    const std::string_view line = part.substr(start, at - start);
    // The indent is tested before the width, so an indented line starts on its own even after a
    // full line of 80.
    if (!first && !line.empty() && line[0] == ' ')
      out += "<br>";
    else if (!first && previous != kWrapWidth)
      out += ' ';
    AppendHtml(out, line);
    // The length is taken from the game bytes, one per character, because escaping and UTF-8 would
    // both change it.
    previous = line.size();
    first = false;
    start = at + 2;
  }
}

std::string Signed(int n) { return n > 0 ? "+" + std::to_string(n) : std::to_string(n); }

SiteData Gather(Game& game) {
  SiteData site;
  site.cardCount = history::ArchivedCardCount(game.fs);
  // One extra slot lets card numbers serve as indexes: 3 cards make 4 slots, with slot 0 left
  // empty. The max keeps a negative count from turning into a huge size.
  site.cardLabels.resize(static_cast<std::size_t>(std::max(0, site.cardCount)) + 1);
  platform::TextReader ovv = game.fs.OpenText("card.ovv");
  for (int c = 1; c <= site.cardCount; ++c) site.cardLabels[c] = ovv.ReadLine();

  for (int t = 1; t <= game.db.TitleCount(); ++t) {
    TitleInfo info;
    info.index = t;
    info.name = std::string(game.db.titles[t].displayName.View());
    info.page = "titles/" + PageName("t", t, info.name);
    // The card count must be known by now, since it sets the length of the reign still running.
    info.reigns = ReignsOf(game.fs, info.name, site.cardCount);
    site.titles.push_back(std::move(info));
  }
  auto ctx = game.Chronix();
  site.wrestlers = history::WrestlerList(ctx, history::kAllNames);
  // Page numbers follow the list from 1. Each name in the list gets an entry, which later lookups
  // with at() rely on.
  for (std::size_t i = 0; i < site.wrestlers.size(); ++i)
    site.wrestlerPage[site.wrestlers[i]] =
        "wrestlers/" + PageName("w", static_cast<int>(i) + 1, site.wrestlers[i]);
  // The pointers are taken only now that all titles are in place; taken in the loop above, they
  // could be invalidated by a later push_back. A team reign is entered under each of its persons.
  for (const auto& t : site.titles)
    for (const auto& r : t.reigns)
      for (const auto& person : r.persons) site.held[person].push_back({&t, &r});
  return site;
}

// Returns plain UTF-8 text, not HTML, so escaping is left to whoever places it in markup.
std::string ReignTooltip(const Reign& r, std::string_view titleName) {
  std::string text = Cp1252ToUtf8(r.holder) + ": " + history::OrdinalText(r.number) +
                     " reign of the " + Cp1252ToUtf8(titleName) + ", from card " +
                     std::to_string(r.wonCard) + ", " + std::to_string(r.cards) + " card" +
                     (r.cards == 1 ? "" : "s") + (r.current ? " so far" : "") + ", " +
                     std::to_string(r.defenses) + " defense" + (r.defenses == 1 ? "" : "s");
  return text;
}

std::string IndexPage(Game& game, const SiteData& site) {
  std::string body = "<h1>Promotion history</h1>\n<p class=\"lead\">" +
                     std::to_string(site.cardCount) + " archived cards, " +
                     std::to_string(site.titles.size()) + " titles, " +
                     std::to_string(site.wrestlers.size()) + " wrestlers.</p>\n";
  body += "<h2>Titles and their champions</h2>\n";
  std::vector<std::vector<HtmlCell>> rows;
  for (const auto& t : site.titles) {
    const auto& title = game.db.titles[t.index];
    // ReignsOf puts the running reign last. A title without reigns falls back on the holder in the
    // database, shown without a link.
    const Reign* current = t.reigns.empty() ? nullptr : &t.reigns.back();
    std::string champion =
        current ? PersonsLinks(site, current->persons, "") : Html(title.holder.View());
    rows.push_back({Cell(TitleLink(t, "")), Cell(TypeName(title.matchType)), Cell(champion),
                    current ? HtmlCell{std::to_string(current->cards) + "+", true,
                                       std::to_string(current->cards)}
                            : Cell(""),
                    Num(static_cast<long long>(t.reigns.size()))});
  }
  body += HtmlTable({"Title", "Type", "Champion", "Cards held", "Reigns"}, rows);

  body += "<h2>Top of the ratings</h2>\n<div class=\"columns\">\n";
  const std::pair<database::RatingsType, const char*> types[] = {
      {database::RatingsType::Singles, "Singles"},
      {database::RatingsType::TagTeam, "Tag team"},
      {database::RatingsType::SixMan, "Six-man"},
      {database::RatingsType::Overall, "Overall"}};
  for (const auto& [type, label] : types) {
    RatingsChoice choice;
    // Only the type is set. The default record = true matters here, because the cells r[2] to r[5]
    // read below are the record columns.
    choice.type = type;
    const Table ratings = RatingsExport(game, choice);
    rows.clear();
    for (std::size_t i = 0; i < ratings.rows.size() && i < 10; ++i) {
      const auto& r = ratings.rows[i];
      // The export has already converted the name to UTF-8, but wrestlerPage is keyed by game
      // bytes, so it is turned back before the lookup.
      const std::string name = platform::Utf8ToCp1252(r[1]);
      rows.push_back({Cell(r[0]), Cell(WrestlerLink(site, name, "")),
                      HtmlCell{r[2] + "-" + r[3] + "-" + r[4], true}, HtmlCell{r[5], true}});
    }
    body += "<section><h3>" + std::string(label) + "</h3>\n" +
            (rows.empty() ? std::string("<p>No rated matches.</p>\n")
                          : HtmlTable({"#", "Name", "W-L-D", "Streak"}, rows, false)) +
            "</section>\n";
  }
  body += "</div>\n";

  body += "<h2>Latest cards</h2>\n";
  // Links for title changes are grouped by card, so several changes at one show share a cell.
  std::map<int, std::vector<std::string>, std::greater<>> changes;
  for (const auto& t : site.titles)
    for (const auto& r : t.reigns)
      if (r.wonCard > site.cardCount - 10)
        changes[r.wonCard].push_back(PersonsLinks(site, r.persons, "") + " won the " +
                                     TitleLink(t, ""));
  rows.clear();
  // With 57 archived cards this runs from 57 down to 48; with only 4 it stops at card 1.
  for (int c = site.cardCount; c >= 1 && c > site.cardCount - 10; --c) {
    std::string notes;
    // Looking up a card without changes adds an empty list to the map, which leaves its notes
    // blank.
    for (const auto& n : changes[c]) notes += (notes.empty() ? "" : "<br>") + n;
    rows.push_back({Num(c), Cell(Html(CardLabel(site, c))), Cell(notes)});
  }
  body += HtmlTable({"Card", "Show", "Title changes"}, rows, false);
  return PageFrame("Promotion history", "", body, site.cardCount);
}

std::string TitlePage(Game& game, const SiteData& site, const TitleInfo& t) {
  const auto& title = game.db.titles[t.index];
  const std::string root = "../";
  std::string body = "<h1>" + Html(t.name) + "</h1>\n<p class=\"lead\">" +
                     HtmlUtf8(TypeName(title.matchType)) + " title. ";
  // The else branch reads the last reign, so a title that never changed hands has to be handled
  // first. It still gets its page.
  if (t.reigns.empty()) {
    body += "It has not changed hands in the card archive.";
  } else {
    const Reign& now = t.reigns.back();
    body += std::to_string(t.reigns.size()) + " reign" + (t.reigns.size() == 1 ? "" : "s") +
            "; champion: " + PersonsLinks(site, now.persons, root) + " since card " +
            std::to_string(now.wonCard) + ".";
  }
  body += "</p>\n<h2>Timeline</h2>\n<div class=\"chart\">";
  std::vector<TimelineReign> bars;
  for (const auto& r : t.reigns)
    bars.push_back(
        {Cp1252ToUtf8(r.holder), r.wonCard, r.cards, r.current, ReignTooltip(r, t.name)});
  body += ReignTimelineSvg(bars, site.cardCount, Cp1252ToUtf8(t.name));
  body +=
      "</div>\n<p class=\"legend\"><span class=\"past\">&#9632;</span> past reign "
      "<span class=\"now\">&#9632;</span> current reign</p>\n";
  body += "<h2>Lineage</h2>\n";
  std::vector<std::vector<HtmlCell>> rows;
  for (const auto& r : t.reigns) {
    // A team's holder text matches no single wrestler, so it stands unlinked with its members'
    // links below it; a lone holder is linked directly.
    const std::string holder =
        r.persons.size() > 1
            ? Html(r.holder) + "<br><small>" + PersonsLinks(site, r.persons, root) + "</small>"
            : PersonsLinks(site, r.persons, root);
    // Cells whose text is more than a number also carry the bare number, such as "12" beside
    // "12+". A running reign has no losing card and passes a very large number instead, which
    // ranks it after the ended reigns.
    rows.push_back(
        {Num(r.number), Cell(holder),
         HtmlCell{CardCell(r.wonAt, r.wonCard), false, std::to_string(r.wonCard)},
         r.current ? HtmlCell{"<em>current</em>", false, "999999999"}
                   : HtmlCell{CardCell(r.lostAt, r.lostCard), false, std::to_string(r.lostCard)},
         HtmlCell{std::to_string(r.cards) + (r.current ? "+" : ""), true, std::to_string(r.cards)},
         Num(r.defenses)});
  }
  body += rows.empty() ? std::string("<p>No reigns.</p>\n")
                       : HtmlTable({"#", "Holder", "Won at", "Lost at", "Cards", "Defenses"}, rows);
  return PageFrame(Cp1252ToUtf8(t.name), root, body, site.cardCount);
}

std::string WrestlerPage(Game& game, const SiteData& site, const std::string& wrestler) {
  const std::string root = "../";
  // Fetched once and used three times: for the totals, for the form chart and for the match table
  // at the end.
  const auto matches = MatchesOf(game.fs, wrestler);
  int wins = 0, losses = 0, draws = 0;
  std::vector<FormPoint> form;
  for (const auto& m : matches) {
    const auto word = ResultWord(m.entry.letter);
    // The value is a running balance: win, win, loss gives 1, 2, 1, and any other result leaves it
    // unchanged.
    const int before = form.empty() ? 0 : form.back().value;
    const int value = before + (word == "win" ? 1 : word == "loss" ? -1 : 0);
    // Each comparison adds 0 or 1. A match whose word is none of the three still counts in the
    // number of matches, so the totals can add up to less.
    wins += word == "win";
    losses += word == "loss";
    draws += word == "draw";
    // Several matches on one card share a point that keeps the balance after the last of them.
    // Only the newest point is compared, so this depends on matches of a card standing together.
    if (!form.empty() && form.back().card == m.entry.card)
      form.back().value = value;
    else
      form.push_back({m.entry.card, value});
  }
  std::string body = "<h1>" + Html(wrestler) + "</h1>\n<p class=\"lead\">" +
                     std::to_string(matches.size()) + " matches: " + std::to_string(wins) +
                     " wins, " + std::to_string(losses) + " losses, " + std::to_string(draws) +
                     " draws.";
  // A wrestler who held no title has no entry, and find, unlike operator[], works on the const map
  // without adding one.
  const auto held = site.held.find(wrestler);
  std::vector<std::string> champion;
  if (held != site.held.end())
    for (const auto& h : held->second)
      if (h.reign->current) champion.push_back(TitleLink(*h.title, root));
  // The label comes before the first title and the full stop after the last, so a wrestler who is
  // not a champion gets neither.
  for (std::size_t i = 0; i < champion.size(); ++i)
    body += (i ? ", " : " Champion: ") + champion[i] + (i + 1 == champion.size() ? "." : "");
  body += "</p>\n<h2>Form: wins minus losses</h2>\n<div class=\"chart\">" +
          FormChartSvg(form, site.cardCount, Cp1252ToUtf8(wrestler)) + "</div>\n";

  if (held != site.held.end()) {
    body += "<h2>Titles held</h2>\n";
    std::vector<std::vector<HtmlCell>> rows;
    for (const auto& h : held->second) {
      const Reign& r = *h.reign;
      std::vector<std::string> partners;
      // The wrestler is left out of their own partners, so a singles reign has an empty "With"
      // cell.
      for (const auto& p : r.persons)
        if (p != wrestler) partners.push_back(p);
      rows.push_back(
          {Cell(TitleLink(*h.title, root)),
           HtmlCell{history::OrdinalText(r.number), false, std::to_string(r.number)},
           Cell(PersonsLinks(site, partners, root)),
           HtmlCell{CardCell(r.wonAt, r.wonCard), false, std::to_string(r.wonCard)},
           Cell(r.from.empty() ? "<em>vacant</em>" : Html(r.from)),
           r.current ? HtmlCell{"<em>current</em>", false, "999999999"}
                     : HtmlCell{CardCell(r.lostAt, r.lostCard), false, std::to_string(r.lostCard)},
           Cell(Html(r.to)),
           HtmlCell{std::to_string(r.cards) + (r.current ? "+" : ""), true,
                    std::to_string(r.cards)},
           Num(r.defenses)});
    }
    body += HtmlTable(
        {"Title", "Reign", "With", "Won at", "From", "Lost at", "To", "Cards", "Defenses"}, rows);
  }

  auto ctx = game.Chronix();
  history::ComputeOpponentRecords(ctx, wrestler, history::kAllMatches);
  // This refers to state shared by all pages, so no other opponent computation may run before the
  // rows below are written.
  const auto& table = game.history.opponents;
  const auto shown = history::RecordsTable(table, true);
  body += "<h2>Record against every opponent</h2>\n";
  if (table.order.empty())
    body += "<p>No opponents.</p>\n";
  else
    body += SortableTableStart({"#", "Opponent", "Matches", "Wins", "Losses", "Draws", "Score"});
  for (std::size_t i = 0; i < table.order.size(); ++i) {
    const auto& o = table.records[table.order[i]];
    // The position i + 1 goes into data-v as a plain number, whatever the rank text in the cell
    // looks like.
    body += "<tr><td class=\"n\" data-v=\"" + std::to_string(i + 1) + "\">" + shown.rows[i][0] +
            "</td><td>";
    AppendWrestlerLink(body, site, o.name, root);
    body += "</td><td class=\"n\">" + std::to_string(o.matches) + "</td><td class=\"n\">" +
            std::to_string(o.wins) + "</td><td class=\"n\">" + std::to_string(o.losses) +
            "</td><td class=\"n\">" + std::to_string(o.draws) + "</td><td class=\"n\">" +
            Signed(o.score) + "</td></tr>\n";
  }
  // The end tag is written under the same condition as the start above; with no opponents there is
  // no table to close.
  if (!table.order.empty()) body += kTableEnd;

  body += "<h2>Matches</h2>\n";
  if (matches.empty())
    body += "<p>No matches.</p>\n";
  else
    body += SortableTableStart({"Card", "Result", "Opponents", "Match", "Result text"});
  for (const auto& m : matches) {
    const std::string_view word = ResultWord(m.entry.letter);
    const std::string card = std::to_string(m.entry.card);
    body += "<tr><td data-v=\"" + card + "\">";
    AppendHtml(body, m.entry.overview);
    body += " <small>(card " + card + ")</small></td><td class=\"";
    // The result word is used twice, as the cell's class and as its text.
    body += word;
    body += "\">";
    body += word;
    body += "</td><td>";
    AppendPersonsLinks(body, site, m.opponents, root);
    body += "</td><td>";
    AppendHtml(body, m.entry.header);
    body += "</td><td class=\"text\">";
    AppendReadableText(body, m.entry.resultPart);
    // The break separates two parts, so it is written only when both have text.
    if (!m.entry.afterPart.empty()) {
      if (!m.entry.resultPart.empty()) body += "<br>";
      AppendReadableText(body, m.entry.afterPart);
    }
    body += "</td></tr>\n";
  }
  if (!matches.empty()) body += kTableEnd;
  return PageFrame(Cp1252ToUtf8(wrestler), root, body, site.cardCount);
}

// search.js: every wrestler and title with its page.
std::string SearchScript(const SiteData& site) {
  // The names are written as JSON strings, which are also valid JavaScript literals, so quotes and
  // backslashes in a name cannot end the string early. JavaScript accepts the comma after the last
  // entry.
  std::string out =
      "// Every wrestler and title of the site, for the search box.\nvar KAV_SEARCH = [\n";
  for (const auto& t : site.titles)
    out += "[" + JsonString(Cp1252ToUtf8(t.name)) + "," + JsonString(t.page) + ",\"title\"],\n";
  for (const auto& w : site.wrestlers)
    out += "[" + JsonString(Cp1252ToUtf8(w)) + "," + JsonString(site.wrestlerPage.at(w)) +
           ",\"wrestler\"],\n";
  return out + "];\n";
}

bool MakeFolders(platform::FileSystem& out, const std::filesystem::path& folder) {
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(folder, ec);
  std::filesystem::path path;
  // The path is built up one component at a time, so missing parent folders are created before
  // their children.
  for (const auto& part : absolute) {
    path /= part;
    out.CreateFolder(platform::NameBytes(path));
  }
  // The single CreateFolder calls are not checked, as upper folders usually exist already; what
  // counts is that the whole path is a folder in the end.
  return std::filesystem::is_directory(absolute, ec);
}

}  // namespace

bool WriteSite(Game& game, const std::filesystem::path& outDir, Progress& progress,
               std::string& error) {
  platform::FileSystem out(outDir);
  out.WriteWhereNamed();
  // Both subfolders must exist before any page is written. Creating them also creates outDir,
  // their parent, where the index and the scripts go.
  if (!MakeFolders(out, outDir / "titles") || !MakeFolders(out, outDir / "wrestlers")) {
    error = "cannot create the folder " + platform::NameBytes(outDir);
    return false;
  }
  auto write = [&](const std::string& name, std::string_view bytes) {
    auto writer = out.Create(name);
    writer.Write(bytes);
    // Success is judged when the file is closed, after its bytes have been handed over. The
    // message names the resolved path.
    if (writer.Close()) return true;
    error = "cannot write " + platform::NameBytes(out.Resolve(name));
    return false;
  };
  // Kept as one local object until the last page is written, because the reigns in held point into
  // it.
  const SiteData site = Gather(game);
  // The steps are the title and wrestler pages, matching the Set calls below; the four shared
  // files are not counted.
  progress.Start("Writing the site", static_cast<int>(site.wrestlers.size() + site.titles.size()));
  // The chain stops at the first failure, and a page further along is not even built.
  if (!write("style.css", kSiteStyleSheet) || !write("site.js", kSiteScript) ||
      !write("search.js", SearchScript(site)) || !write("index.html", IndexPage(game, site)))
    return false;
  int step = 0;
  for (const auto& t : site.titles) {
    if (!write(t.page, TitlePage(game, site, t))) return false;
    progress.Set(++step);
  }
  for (const auto& w : site.wrestlers) {
    if (!write(site.wrestlerPage.at(w), WrestlerPage(game, site, w))) return false;
    progress.Set(++step);
  }
  progress.Finish();
  return true;
}

}  // namespace kav::commands
