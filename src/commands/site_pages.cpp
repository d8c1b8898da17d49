// The pieces of the site's pages.
#include "commands/site_pages.h"

#include "commands/svg_writer.h"
#include "platform/cp1252.h"

namespace kav::commands {

// Builds the text of the site's pages: escaped text, the shared frame, file names and tables. Game
// text goes through Html or AppendHtml, and text already in UTF-8 through HtmlUtf8. PageFrame and
// HtmlTable insert content, headers and cell markup as they are, so callers must escape those
// first. The frame and the tables also carry the attributes and ids that the site's script looks
// up.
void AppendHtml(std::string& out, std::string_view gameText) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < gameText.size(); ++i) {
    // ASCII runs are escaped whole and each higher byte is converted on its own: in "Café & Co",
    // the byte 0xE9 becomes two UTF-8 bytes and the rest " &amp; Co".
    if (static_cast<unsigned char>(gameText[i]) < 0x80) continue;
    AppendXmlEscaped(out, gameText.substr(start, i - start));
    out += platform::Cp1252ToUtf8(gameText.substr(i, 1));
    start = i + 1;
  }
  AppendXmlEscaped(out, gameText.substr(start));
}

std::string Html(std::string_view gameText) {
  std::string out;
  out.reserve(gameText.size() + 8);
  AppendHtml(out, gameText);
  return out;
}

std::string HtmlUtf8(std::string_view utf8) { return XmlEscape(utf8); }

std::string PageFrame(std::string_view title, std::string_view root, std::string_view content,
                      int cardCount) {
  const std::string r(root);
  std::string page;
  page.reserve(content.size() + 1200);
  page +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  page += HtmlUtf8(title);
  page += "</title>\n<link rel=\"stylesheet\" href=\"" + r + "style.css\">\n<script src=\"" + r +
          "search.js\"></script>\n<script src=\"" + r + "site.js\"></script>\n</head>\n";
  // The script prefixes search links with data-root and uses the element with id "search" without
  // checking that it exists, so both must stay in the frame.
  page += "<body data-root=\"" + r + "\">\n<header><a class=\"home\" href=\"" + r +
          "index.html\">Promotion history</a>\n<div class=\"search\"><input id=\"search\" "
          "type=\"search\" placeholder=\"Find a wrestler or title\" aria-label=\"Find a "
          "wrestler or title\" autocomplete=\"off\"></div></header>\n<main>\n";
  page += content;
  page += "</main>\n<footer>Written by kavplugin from " + std::to_string(cardCount) +
          " archived cards.</footer>\n</body>\n</html>\n";
  return page;
}

std::string PageName(std::string_view prefix, int number, std::string_view gameText) {
  std::string name = std::string(prefix) + std::to_string(number);
  // A pending dash is written only before the next kept character, so runs of others collapse and
  // trailing ones vanish: "w", 12 and "Big Red #1" give w12-big-red-1.html.
  bool dash = true;
  std::string letters;
  for (char c : gameText) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
    if (keep) {
      if (dash) letters += '-';
      letters += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      dash = false;
    } else {
      dash = true;
    }
    // The limit counts dashes too, and a step can add two characters, so letters ends at 41 at
    // most.
    if (letters.size() >= 40) break;
  }
  return name + letters + ".html";
}

std::string HtmlTable(const std::vector<std::string>& headers,
                      const std::vector<std::vector<HtmlCell>>& rows, bool sortable) {
  std::string out = sortable ? "<table class=\"sortable\">\n<thead><tr>" : "<table>\n<thead><tr>";
  for (const auto& h : headers) out += "<th>" + h + "</th>";
  out += "</tr></thead>\n<tbody>\n";
  // Rows need a cell for every header, as the script reads the clicked column's cell in each row.
  for (const auto& row : rows) {
    out += "<tr>";
    for (const auto& c : row) {
      out += "<td";
      std::string cls = c.number ? "n" : "";
      if (!c.cls.empty()) cls += (cls.empty() ? "" : " ") + c.cls;
      if (!cls.empty()) out += " class=\"" + cls + "\"";
      // Without data-v the script sorts on the cell's visible text.
      if (!c.sortValue.empty()) out += " data-v=\"" + XmlEscape(c.sortValue) + "\"";
      out += ">" + c.html + "</td>";
    }
    out += "</tr>\n";
  }
  return out + "</tbody>\n</table>\n";
}

}  // namespace kav::commands
