// The pieces of the site's pages: the frame every page shares, escaped text, links and tables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kav::commands {

// Game text (Windows-1252) as escaped HTML text.
std::string Html(std::string_view gameText);
void AppendHtml(std::string& out, std::string_view gameText);
// UTF-8 text as escaped HTML text.
std::string HtmlUtf8(std::string_view utf8);

// A page: title (UTF-8), root ("" or "../" back to the site's folder), the main content.
std::string PageFrame(std::string_view title, std::string_view root, std::string_view content,
                      int cardCount);

// A page name for a name: a prefix, a number that keeps it unique, and the name's letters.
std::string PageName(std::string_view prefix, int number, std::string_view gameText);

struct HtmlCell {
  std::string html;
  bool number = false;
  std::string sortValue;  // data-v, when the text does not sort as shown
  std::string cls;
};

// A table that sorts by a click on its header when sortable.
std::string HtmlTable(const std::vector<std::string>& headers,
                      const std::vector<std::vector<HtmlCell>>& rows, bool sortable = true);

}  // namespace kav::commands
