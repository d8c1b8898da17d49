// The site's one stylesheet and its few lines of script.
#include "commands/site_assets.h"

namespace kav::commands {

// Holds the site's look and behaviour as two raw string literals, so CSS escapes such as \2195 and
// the script's regular expression keep their backslashes. The two texts work together: a click
// sets aria-sort on a header, which the stylesheet turns into an up or down arrow, and an emptied
// hit list disappears through the #hits:empty rule. They also rely on names written elsewhere:
// bar, band, grid, tick and form come from the chart code, while sortable, data-v, data-root and
// the search box come from the page code. Renaming one of these means changing it on both sides.
const std::string_view kSiteStyleSheet =
    R"css(/* The promotion's history: one stylesheet for every page. */
body { font: 15px/1.45 system-ui, "Segoe UI", "DejaVu Sans", sans-serif; color: #1d232b;
       background: #fafbfc; margin: 0; }
header { background: #1f2d3d; color: #fff; padding: 10px 24px; display: flex;
         align-items: center; gap: 24px; }
header a.home { color: #fff; font-weight: 600; font-size: 18px; text-decoration: none; }
.search { position: relative; margin-left: auto; }
#search { width: 300px; padding: 6px 10px; font-size: 15px; border: 1px solid #8796a8;
          border-radius: 4px; }
#hits { position: absolute; right: 0; top: 34px; z-index: 2; list-style: none; margin: 0;
        padding: 4px 0; width: 320px; background: #fff; border: 1px solid #c4ccd6;
        box-shadow: 0 4px 12px rgba(0,0,0,.15); }
#hits:empty { display: none; }
#hits li { padding: 4px 10px; color: #667; font-size: 13px; }
#hits a { color: #0b5cad; font-size: 15px; }
main { max-width: 1000px; margin: 0 auto; padding: 8px 24px 32px; }
h1 { font-size: 26px; margin: 18px 0 4px; }
h2 { font-size: 19px; margin: 26px 0 8px; border-bottom: 1px solid #dde3ea; padding-bottom: 3px; }
p.lead { color: #4a5563; margin: 4px 0 12px; }
a { color: #0b5cad; text-decoration: none; }
a:hover { text-decoration: underline; }
table { border-collapse: collapse; width: 100%; background: #fff; font-size: 14px; }
th, td { border: 1px solid #dde3ea; padding: 4px 8px; text-align: left; vertical-align: top; }
th { background: #eef2f6; white-space: nowrap; }
table.sortable th { cursor: pointer; }
table.sortable th::after { content: " \2195"; color: #99a3ae; }
table.sortable th[aria-sort=ascending]::after { content: " \2191"; color: #1f2d3d; }
table.sortable th[aria-sort=descending]::after { content: " \2193"; color: #1f2d3d; }
tbody tr:nth-child(even) { background: #f7f9fb; }
td.n { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
td.text { font-size: 13px; color: #3a4450; }
.win { color: #1d6f42; font-weight: 600; }
.loss { color: #a4262c; font-weight: 600; }
.draw { color: #6b5a00; font-weight: 600; }
.columns { display: grid; grid-template-columns: repeat(auto-fit, minmax(420px, 1fr)); gap: 0 24px; }
.chart { overflow-x: auto; background: #fff; border: 1px solid #dde3ea; padding: 6px; }
svg text { font: 12px system-ui, "Segoe UI", "DejaVu Sans", sans-serif; fill: #1d232b; }
svg .band { fill: #f3f6f9; }
svg .grid { stroke: #e3e8ee; }
svg .axis { stroke: #56606b; }
svg .zero { stroke: #56606b; stroke-dasharray: 4 3; }
svg .bar { fill: #3b6ea5; }
svg .bar.current { fill: #d9822b; }
svg .form { fill: none; stroke: #1d6f42; stroke-width: 2; }
svg text.tick { font-size: 11px; fill: #56606b; }
svg text.caption { font-size: 11px; fill: #56606b; font-style: italic; }
svg text.value { font-weight: 600; }
svg text.note { fill: #7a8591; }
.legend { font-size: 13px; color: #4a5563; margin: 4px 0; }
.legend .past { color: #3b6ea5; margin-left: 8px; }
.legend .now { color: #d9822b; margin-left: 12px; }
footer { color: #7a8591; font-size: 12px; text-align: center; padding: 16px; }
)css";

// Waits for DOMContentLoaded because the page loads it in the head, before the tables and the
// search box exist. A column sorts on data-v or, when that is missing or empty, on the cell's
// text; plain numbers such as +3 compare as numbers and come before text when ascending, while
// 1,200 stays text. The first click sorts ascending and the next one descending, and appending an
// existing row moves it. A KAV_SEARCH entry holds the name to match, the path below the site's
// folder and a text shown after the link; at most 15 matches are listed.
const std::string_view kSiteScript =
    R"js(// Tables sort by a click on a column; the search box finds wrestlers and titles (search.js).
document.addEventListener("DOMContentLoaded", function () {
  var root = document.body.getAttribute("data-root") || "";
  function key(row, i) {
    var c = row.cells[i], v = (c.getAttribute("data-v") || c.textContent).trim();
    return /^[-+]?\d+(\.\d+)?$/.test(v) ? parseFloat(v) : v.toLowerCase();
  }
  document.querySelectorAll("table.sortable th").forEach(function (th) {
    th.addEventListener("click", function () {
      var table = th.closest("table"), body = table.tBodies[0], i = th.cellIndex;
      var up = th.getAttribute("aria-sort") !== "ascending";
      table.querySelectorAll("th").forEach(function (h) { h.removeAttribute("aria-sort"); });
      th.setAttribute("aria-sort", up ? "ascending" : "descending");
      Array.prototype.slice.call(body.rows).sort(function (a, b) {
        var x = key(a, i), y = key(b, i);
        var r = typeof x !== typeof y ? (typeof x === "number" ? -1 : 1) : x < y ? -1 : x > y ? 1 : 0;
        return up ? r : -r;
      }).forEach(function (r) { body.appendChild(r); });
    });
  });
  var box = document.getElementById("search"), hits = document.createElement("ul");
  hits.id = "hits";
  box.parentNode.appendChild(hits);
  function find() {
    var q = box.value.trim().toLowerCase();
    hits.innerHTML = "";
    if (!q) return;
    var found = KAV_SEARCH.filter(function (e) { return e[0].toLowerCase().indexOf(q) >= 0; });
    found.slice(0, 15).forEach(function (e) {
      var li = document.createElement("li"), a = document.createElement("a");
      a.href = root + e[1]; a.textContent = e[0]; a.className = "hit";
      li.appendChild(a); li.appendChild(document.createTextNode(" " + e[2])); hits.appendChild(li);
    });
    if (!found.length) { var li = document.createElement("li"); li.textContent = "nothing found"; hits.appendChild(li); }
  }
  box.addEventListener("input", find);
  box.addEventListener("keydown", function (e) {
    var first = hits.querySelector("a");
    if (e.key === "Enter" && first) location.href = first.href;
  });
  var q = new URLSearchParams(location.search).get("q");
  if (q) { box.value = q; find(); }
});
)js";

}  // namespace kav::commands
