// The exports' writers (CSV and JSON), the commands' option reader and the site's SVG writer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/options.h"
#include "commands/output_formats.h"
#include "commands/progress.h"
#include "commands/site_charts.h"
#include "commands/svg_writer.h"
#include "platform/cp1252.h"
#include "support/json.h"

namespace kav::commands {
namespace {

// Runs the text producers behind the commands on small inputs built in the tests and checks what
// they write, either as one exact string or by searching for telling pieces. The CSV and JSON
// tests share one table, so the same awkward cells go through both formats. The option tests check
// both the parsed values and the wording of errors. The SVG and chart tests look at the finished
// markup, and the progress test reads back what was written to a temporary stream.
Table Sample() {
  Table t;
  // The flag true marks a numeric column: JSON gives its "-2" as a number and its empty cell as
  // null, while CSV writes both as plain cell text.
  t.columns = {{"name", false}, {"score", true}};
  // The last name is split into two literals because a hex escape swallows every hex digit after
  // it: \xed followed directly by the letter a would be read as \xeda.
  t.rows = {{"Plain", "3"},
            {"Says \"hi\", loudly", "-2"},
            {"Two\nlines\r\nhere", ""},
            {platform::Cp1252ToUtf8("Jos\xe9 Garc\xed"
                                    "a \x96 \x80"),
             "0"}};
  return t;
}

TEST(CsvWriter, QuotesOnlyFieldsThatNeedItAndDoublesQuotes) {
  // A comma, a quote, a CR or an LF brings quotes around the field; blanks at the ends and an
  // empty field do not.
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain", "plain"},
      {"a,b", "\"a,b\""},
      {"say \"x\"", "\"say \"\"x\"\"\""},
      {"line\nbreak", "\"line\nbreak\""},
      {"cr\rhere", "\"cr\rhere\""},
      {"", ""},
      {"  blanks kept ", "  blanks kept "},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvField(c.in), c.out) << c.in;
}

TEST(CsvWriter, WritesAHeaderAndCrLfRowsInUtf8) {
  // Line breaks inside a cell stay as they are within the quotes, and only the row itself ends in
  // CR LF. The empty score leaves nothing after its comma. The Windows-1252 bytes 96 and 80 come
  // out as three UTF-8 bytes each.
  EXPECT_EQ(CsvText(Sample()),
            "name,score\r\n"
            "Plain,3\r\n"
            "\"Says \"\"hi\"\", loudly\",-2\r\n"
            "\"Two\nlines\r\nhere\",\r\n"
            "Jos\xc3\xa9 Garc\xc3\xad"
            "a \xe2\x80\x93 \xe2\x82\xac,0\r\n");
}

TEST(JsonWriter, GivesAnArrayOfObjectsThatReadsBackWithNumbersAndNulls) {
  const std::string text = JsonText(Sample());
  const testing::JsonValue parsed = testing::ParseJson(text);
  // These two checks are asserts because the lines below index up to parsed[3].
  ASSERT_EQ(parsed.type, testing::JsonValue::Type::Array) << text;
  ASSERT_EQ(parsed.size(), 4u);
  EXPECT_EQ(parsed[1]["name"].AsString(), "Says \"hi\", loudly");
  EXPECT_EQ(parsed[1]["score"].AsNumber(), -2);
  EXPECT_EQ(parsed[2]["name"].AsString(), "Two\nlines\r\nhere");
  EXPECT_TRUE(parsed[2]["score"].IsNull());
  EXPECT_EQ(parsed[3]["name"].AsString(),
            "Jos\xc3\xa9 Garc\xc3\xad"
            "a \xe2\x80\x93 \xe2\x82\xac");
  // Keys keep the columns' order in every object.
  EXPECT_LT(text.find("\"name\""), text.find("\"score\""));
  // Columns without rows give an empty array, still closed by a newline.
  EXPECT_EQ(JsonText(Table{{{"a", false}}, {}}), "[]\n");
}

TEST(JsonWriter, EscapesControlCharacters) {
  EXPECT_EQ(JsonString("a\tb\\c\x01"), "\"a\\tb\\\\c\\u0001\"");
}

TEST(CommandOptions, ReadsValuesFlagsAndPositionalsAndNamesEveryMistake) {
  // An option takes a value unless its spec says false.
  const std::vector<OptionSpec> specs = {{"game"}, {"title"}, {"inverted", false}};
  Options o;
  // A returned value is an error message, so false means the arguments were accepted. Both
  // spellings of a value are covered, and the one after "=" keeps its comma and blank.
  EXPECT_FALSE(ParseOptions({"out", "--game", "g", "--title=A, B", "--inverted"}, specs, o));
  EXPECT_EQ(o.Value("game"), "g");
  EXPECT_EQ(o.Value("title"), "A, B");
  EXPECT_TRUE(o.Has("inverted"));
  EXPECT_EQ(o.positional, std::vector<std::string>{"out"});

  const struct {
    std::vector<std::string> args;
    std::string message;
  } errors[] = {
      {{"--colour", "red"}, "unknown option --colour"},
      {{"--game"}, "the option --game needs a value"},
      {{"--game", "a", "--game", "b"}, "the option --game is given twice"},
      {{"--inverted=yes"}, "the option --inverted takes no value"},
  };
  for (const auto& e : errors) {
    // Fresh options for each case, so that a --game read earlier cannot count as given twice.
    Options bad;
    EXPECT_EQ(ParseOptions(e.args, specs, bad).value_or(""), e.message);
  }
  Options choice;
  ParseOptions({"--game", "x"}, specs, choice);
  EXPECT_EQ(CheckChoice(choice, "game", {"a", "b", "c"}).value_or(""),
            "--game x is not one of a, b or c");
  // An option that was not given passes the check; only a value that is present is compared with
  // the choices.
  EXPECT_FALSE(CheckChoice(choice, "title", {"a"}));
}

TEST(SvgWriter, WritesEscapedShapesAndTextsInOneElement) {
  SvgWriter svg(200, 100, "Reigns of \"A\" & <B>");
  // Coordinates are written with at most one decimal and no trailing zero: 1.25 gives 1.3, 30.04
  // gives 30, and the -0.04 below gives 0 without a minus sign.
  svg.Rect(1.25, 2, 30.04, 10, "bar current", "Jos\xc3\xa9 <3 cards>");
  svg.Line(0, 0.05, 10, -0.04, "axis");
  svg.Polyline({{0, 1}, {2.5, 3}}, "form");
  svg.Text(5, 6, "R&R", "label", "end");
  EXPECT_EQ(svg.Finish(),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\" "
            "viewBox=\"0 0 200 100\" role=\"img\" aria-label=\"Reigns of &quot;A&quot; &amp; "
            "&lt;B&gt;\">"
            "<rect x=\"1.3\" y=\"2\" width=\"30\" height=\"10\" class=\"bar current\">"
            "<title>Jos\xc3\xa9 &lt;3 cards&gt;</title></rect>"
            "<line x1=\"0\" y1=\"0.1\" x2=\"10\" y2=\"0\" class=\"axis\"/>"
            "<polyline points=\"0,1 2.5,3\" class=\"form\"/>"
            "<text x=\"5\" y=\"6\" text-anchor=\"end\" class=\"label\">R&amp;R</text></svg>");
}

TEST(SvgWriter, TickStepsAreOneTwoOrFiveTimesAPowerOfTen) {
  const struct {
    // The step is the smallest allowed one that reaches range / count: 200 / 8 = 25 gives 50, 95 /
    // 5 = 19 gives 20. It does not go below 1, so 3 / 8 and a range of 0 both give 1.
    double range;
    int count, step;
  } cases[] = {{200, 8, 50}, {10000, 8, 2000}, {7, 5, 2}, {3, 8, 1}, {0, 8, 1}, {95, 5, 20}};
  for (const auto& c : cases) EXPECT_EQ(TickStep(c.range, c.count), c.step) << c.range;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // The search resumes one character after each hit, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(SiteCharts, TheTimelineHasARowPerHolderAndABarPerReign) {
  // Each reign has its first card and its length, and they join up: 1 + 10 = 11, 11 + 5 = 16, 16 +
  // 4 = 20, the card count passed in.
  const std::string svg = ReignTimelineSvg({{"Ann", 1, 10, false, "Ann: 1st reign"},
                                            {"Bea & Co", 11, 5, false, "Bea"},
                                            {"Ann", 16, 4, true, "Ann: 2nd reign"}},
                                           20, "World Title");
  // The closing quote is part of the search, which keeps the current reign's "bar current" out of
  // this count.
  EXPECT_EQ(Count(svg, "class=\"bar\""), 2u);
  EXPECT_EQ(Count(svg, "class=\"bar current\""), 1u);
  EXPECT_EQ(Count(svg, ">Ann</text>"), 1u);  // one row for both of Ann's reigns
  EXPECT_EQ(Count(svg, ">Bea &amp; Co</text>"), 1u);
  EXPECT_NE(svg.find("<title>Ann: 2nd reign</title>"), std::string::npos);
  EXPECT_NE(ReignTimelineSvg({}, 20, "T").find("No title changes"), std::string::npos);
}

TEST(SiteCharts, TheFormChartEndsAtTheLastValueAndMarksThePeak) {
  const std::string svg = FormChartSvg({{3, 1}, {5, 3}, {9, 2}}, 12, "Ann");
  // The label takes the last point's value, 2 at card 9, although the chart runs to card 12; the
  // peak is the 3 at card 5.
  EXPECT_NE(svg.find(">now +2</text>"), std::string::npos);
  EXPECT_NE(svg.find(">peak +3</text>"), std::string::npos);
  EXPECT_EQ(Count(svg, "<polyline"), 1u);
  EXPECT_NE(svg.find("class=\"zero\""), std::string::npos);
  EXPECT_NE(FormChartSvg({}, 12, "Ann").find("No matches"), std::string::npos);
}

// What a command's progress wrote to a stream, for a terminal or not.
std::string ProgressText(bool terminal) {
  std::FILE* stream = std::tmpfile();
  {
    // The inner block destroys Progress before the stream is rewound, so anything written at its
    // end is in the text too.
    Progress p(stream, terminal);
    p.Start("Parsing", 4);
    p.Set(1);
    // Repeated on purpose: the terminal test expects 25% to appear only once.
    p.Set(1);
    p.Set(2);
    // Parsing stands at 2 of 4 here, yet its bar is expected to end at 100%, as is that of this
    // stage with a total of 0.
    p.Start("Writing", 0);
  }
  std::rewind(stream);
  std::string text;
  // The character is kept as an int so that EOF stays distinct from every byte value.
  for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
  std::fclose(stream);
  return text;
}

TEST(CommandProgress, DrawsABarInPlaceOnATerminalAndOneLinePerStageElsewhere) {
  const std::string bar = ProgressText(true);
  // One step of 4 fills 7.5 of the 30 cells, rounded down to 7, which leaves 23 dots.
  EXPECT_NE(bar.find("\rParsing [" + std::string(7, '#') + std::string(23, '.') + "]  25%"),
            std::string::npos)
      << bar;
  // A step that changes nothing on the bar is not drawn again.
  EXPECT_EQ(bar.find("25%"), bar.rfind("25%"));
  EXPECT_NE(bar.find("Parsing [" + std::string(30, '#') + "] 100%\n"), std::string::npos);
  EXPECT_NE(bar.find("Writing [" + std::string(30, '#') + "] 100%\n"), std::string::npos);
  // Away from a terminal the Set calls leave no trace.
  EXPECT_EQ(ProgressText(false), "kavplugin: Parsing\nkavplugin: Writing\n");
}

}  // namespace
}  // namespace kav::commands
