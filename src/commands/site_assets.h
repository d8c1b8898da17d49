// The site's one stylesheet and its few lines of script: sortable tables and the search box.
#pragma once

#include <string_view>

namespace kav::commands {

extern const std::string_view kSiteStyleSheet;  // style.css
extern const std::string_view kSiteScript;      // site.js; search.js holds the search's names

}  // namespace kav::commands
