/*
 * Tests the script backend of the dialogs at three levels: the parser that turns script text into
 * actions or errors, ScriptUi, which runs dialogs on those actions and prints JSON lines, and
 * ScriptDialog used directly as window code would. Many of the ScriptUi tests go through
 * RunScript, which opens TestDialog with a logging handler and gathers output, record and result
 * in an Outcome. Inner and Handled strip the parts common to such runs, so the expectations hold
 * what the script itself caused. Scripts and expected lines spell control ids and items literally,
 * so they must change together with the dialog.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/json.h"
#include "ui/script/json_line.h"
#include "ui/script/script_dialog.h"
#include "ui/script/script_parser.h"
#include "ui/script/script_ui.h"

namespace kav::ui {
namespace {

using script::Verb;

// ---------------------------------------------------------------------------------------------
// The test dialog: one control of every kind, two option groups, three kinds of list box.

enum : ControlId {
  // The scripts below write these ids as plain numbers, for example "click 31" for kCancel. They
  // must keep two digits, because one test cuts them out of its expected dump lines by position.
  kGroupA = 10,
  kOne = 11,
  kTwo = 12,
  kThree = 13,
  kGroupB = 14,
  kFour = 15,
  kFive = 16,
  kCheck = 20,
  kLabel = 21,
  kLine = 22,
  kOk = 30,
  kCancel = 31,
  kNested = 32,
  kAsk = 33,
  kAskName = 34,
  kDisabled = 35,
  kShow = 36,
  kEdit = 40,
  kReadOnly = 41,
  kList = 50,
  kSorted = 51,
  kMulti = 52,
  kQuiet = 53,
  kCombo = 60,
  kView = 70,
  kProgress = 80,
};

// Fields not given here keep the defaults of ControlSpec; TestDialog sets the flags it needs
// afterwards.
ControlSpec Control(ControlId id, ControlKind kind, std::string text = {}) {
  ControlSpec c;
  c.id = id;
  c.kind = kind;
  c.text = std::move(text);
  return c;
}

// The order of the controls matters twice: a dump without an id prints them in this order, and an
// option group reaches from a control that starts a group to the next one that does.
DialogTemplate TestDialog() {
  using K = ControlKind;
  DialogTemplate d;
  d.caption = "Test Dialog";
  d.rect = {10, 10, 200, 200};
  // The handler ends the dialog with -1 or 0, so a result of 7 shows that the dialog was closed
  // without it.
  d.closeResult = 7;
  d.controls = {
      Control(kGroupA, K::GroupBox, "Numbers"),
      Control(kOne, K::OptionButton, "&One"),
      Control(kTwo, K::OptionButton, "&Two"),
      Control(kThree, K::OptionButton, "T&hree"),
      Control(kGroupB, K::GroupBox, "More"),
      Control(kFour, K::OptionButton, "&Four"),
      Control(kFive, K::OptionButton, "Fi&ve"),
      Control(kCheck, K::CheckBox, "&Check"),
      Control(kLabel, K::Label, "Name"),
      Control(kLine, K::VerticalLine),
      Control(kOk, K::Button, "&OK"),
      Control(kCancel, K::Button, "&Cancel"),
      Control(kNested, K::Button, "&Nested"),
      Control(kAsk, K::Button, "&Ask"),
      Control(kAskName, K::Button, "Ask &Name"),
      Control(kDisabled, K::Button, "&Disabled"),
      Control(kShow, K::Button, "&Show"),
      Control(kEdit, K::Edit),
      Control(kReadOnly, K::Edit, "fixed"),
      Control(kList, K::ListBox),
      Control(kSorted, K::ListBox),
      Control(kMulti, K::ListBox),
      Control(kQuiet, K::ListBox),
      Control(kCombo, K::ComboBox),
      Control(kView, K::ListView, "Rows"),
      Control(kProgress, K::ProgressBar, "Progress"),
  };
  // Returns a reference into d.controls, which holds only while no control is added. An id missing
  // from the list throws, so a mistyped id stops the test instead of leaving a flag unset.
  auto find = [&](ControlId id) -> ControlSpec& {
    for (auto& c : d.controls)
      if (c.id == id) return c;
    throw std::logic_error("no such control");
  };
  // The option buttons carry the group starts, not the group boxes. The first group therefore
  // holds 11 to 13 and the second begins at 15.
  find(kOne).startsGroup = true;
  find(kFour).startsGroup = true;
  find(kReadOnly).readOnly = true;
  find(kSorted).sorted = true;
  find(kMulti).multipleSelection = true;
  find(kQuiet).notify = false;
  return d;
}

// Reuses the ids 30 and 40 of the test dialog, so a test can tell which of two open dialogs an
// action reached. Its close result is 0, against the outer dialog's 7.
DialogTemplate NestedDialog() {
  DialogTemplate d;
  d.caption = "Nested";
  d.closeResult = 0;
  d.controls = {Control(kOk, ControlKind::Button, "&OK"), Control(kEdit, ControlKind::Edit)};
  return d;
}

// There is no default case, so a compiler can warn when an enumerator is missing here; the "?" is
// left for a value outside the cases.
std::string Name(Notification n) {
  switch (n) {
    case Notification::Init:
      return "Init";
    case Notification::Clicked:
      return "Clicked";
    case Notification::Accelerator:
      return "Accelerator";
    case Notification::SelectionChanged:
      return "SelectionChanged";
    case Notification::DoubleClick:
      return "DoubleClick";
    case Notification::FocusGained:
      return "FocusGained";
    case Notification::FocusLost:
      return "FocusLost";
    case Notification::ItemChanged:
      return "ItemChanged";
  }
  return "?";
}

// Runs the test dialog on a script; the handler logs every event it receives, with the state
// of the control it concerns as the handler sees it at that moment.
struct Outcome {
  std::vector<std::string> out;  // the output lines
  std::vector<std::string> log;  // the handler's record
  std::string edit;              // the edit box's text when the dialog closed (Windows-1252)
  int result = 0;
  bool failed = false;
  // Counts the calls of the hook given to SetAfterEvent; events of nested dialogs count as well.
  int afterEvents = 0;
};

// Runs one script from start to end on a fresh ScriptUi. Its output goes to a string stream, which
// is split into lines once the outermost RunModal has returned.
Outcome RunScript(std::string_view text) {
  std::ostringstream stream;
  ScriptUi ui(text, stream);
  Outcome run;
  // Set before RunModal, so that the Init event is counted too.
  ui.SetAfterEvent([&] { ++run.afterEvents; });
  run.result = ui.RunModal(TestDialog(), [&](Dialog& d, const Event& e) {
    // The entry is extended below and logged at the end of the handler, so it shows the state
    // after the event was handled.
    std::string entry = Name(e.code) + " " + std::to_string(e.id);
    switch (e.code) {
      case Notification::Init:
        // These calls do not notify the handler: an empty script leaves "Init 0" as the whole
        // record. The state set here is the starting point of the expectations, such as the 3
        // items of list 50 or the marks on 11 and 15.
        d.SetChecked(kOne, true);
        d.SetChecked(kFour, true);
        d.SetText(kEdit, "5");
        for (auto t : {"Alpha", "Beta", "Gamma"}) d.AddItem(kList, t);
        for (auto t : {"Red", "Green", "Blue"}) d.AddItem(kMulti, t);
        for (auto t : {"Quiet"}) d.AddItem(kQuiet, t);
        for (auto t : {"Small", "Large"}) d.AddItem(kCombo, t);
        // Added against their order, so that a dump showing "Alpha" before "beta" proves the
        // sorting.
        for (auto t : {"beta", "Alpha"}) d.AddItem(kSorted, t);
        d.SetColumns(kView, {{"#", 30}, {"Name", 100}});
        d.AddRow(kView, {"1", "Ann"});
        d.AddRow(kView, {"2", "Bob"});
        // The byte FC is u-umlaut in Windows-1252, the encoding inside the dialogs; a dump shows
        // it as the UTF-8 bytes C3 BC.
        d.AddRow(kView, {"3", "M\xFCller"});
        d.SetRange(kProgress, 0, 9);
        d.SetPosition(kProgress, 3);
        d.Enable(kDisabled, false);
        break;
      case Notification::Clicked:
        // The box has already toggled when the event arrives, so a first click logs "checked" and
        // a second "unchecked".
        if (e.id == kCheck) entry += d.Checked(kCheck) ? " checked" : " unchecked";
        if (e.id == kOk) d.End(-1);
        if (e.id == kCancel) d.End(0);
        if (e.id == kNested) {
          // This RunModal returns when the nested dialog has ended, and until then the script's
          // next actions go to that dialog. The nested handler writes into the same log.
          int r = d.GetUi().RunModal(NestedDialog(), [&](Dialog& n, const Event& ne) {
            run.log.push_back("nested " + Name(ne.code) + " " + std::to_string(ne.id));
            if (ne.Pressed(kOk)) n.End(1);
          });
          entry += " returned " + std::to_string(r);
        }
        if (e.id == kAsk) {
          MessageBoxSpec box{.text = "Sure?",
                             .caption = "Test",
                             .buttons = MessageButtons::YesNo,
                             .icon = MessageIcon::Question};
          entry += d.GetUi().Message(box) == Answer::Yes ? " yes" : " no";
        }
        if (e.id == kAskName) {
          // A cancelled prompt gives no value, which is distinct from an empty text: that one
          // would be logged as a pair of quotes.
          auto name = d.GetUi().Prompt("Test", "Name?", "Bob");
          entry += name ? " \"" + *name + "\"" : " cancelled";
        }
        if (e.id == kShow) {
          // Of these arguments the output repeats the first file name, the help page, and the
          // progress caption with its step count; the rest leave no trace in the expected lines.
          d.GetUi().OpenTextFile("..\\data\\ratings.tmp", "/tmp/ratings.tmp");
          d.GetUi().ShowHelp("C:\\KAV\\readmewc.htm", 500, 350, 103);
          d.GetUi().OpenProgress("Parsing Cards... Please Wait...", 4);
          d.GetUi().SetProgress(2);
          d.GetUi().CloseProgress();
        }
        break;
      case Notification::SelectionChanged:
        entry += " selected " + std::to_string(d.Selected(e.id));
        // In a multiple-selection list Selected gives the caret's line even when that line has
        // just been switched off, so the mark is read separately: "selected 2 off" is a valid
        // entry.
        if (e.id == kMulti) entry += d.IsSelected(kMulti, d.Caret(kMulti)) ? " on" : " off";
        if (e.id == kCombo) entry += " \"" + d.Text(kCombo) + "\"";
        break;
      case Notification::ItemChanged:
        // e.item is the row that changed, while Selected is read at that moment. Moving from row 1
        // to row 0 thus logs "row 1 selected -1" first and "row 0 selected 0" after it.
        entry += " row " + std::to_string(e.item) + " selected " + std::to_string(d.Selected(e.id));
        break;
      case Notification::FocusLost:
        // A list box has no text of its own, so its focus loss is logged with an empty pair of
        // quotes.
        entry += " \"" + d.Text(e.id) + "\"";
        break;
      default:
        break;
    }
    // Logging last puts the records of a nested dialog before the click that opened it: "nested
    // Clicked 30" precedes "Clicked 32 returned 1".
    run.log.push_back(entry);
  });
  run.failed = ui.Failed();
  std::string line;
  std::istringstream lines(stream.str());
  while (std::getline(lines, line)) run.out.push_back(line);
  return run;
}

using Lines = std::vector<std::string>;

// The first line that a run of the test dialog prints; Inner relies on its being there to drop.
const std::string kOpened = R"({"event":"dialog","caption":"Test Dialog"})";
const std::string kClosedAtEnd = R"({"event":"closed","caption":"Test Dialog","result":7})";

// The output between the dialog's opening and its closing.
Lines Inner(const Outcome& run) {
  // With fewer than two lines the iterators below would cross, so such a run gives an empty list.
  if (run.out.size() < 2) return {};
  return Lines(run.out.begin() + 1, run.out.end() - 1);
}

// The handler's record after Init.
Lines Handled(const Outcome& run) {
  // The first entry is "Init 0" in each run, since Init comes before the first action is read.
  if (run.log.empty()) return {};
  return Lines(run.log.begin() + 1, run.log.end());
}

// ---------------------------------------------------------------------------------------------
// The script parser

TEST(ScriptParser, ReadsEveryActionWithItsArguments) {
  const auto lines = script::ParseScript(
      "click 1028\n"
      "select 1023 2\n"
      "select 1023 \"WWF Title\"\n"
      "dblclick 1024 3\n"
      "settext 1090 \"12\"\n"
      "blur 1090\n"
      "close\n"
      "answer no\n"
      "input \"New Brand\"\n"
      "input-cancel\n"
      "dump 1014\n"
      "dump\n");
  // The checks below index the list and dereference the actions, so a wrong count or a failed
  // parse must stop the test here.
  ASSERT_EQ(lines.size(), 12u);
  for (const auto& l : lines) ASSERT_TRUE(l.action) << l.line << ": " << l.error;
  EXPECT_EQ(lines[0].action->verb, Verb::Click);
  EXPECT_EQ(lines[0].action->id, 1028);
  // An item is named either by number or by text: select 1023 2 fills index and leaves text unset,
  // and the quoted form does the opposite.
  EXPECT_EQ(lines[1].action->index, 2);
  EXPECT_FALSE(lines[1].action->text);
  EXPECT_EQ(lines[2].action->text, "WWF Title");
  EXPECT_FALSE(lines[2].action->index);
  EXPECT_EQ(lines[3].action->verb, Verb::DoubleClick);
  EXPECT_EQ(lines[3].action->index, 3);
  EXPECT_EQ(lines[4].action->verb, Verb::SetText);
  EXPECT_EQ(lines[4].action->text, "12");
  EXPECT_EQ(lines[5].action->verb, Verb::Blur);
  EXPECT_EQ(lines[6].action->verb, Verb::Close);
  EXPECT_EQ(lines[7].action->answer, Answer::No);
  EXPECT_EQ(lines[8].action->text, "New Brand");
  EXPECT_EQ(lines[9].action->verb, Verb::InputCancel);
  EXPECT_EQ(lines[10].action->id, 1014);
  // Without an id the dump concerns the whole dialog, so id must stay unset instead of becoming 0.
  EXPECT_FALSE(lines[11].action->id);
  EXPECT_EQ(lines[11].line, 12);
}

TEST(ScriptParser, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
  // The first line starts with the UTF-8 byte order mark, which must be passed over for the # to
  // be recognised as a comment. The CR of each Windows line end must not reach the last word
  // either.
  const auto lines = script::ParseScript(
      "\xEF\xBB\xBF# a script written on Windows\r\n"
      "\r\n"
      "   # an indented comment\r\n"
      "\tclick   30\t\r\n"
      "\n"
      "close");  // the last line without its line end
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].line, 4);
  EXPECT_EQ(lines[0].action->id, 30);
  EXPECT_EQ(lines[1].line, 6);
  EXPECT_EQ(lines[1].action->verb, Verb::Close);
}

TEST(ScriptParser, QuotedTextsTakeBlanksAndEscapes) {
  struct Case {
    std::string line, text;
  };
  // On the left stands the script line with its escapes still written out, on the right the
  // decoded text. The backslash and the letter n on the left become a single line feed on the
  // right.
  const std::vector<Case> cases = {
      {R"(input "two  blanks")", "two  blanks"},
      {R"(input "")", ""},
      {R"(input "say \"hi\"")", "say \"hi\""},
      {R"(input "back\\slash")", "back\\slash"},
      {R"(input "a\nb\rc\td")", "a\nb\rc\td"},
      {R"(input "# not a comment")", "# not a comment"},
      {"input \"M\xC3\xBCller\"", "M\xC3\xBCller"},  // UTF-8 is kept for the backend to convert
  };
  for (const auto& c : cases) {
    const auto lines = script::ParseScript(c.line);
    ASSERT_EQ(lines.size(), 1u) << c.line;
    ASSERT_TRUE(lines[0].action) << c.line << ": " << lines[0].error;
    // For the empty quoted text this also checks that a text is present: an unset one would not
    // compare equal to the empty string.
    EXPECT_EQ(lines[0].action->text, c.text) << c.line;
  }
}

TEST(ScriptParser, MalformedLinesCarryTheirReason) {
  struct Case {
    std::string line, error;
  };
  // Action names and answers are matched with their letter case, and surplus words are refused as
  // much as missing ones. A known action with wrong arguments reports its expected form, while
  // quoting errors have reasons of their own.
  const std::vector<Case> cases = {
      {"press 30", "unknown action \"press\""},
      {"Click 30", "unknown action \"Click\""},
      {"click", "expected click ID"},
      {"click thirty", "expected click ID"},
      {"click 30 31", "expected click ID"},
      {"click \"30\"", "expected click ID"},
      {"select 50", "expected select ID N or select ID \"TEXT\""},
      {"select 50 first", "expected select ID N or select ID \"TEXT\""},
      {"settext 40 5", "expected settext ID \"TEXT\""},
      {"close now", "expected close"},
      {"answer maybe", "expected answer yes|no|ok|cancel"},
      {"answer YES", "expected answer yes|no|ok|cancel"},
      {"answer \"yes\"", "expected answer yes|no|ok|cancel"},
      {"input Bob", "expected input \"TEXT\""},
      {"input-cancel \"x\"", "expected input-cancel"},
      {"dump 1 2", "expected dump or dump ID"},
      {"wait", "expected wait MILLISECONDS"},
      {"wait -5", "expected wait MILLISECONDS"},
      {"wait \"5\"", "expected wait MILLISECONDS"},
      {"input \"open", "text without its closing quote"},
      {"input \"ends in a backslash\\", "text without its closing quote"},
      {"input \"bad \\q escape\"", "unknown escape \\q in a text"},
      {"input \"a\"b", "a blank must follow the closing quote of a text"},
      {"input a\"b\"", "a quote inside a word; texts must be quoted as a whole"},
  };
  for (const auto& c : cases) {
    const auto lines = script::ParseScript("# first\n" + c.line + "\n");
    ASSERT_EQ(lines.size(), 1u) << c.line;
    // A malformed line still yields an entry, with an error in place of the action, so the caller
    // decides when to report it.
    EXPECT_FALSE(lines[0].action) << c.line;
    EXPECT_EQ(lines[0].error, c.error) << c.line;
    EXPECT_EQ(lines[0].line, 2) << c.line;
  }
}

// ---------------------------------------------------------------------------------------------
// Output lines

TEST(ScriptJson, EscapesQuotesBackslashesAndControlCharacters) {
  EXPECT_EQ(script::JsonQuote("plain"), "\"plain\"");
  EXPECT_EQ(script::JsonQuote("a\"b\\c"), R"("a\"b\\c")");
  EXPECT_EQ(script::JsonQuote("\n\r\t\x01\x1f"), R"("\u000a\u000d\u0009\u0001\u001f")");
  EXPECT_EQ(script::JsonQuote("\x7f"), "\"\x7f\"");
  // Windows-1252 becomes UTF-8: e-acute, the euro sign, the right single quote.
  EXPECT_EQ(script::JsonText("\xE9\x80\x92"), "\"\xC3\xA9\xE2\x82\xAC\xE2\x80\x99\"");
  // The fields appear in the order of the calls, which the comparisons of whole lines in this file
  // depend on.
  EXPECT_EQ(script::JsonLine().Text("a", "x").Int("b", -3).Bool("c", true).Null("d").str(),
            R"({"a":"x","b":-3,"c":true,"d":null})");
}

// ---------------------------------------------------------------------------------------------
// Dialogs and actions

TEST(ScriptUi, AnEmptyScriptOpensAndClosesTheDialogWithItsCloseResult) {
  const Outcome run = RunScript("# nothing to do\n");
  EXPECT_EQ(run.out, (Lines{kOpened, kClosedAtEnd}));
  EXPECT_EQ(run.result, 7);
  EXPECT_FALSE(run.failed);
  // Closing at the end of the script does not call the handler, so Init stays its sole entry.
  EXPECT_EQ(run.log, (Lines{"Init 0"}));
  EXPECT_EQ(run.afterEvents, 2);  // Init and the dialog's end
}

TEST(ScriptUi, ClickNotifiesButtonsCheckBoxesAndOptionButtons) {
  struct Case {
    std::string script;
    Lines handled;
    Lines dumps;  // dumped afterwards, in this order
  };
  // Clicking 31 ends the dialog through End(0), so that case has no dumps: actions after it would
  // not be read.
  const std::vector<Case> cases = {
      {"click 31", {"Clicked 31"}, {}},
      {"click 20\nclick 20",
       {"Clicked 20 checked", "Clicked 20 unchecked"},
       {R"({"event":"dump","id":20,"kind":"check","checked":false})"}},
      // An option button checks itself and unchecks its group, which ends at the next control
      // that starts a group: 15 of the second group keeps its mark.
      {"click 13",
       {"Clicked 13"},
       {R"({"event":"dump","id":11,"kind":"check","checked":false})",
        R"({"event":"dump","id":13,"kind":"check","checked":true})",
        R"({"event":"dump","id":15,"kind":"check","checked":true})"}},
      {"click 16\nclick 16",
       {"Clicked 16", "Clicked 16"},
       {R"({"event":"dump","id":11,"kind":"check","checked":true})",
        R"({"event":"dump","id":15,"kind":"check","checked":false})",
        R"({"event":"dump","id":16,"kind":"check","checked":true})"}},
  };
  for (const auto& c : cases) {
    std::string script = c.script + "\n";
    // The expected line also says what to dump. In {"event":"dump","id":20, the id starts at
    // character 21 and takes two characters, which gives "dump 20".
    for (const auto& d : c.dumps) script += "dump " + d.substr(21, 2) + "\n";
    const Outcome run = RunScript(script);
    EXPECT_EQ(Handled(run), c.handled) << c.script;
    EXPECT_EQ(Inner(run), c.dumps) << c.script;
    EXPECT_FALSE(run.failed) << c.script;
  }
}

TEST(ScriptUi, ClickOnAButtonThatEndsTheDialogReturnsItsResult) {
  const Outcome run = RunScript("click 30\ndump 40\n");
  // This is the value passed to End by the handler, not the template's close result of 7.
  EXPECT_EQ(run.result, -1);
  // The dialog has ended, so the rest of the script is not read.
  EXPECT_EQ(run.out, (Lines{kOpened, R"({"event":"closed","caption":"Test Dialog","result":-1})"}));
}

TEST(ScriptUi, SelectNotifiesAsEachListDoes) {
  struct Case {
    std::string script;
    Lines handled;
  };
  // A quoted item is compared with the texts, even when it looks like a number. In the list view
  // select 70 "1" finds the row whose first cell is "1", which is row 0, so after select 70 1 it
  // moves the selection; the select 70 0 that follows then changes nothing.
  const std::vector<Case> cases = {
      {"select 50 1", {"SelectionChanged 50 selected 1"}},
      {"select 50 \"Gamma\"", {"SelectionChanged 50 selected 2"}},
      {"select 50 0\nselect 50 0",
       {"SelectionChanged 50 selected 0", "SelectionChanged 50 selected 0"}},
      {"select 60 \"Large\"", {"SelectionChanged 60 selected 1 \"Large\""}},
      // Multiple selection: each select toggles its line and makes it the caret.
      {"select 52 2\nselect 52 0\nselect 52 2",
       {"SelectionChanged 52 selected 2 on", "SelectionChanged 52 selected 0 on",
        "SelectionChanged 52 selected 2 off"}},
      // A list box without the notify style changes silently.
      {"select 53 0", {}},
      // List view: the old row loses its state (nothing selected meanwhile), the new row gains
      // it; choosing the selected row again changes nothing.
      {"select 70 1", {"ItemChanged 70 row 1 selected 1"}},
      {"select 70 1\nselect 70 \"1\"\nselect 70 0",
       {"ItemChanged 70 row 1 selected 1", "ItemChanged 70 row 1 selected -1",
        "ItemChanged 70 row 0 selected 0"}},
      {"select 70 2\nselect 70 2", {"ItemChanged 70 row 2 selected 2"}},
  };
  for (const auto& c : cases) {
    const Outcome run = RunScript(c.script);
    EXPECT_EQ(Handled(run), c.handled) << c.script;
    EXPECT_FALSE(run.failed) << c.script;
  }
}

TEST(ScriptUi, DumpShowsEveryKindOfControl) {
  // The actions give three kinds of control a selection before the dump: list 52 keeps two marks
  // and prints [0,2], the list view prints [1] and the combo box [0]. List 50 is left alone and
  // prints an empty list.
  const Outcome run = RunScript("select 52 0\nselect 52 2\nselect 70 1\nselect 60 0\ndump\n");
  EXPECT_EQ(
      Inner(run),
      (Lines{
          R"({"event":"dump","id":10,"kind":"group","text":"Numbers"})",
          R"({"event":"dump","id":11,"kind":"check","checked":true})",
          R"({"event":"dump","id":12,"kind":"check","checked":false})",
          R"({"event":"dump","id":13,"kind":"check","checked":false})",
          R"({"event":"dump","id":14,"kind":"group","text":"More"})",
          R"({"event":"dump","id":15,"kind":"check","checked":true})",
          R"({"event":"dump","id":16,"kind":"check","checked":false})",
          R"({"event":"dump","id":20,"kind":"check","checked":false})",
          R"({"event":"dump","id":21,"kind":"label","text":"Name"})",
          R"({"event":"dump","id":22,"kind":"line"})",
          R"({"event":"dump","id":30,"kind":"button","text":"&OK"})",
          R"({"event":"dump","id":31,"kind":"button","text":"&Cancel"})",
          R"({"event":"dump","id":32,"kind":"button","text":"&Nested"})",
          R"({"event":"dump","id":33,"kind":"button","text":"&Ask"})",
          R"({"event":"dump","id":34,"kind":"button","text":"Ask &Name"})",
          R"({"event":"dump","id":35,"kind":"button","text":"&Disabled"})",
          R"({"event":"dump","id":36,"kind":"button","text":"&Show"})",
          R"({"event":"dump","id":40,"kind":"edit","text":"5"})",
          R"({"event":"dump","id":41,"kind":"edit","text":"fixed"})",
          R"({"event":"dump","id":50,"kind":"listbox","items":["Alpha","Beta","Gamma"],"selected":[]})",
          R"({"event":"dump","id":51,"kind":"listbox","items":["Alpha","beta"],"selected":[]})",
          R"({"event":"dump","id":52,"kind":"listbox","items":["Red","Green","Blue"],"selected":[0,2]})",
          R"({"event":"dump","id":53,"kind":"listbox","items":["Quiet"],"selected":[]})",
          R"({"event":"dump","id":60,"kind":"combo","items":["Small","Large"],"selected":[0]})",
          "{\"event\":\"dump\",\"id\":70,\"kind\":\"listview\",\"columns\":[{\"text\":"
          "\"#\",\"width\":30},{\"text\":\"Name\",\"width\":100}],\"rows\":[[\"1\","
          "\"Ann\"],[\"2\",\"Bob\"],[\"3\",\"M\xC3\xBCller\"]],\"selected\":[1]}",
          R"({"event":"dump","id":80,"kind":"progress","range":[0,9],"position":3})",
      }));
}

TEST(ScriptUi, DoubleClickSelectsThenNotifies) {
  const Outcome run = RunScript("dblclick 50 2\ndblclick 53 0\ndump 53\n");
  // List 53 does not notify, so its double click logs nothing at all; the dump below shows that
  // the line was selected all the same.
  EXPECT_EQ(Handled(run), (Lines{"SelectionChanged 50 selected 2", "DoubleClick 50"}));
  EXPECT_EQ(
      Inner(run),
      (Lines{R"({"event":"dump","id":53,"kind":"listbox","items":["Quiet"],"selected":[0]})"}));
}

TEST(ScriptUi, SetTextChangesTheEditBoxSilentlyAndBlurReportsTheFocusLoss) {
  const Outcome run = RunScript(
      "settext 40 \"12\"\ndump 40\nblur 40\nsettext 40 \"\"\nblur 40\n"
      "blur 50\n");
  // Neither settext is in the record. The handler learns of a new text when blur reports the loss
  // of focus, and it then reads the text as changed.
  EXPECT_EQ(Handled(run), (Lines{"FocusLost 40 \"12\"", "FocusLost 40 \"\"", "FocusLost 50 \"\""}));
  EXPECT_EQ(Inner(run), (Lines{R"({"event":"dump","id":40,"kind":"edit","text":"12"})"}));
}

TEST(ScriptUi, CloseEndsTheTopDialogWithItsCloseResultWithoutTheHandler) {
  const Outcome run = RunScript("close\nclick 30\n");
  EXPECT_EQ(run.out, (Lines{kOpened, kClosedAtEnd}));
  // Had the click after close been read, the result would be -1.
  EXPECT_EQ(run.result, 7);
  EXPECT_TRUE(Handled(run).empty());
}

TEST(ScriptUi, ADialogWithoutACloseBoxRefusesClose) {
  std::ostringstream out;
  ScriptUi ui("close\n", out);
  DialogTemplate d = NestedDialog();
  // Without the system menu the dialog has no close box, so the close action becomes an error.
  d.systemMenu = false;
  // The 0 is the template's close result: the refused action fails the run, and the failure closes
  // the dialog.
  EXPECT_EQ(ui.RunModal(d, [](Dialog&, const Event&) {}), 0);
  EXPECT_TRUE(ui.Failed());
  EXPECT_EQ(out.str(),
            "{\"event\":\"dialog\",\"caption\":\"Nested\"}\n"
            "{\"event\":\"error\",\"line\":1,\"message\":\"the dialog \\\"Nested\\\" has "
            "no close box\"}\n"
            "{\"event\":\"closed\",\"caption\":\"Nested\",\"result\":0}\n");
}

TEST(ScriptUi, NestedDialogsReadTheFollowingActions) {
  // The click on 32 opens the nested dialog, which takes the settext and the click on 30 and ends
  // with 1. The dump and close then belong to the outer dialog again, whose edit box 40 still
  // holds "5".
  const Outcome run = RunScript("click 32\nsettext 40 \"inner\"\nclick 30\ndump 40\nclose\n");
  EXPECT_EQ(run.out, (Lines{
                         kOpened,
                         R"({"event":"dialog","caption":"Nested"})",
                         R"({"event":"closed","caption":"Nested","result":1})",
                         R"({"event":"dump","id":40,"kind":"edit","text":"5"})",
                         kClosedAtEnd,
                     }));
  EXPECT_EQ(run.log,
            (Lines{"Init 0", "nested Init 0", "nested Clicked 30", "Clicked 32 returned 1"}));
}

TEST(ScriptUi, AtTheScriptsEndOpenDialogsCloseInnermostFirst) {
  // Running out of actions is not a failure. The nested dialog closes with 0, the outer handler
  // finishes its click with that value, and then the outer dialog closes with 7.
  const Outcome run = RunScript("click 32\n");
  EXPECT_EQ(run.out, (Lines{
                         kOpened,
                         R"({"event":"dialog","caption":"Nested"})",
                         R"({"event":"closed","caption":"Nested","result":0})",
                         kClosedAtEnd,
                     }));
  EXPECT_EQ(Handled(run), (Lines{"nested Init 0", "Clicked 32 returned 0"}));
  EXPECT_FALSE(run.failed);
}

TEST(ScriptUi, MessageBoxesTakeTheQueuedReplyOrTheirDefaultButton) {
  struct Case {
    MessageButtons buttons;
    int defaultButton;
    std::string script;
    std::string answer;
  };
  // defaultButton counts from 0, so 1 means cancel or no. A box with a single button answers ok
  // even when 1 is given, and a queued reply takes precedence over the default.
  const std::vector<Case> cases = {
      {MessageButtons::Ok, 0, "", "ok"},
      {MessageButtons::Ok, 1, "", "ok"},
      {MessageButtons::OkCancel, 0, "", "ok"},
      {MessageButtons::OkCancel, 1, "", "cancel"},
      {MessageButtons::YesNo, 0, "", "yes"},
      {MessageButtons::YesNo, 1, "", "no"},
      {MessageButtons::YesNo, 1, "answer yes\n", "yes"},
      {MessageButtons::YesNo, 0, "answer no\n", "no"},
      {MessageButtons::OkCancel, 0, "answer cancel\n", "cancel"},
      {MessageButtons::Ok, 0, "answer ok\n", "ok"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    // The reply stands before the click that shows the box and is kept until the box asks for it.
    ScriptUi ui(c.script + "click 30\n", out);
    ui.RunModal(NestedDialog(), [&](Dialog& d, const Event& e) {
      if (!e.Pressed(kOk)) return;
      MessageBoxSpec box{.text = "Do you really want to exit the program?",
                         .caption = "KAV Ranklet 1.98",
                         .buttons = c.buttons,
                         .icon = MessageIcon::Warning,
                         .defaultButton = c.defaultButton};
      d.GetUi().Message(box);
      d.End(0);
    });
    EXPECT_FALSE(ui.Failed()) << c.script;
    std::string buttons = c.buttons == MessageButtons::Ok         ? "ok"
                          : c.buttons == MessageButtons::OkCancel ? "okcancel"
                                                                  : "yesno";
    // The text searched for starts and ends with a line feed, so a whole output line has to match
    // and not a part of one. The opening line of the dialog supplies the first line feed.
    EXPECT_NE(
        out.str().find("\n{\"event\":\"msgbox\",\"caption\":\"KAV Ranklet 1.98\",\"text\":"
                       "\"Do you really want to exit the program?\",\"buttons\":\"" +
                       buttons + "\",\"icon\":\"warning\",\"answer\":\"" + c.answer + "\"}\n"),
        std::string::npos)
        << c.script << "\n"
        << out.str();
  }
}

TEST(ScriptUi, QueuedRepliesAnswerTheBoxesInOrder) {
  const Outcome run = RunScript("answer no\nanswer yes\nclick 33\nclick 33\nclick 33\n");
  // Two replies meet three boxes: the first two are used in their order, and the third box falls
  // back to its default button, yes.
  EXPECT_EQ(Handled(run), (Lines{"Clicked 33 no", "Clicked 33 yes", "Clicked 33 yes"}));
  EXPECT_EQ(
      Inner(run)[0],
      R"({"event":"msgbox","caption":"Test","text":"Sure?","buttons":"yesno","icon":"question","answer":"no"})");
}

TEST(ScriptUi, AReplyThatDoesNotFitTheBoxFailsTheRun) {
  const Outcome run = RunScript("answer ok\nclick 33\nclick 31\n");
  EXPECT_TRUE(run.failed);
  EXPECT_EQ(Handled(run), (Lines{"Clicked 33 yes"}));  // the box took its default button
  EXPECT_EQ(
      Inner(run),
      (Lines{
          R"({"event":"msgbox","caption":"Test","text":"Sure?","buttons":"yesno","icon":"question","answer":"yes"})",
          R"({"event":"error","line":1,"message":"the reply ok does not fit a message box with the buttons yesno"})",
      }));
  EXPECT_EQ(run.result, 7);  // closed by the failure, not by the Cancel button
}

TEST(ScriptUi, PromptsTakeTheQueuedTextCancelOrTheDefault) {
  // The blanks around the text belong to it and come back unchanged. The cancel is queued behind
  // it and prints null, and the third prompt finds nothing queued and takes its default "Bob".
  const Outcome run =
      RunScript("input \"  New Brand \"\ninput-cancel\nclick 34\nclick 34\nclick 34\n");
  EXPECT_EQ(Handled(run),
            (Lines{"Clicked 34 \"  New Brand \"", "Clicked 34 cancelled", "Clicked 34 \"Bob\""}));
  EXPECT_EQ(
      Inner(run),
      (Lines{
          R"({"event":"prompt","caption":"Test","text":"Name?","default":"Bob","answer":"  New Brand "})",
          R"({"event":"prompt","caption":"Test","text":"Name?","default":"Bob","answer":null})",
          R"({"event":"prompt","caption":"Test","text":"Name?","default":"Bob","answer":"Bob"})",
      }));
}

TEST(ScriptUi, ViewerHelpAndProgressWindowsReportThemselves) {
  std::ostringstream out;
  ScriptUi ui("click 36\n", out);
  // With no dialog running the list of windows is empty. This ui is not run; the output checked
  // below comes from RunScript.
  EXPECT_TRUE(ui.TopLevelWindows().empty());
  const Outcome run = RunScript("click 36\n");
  // The button makes five calls but three lines appear: setting the progress and closing its
  // window print nothing.
  EXPECT_EQ(Inner(run),
            (Lines{
                R"({"event":"open","file":"..\\data\\ratings.tmp"})",
                R"({"event":"help","page":"C:\\KAV\\readmewc.htm"})",
                R"({"event":"progress","caption":"Parsing Cards... Please Wait...","steps":4})",
            }));
}

TEST(ScriptUi, RepliesBeforeTheFirstDialogAnswerBoxesShownOutsideDialogs) {
  std::ostringstream out;
  // Replies at the head of the script are taken by boxes shown before a dialog exists. Reading
  // stops at the click, which needs a dialog.
  ScriptUi ui("answer cancel\ninput \"x\"\nclick 30\n", out);
  MessageBoxSpec box{.text = "Go on?", .caption = "KAV", .buttons = MessageButtons::OkCancel};
  EXPECT_EQ(ui.Message(box), Answer::Cancel);
  EXPECT_EQ(ui.Prompt("KAV", "Name?", ""), "x");
  // The click is left for the dialog.
  EXPECT_EQ(ui.RunModal(NestedDialog(),
                        [](Dialog& d, const Event& e) {
                          if (e.Pressed(kOk)) d.End(1);
                        }),
            1);
  EXPECT_FALSE(ui.Failed());
}

TEST(ScriptUi, ADialogEndedDuringInitReadsNoActions) {
  std::ostringstream out;
  // Ending in Init must leave both actions unread. A first dialog that took them would print a
  // dump of its own and leave nothing for the second.
  ScriptUi ui("settext 40 \"late\"\ndump 40\n", out);
  int first = ui.RunModal(NestedDialog(), [](Dialog& d, const Event& e) {
    if (e.code == Notification::Init) d.End(3);
  });
  EXPECT_EQ(first, 3);
  // This dialog has the same edit box 40, receives the text, prints the dump, and closes when the
  // script runs out.
  ui.RunModal(NestedDialog(), [](Dialog&, const Event&) {});
  // The actions went to the next dialog.
  EXPECT_NE(out.str().find(R"({"event":"dump","id":40,"kind":"edit","text":"late"})"),
            std::string::npos)
      << out.str();
}

TEST(ScriptUi, TheCaptionShownIsTheOneSetWhileTheDialogIsBuilt) {
  std::ostringstream out;
  ScriptUi ui("", out);
  DialogTemplate d = NestedDialog();
  // The caption in the template is empty, so the one in the output has to come from SetCaption.
  d.caption = "";
  ui.RunModal(d, [](Dialog& dialog, const Event& e) {
    // The opening line is expected to carry this caption, which means it is printed after Init has
    // run and not when the dialog is created.
    if (e.code == Notification::Init) dialog.SetCaption("KAV Ranklet 1.98");
  });
  EXPECT_EQ(out.str(),
            "{\"event\":\"dialog\",\"caption\":\"KAV Ranklet 1.98\"}\n"
            "{\"event\":\"closed\",\"caption\":\"KAV Ranklet 1.98\",\"result\":0}\n");
}

TEST(ScriptUi, ActionsThatCannotApplyFailTheRunAndCloseTheDialogs) {
  struct Case {
    std::string action, message;
  };
  // The script's select refuses an item outside the list, whereas ScriptDialog::Select takes one
  // as clearing the selection. Texts must match exactly, so "alpha" does not find "Alpha".
  const std::vector<Case> cases = {
      {"click 99", "no control 99 in the dialog \"Test Dialog\""},
      {"click 40", "click needs a button, check box or option button; control 40 is an edit box"},
      {"click 35", "control 35 is disabled"},
      {"select 30 0", "select needs a list box, combo box or list view; control 30 is a button"},
      {"select 50 3", "item 3 is out of range: control 50 holds 3 items"},
      {"select 50 -1", "item -1 is out of range: control 50 holds 3 items"},
      {"select 70 \"Ann\"", "control 70 holds no item \"Ann\""},  // list views match column 0
      {"select 50 \"alpha\"", "control 50 holds no item \"alpha\""},
      {"dblclick 60 0", "dblclick needs a list box; control 60 is a combo box"},
      {"settext 50 \"x\"", "settext needs an edit box; control 50 is a list box"},
      {"settext 41 \"x\"", "edit box 41 is read-only"},
      {"blur 30", "blur needs an edit box or a list box; control 30 is a button"},
      {"dump 99", "no control 99 in the dialog \"Test Dialog\""},
      {"frobnicate", "unknown action \"frobnicate\""},
  };
  for (const auto& c : cases) {
    // The failure closes the dialog at once: the action after it is not read.
    const Outcome run = RunScript("# the failing line\n" + c.action + "\nclick 30\n");
    EXPECT_TRUE(run.failed) << c.action;
    // The action is refused before an event is raised, so the handler has nothing to record beyond
    // Init.
    EXPECT_TRUE(Handled(run).empty()) << c.action;
    // The expected error is built with JsonLine so that the quotes inside the messages are escaped
    // as in the output. The result of 7 in the last line shows that the click on 30 was not read,
    // as it would have given -1.
    EXPECT_EQ(run.out, (Lines{
                           kOpened,
                           script::JsonLine()
                               .Text("event", "error")
                               .Int("line", 2)
                               .Text("message", c.message)
                               .str(),
                           kClosedAtEnd,
                       }))
        << c.action;
  }
}

TEST(ScriptUi, AFailureInANestedDialogClosesEveryOpenDialog) {
  // Actions name controls of the top dialog only: the outer dialog's list is out of reach.
  const Outcome run = RunScript("click 32\nselect 50 0\nclick 30\nclick 31\n");
  EXPECT_TRUE(run.failed);
  // One error line is printed although two dialogs are closed by it. The inner one ends first with
  // 0 and the outer one follows with 7, leaving both clicks unread.
  EXPECT_EQ(run.out,
            (Lines{
                kOpened,
                R"({"event":"dialog","caption":"Nested"})",
                R"({"event":"error","line":2,"message":"no control 50 in the dialog \"Nested\""})",
                R"({"event":"closed","caption":"Nested","result":0})",
                kClosedAtEnd,
            }));
  // The outer handler is not cut off: its RunModal returns 0 and it completes the click on 32
  // before its own dialog closes.
  EXPECT_EQ(Handled(run), (Lines{"nested Init 0", "Clicked 32 returned 0"}));
}

TEST(ScriptUi, TextsAreUtf8InTheScriptAndWindows1252Inside) {
  // "Müller" and "€uro" in UTF-8; inside they are single bytes.
  const Outcome run = RunScript(
      "settext 40 \"M\xC3\xBCller \xE2\x82\xAC\"\n"
      "select 70 \"3\"\n"
      "input \"\xC3\xA9t\xC3\xA9\"\n"
      "click 34\n"
      "settext 40 \"\\\"quoted\\\"\\n\"\n"
      "dump 40\n"
      "settext 40 \"\xE4\xB8\xAD\"\n"  // a character without a Windows-1252 form
      "dump 40\n");
  // The character without a Windows-1252 form turns into a question mark, which is not treated as
  // an error.
  EXPECT_FALSE(run.failed);
  // The handler sees e-acute as the single byte E9, while the output line below carries the bytes
  // C3 A9 for the same letter. The row chosen is 2 because its first cell reads "3".
  EXPECT_EQ(Handled(run), (Lines{"ItemChanged 70 row 2 selected 2", "Clicked 34 \"\xE9t\xE9\""}));
  EXPECT_EQ(Inner(run), (Lines{
                            "{\"event\":\"prompt\",\"caption\":\"Test\",\"text\":\"Name?\","
                            "\"default\":\"Bob\",\"answer\":\"\xC3\xA9t\xC3\xA9\"}",
                            R"({"event":"dump","id":40,"kind":"edit","text":"\"quoted\"\u000a"})",
                            R"({"event":"dump","id":40,"kind":"edit","text":"?"})",
                        }));
}

TEST(ScriptUi, EveryOutputLineIsOneJsonObject) {
  const Outcome run = RunScript(
      "settext 40 \"tab\\there \\\"q\\\" \\\\ \xC3\xBC\"\n"
      "click 33\nclick 34\nclick 36\nclick 32\nclose\nselect 70 2\ndump\nframe\n");
  // The dump without an id alone prints 26 lines, one for each control, so more than 30 lines show
  // that the script got as far as that dump.
  ASSERT_GT(run.out.size(), 30u);
  for (const auto& line : run.out) {
    const testing::JsonValue value = testing::ParseJson(line);
    EXPECT_EQ(value.type, testing::JsonValue::Type::Object) << line;
    EXPECT_FALSE(value["event"].AsString().empty()) << line;
  }
  // Starts as a readable note, so that a missing dump shows up as such in the failure message of
  // the comparison below.
  std::string text = "(no dump of 40)";
  for (const auto& line : run.out) {
    const testing::JsonValue value = testing::ParseJson(line);
    if (value["event"].AsString() == "dump" && value["id"].AsNumber() == 40)
      text = value["text"].AsString();
  }
  // The text has made the round trip: the script's escapes were decoded, the letter was converted
  // to Windows-1252 and back, and the JSON escapes were undone by the parser.
  EXPECT_EQ(text, "tab\there \"q\" \\ \xC3\xBC");
  // The last line is the closing of the outer dialog, so the error raised by the final action
  // stands just before it.
  EXPECT_EQ(testing::ParseJson(run.out.end()[-2])["event"].AsString(), "error");
}

TEST(ScriptUi, SelectByTextConvertsTheScriptsText) {
  std::ostringstream out;
  ScriptUi ui("select 50 \"M\xC3\xBCller\"\nsettext 40 \"M\xC3\xBCller \xE2\x82\xAC\"\n", out);
  DialogTemplate d = NestedDialog();
  // The nested dialog has no list of its own, so one with id 50 is added for the select action.
  d.controls.push_back(Control(kList, ControlKind::ListBox));
  std::vector<std::string> seen;
  ui.RunModal(d, [&](Dialog& dialog, const Event& e) {
    if (e.code == Notification::Init) {
      dialog.AddItem(kList, "Meyer");
      dialog.AddItem(kList, "M\xFCller");
    }
    if (e.code == Notification::SelectionChanged)
      seen.push_back(dialog.ItemText(kList, dialog.Selected(kList)));
  });
  EXPECT_FALSE(ui.Failed());
  EXPECT_EQ(seen, (std::vector<std::string>{"M\xFCller"}));
}

TEST(ScriptUi, EveryHandledEventIsFollowedByTheAfterEventHook) {
  // Init, click 20, select 70 (two row changes), the nested dialog's Init and its end, the
  // click 32 itself, then the test dialog's end.
  const Outcome run = RunScript("click 20\nselect 70 0\nselect 70 1\nclick 32\nclose\n");
  // The first select gains one row and the second loses one and gains another, hence 1 and then 2.
  // The sum is 9.
  EXPECT_EQ(run.afterEvents, 1 + 1 + 1 + 2 + 2 + 1 + 1);
}

// ---------------------------------------------------------------------------------------------
// The in-memory dialog as window code sees it

TEST(ScriptDialog, SortedListsInsertInTheirOrder) {
  const std::vector<std::string> added = {"beta", "Alpha", "_under", "alpha", "Zed",
                                          "10",   "ALPHA", "",       "al"};
  DialogTemplate d;
  d.controls = {Control(1, ControlKind::ListBox), Control(2, ControlKind::ComboBox)};
  for (auto& c : d.controls) c.sorted = true;
  std::ostringstream out;
  ScriptUi ui("", out);
  // Built directly on the template, without RunModal or a handler, so the calls below act on the
  // controls alone.
  script::ScriptDialog dialog(ui, d, 1);
  for (const auto& text : added) {
    // AddItem returns the place where the item landed, which need not be the end of a sorted list:
    // "beta" goes to 0, and then "Alpha" also goes to 0 and moves it to 1.
    int at = dialog.AddItem(1, text);
    EXPECT_EQ(dialog.ItemText(1, at), text);
    dialog.AddItem(2, text);
  }
  // Letters compare without case, ties go by the plain bytes (upper case first); "_" sorts
  // before the letters and digits before "_".
  const std::vector<std::string> expected = {"",      "10",    "_under", "al", "ALPHA",
                                             "Alpha", "alpha", "beta",   "Zed"};
  // The list box and the combo box received the same texts and must agree on their order.
  for (ControlId id : {1, 2}) {
    ASSERT_EQ(dialog.ItemCount(id), static_cast<int>(expected.size()));
    for (int i = 0; i < dialog.ItemCount(id); ++i) EXPECT_EQ(dialog.ItemText(id, i), expected[i]);
  }
}

TEST(ScriptDialog, InsertingIntoASortedListKeepsTheSelectionOnItsItem) {
  DialogTemplate d;
  d.controls = {Control(1, ControlKind::ListBox), Control(2, ControlKind::ListBox)};
  d.controls[0].sorted = true;
  d.controls[1].sorted = true;
  d.controls[1].multipleSelection = true;
  std::ostringstream out;
  ScriptUi ui("", out);
  script::ScriptDialog dialog(ui, d, 1);
  dialog.AddItem(1, "m");
  dialog.Select(1, 0);
  dialog.AddItem(1, "a");
  EXPECT_EQ(dialog.Selected(1), 1);
  EXPECT_EQ(dialog.Text(1), "");  // a list box has no text of its own
  dialog.AddItem(2, "m");
  dialog.AddItem(2, "z");
  dialog.SetSelected(2, 1, true);
  dialog.AddItem(2, "a");
  EXPECT_TRUE(dialog.IsSelected(2, 2));
  EXPECT_FALSE(dialog.IsSelected(2, 1));
}

TEST(ScriptDialog, MultipleSelectionListsKeepMarksAndCaret) {
  DialogTemplate d;
  d.controls = {Control(1, ControlKind::ListBox)};
  d.controls[0].multipleSelection = true;
  std::ostringstream out;
  ScriptUi ui("", out);
  script::ScriptDialog dialog(ui, d, 1);
  for (auto t : {"a", "b", "c"}) dialog.AddItem(1, t);
  // Adding items does not place the caret; -1 stands for none.
  EXPECT_EQ(dialog.Caret(1), -1);
  dialog.SetSelected(1, 0, true);
  dialog.SetSelected(1, 2, true);
  EXPECT_TRUE(dialog.IsSelected(1, 0));
  EXPECT_FALSE(dialog.IsSelected(1, 1));
  dialog.SetSelected(1, -1, false);  // -1: every line
  EXPECT_FALSE(dialog.IsSelected(1, 2));
  dialog.Select(1, 1);
  EXPECT_EQ(dialog.Caret(1), 1);
  EXPECT_EQ(dialog.Selected(1), 1);
  dialog.ClearItems(1);
  EXPECT_EQ(dialog.Caret(1), -1);
  EXPECT_EQ(dialog.ItemCount(1), 0);
}

TEST(ScriptDialog, ListViewsComboBoxesAndProgressBars) {
  DialogTemplate d;
  d.controls = {Control(1, ControlKind::ListView), Control(2, ControlKind::ComboBox),
                Control(3, ControlKind::ProgressBar)};
  std::ostringstream out;
  ScriptUi ui("", out);
  script::ScriptDialog dialog(ui, d, 1);

  dialog.SetColumns(1, {{"Entry", 80}, {"W", 20}});
  EXPECT_EQ(dialog.ColumnCount(1), 2);
  dialog.AddRow(1, {"Ann", "3"});
  // On a list view AddItem adds a row that has just its first cell, and the number returned is
  // that of the new row.
  EXPECT_EQ(dialog.AddItem(1, "Bob"), 1);
  EXPECT_EQ(dialog.ItemCount(1), 2);
  EXPECT_EQ(dialog.ItemText(1, 0), "Ann");
  EXPECT_EQ(dialog.CellText(1, 0, 1), "3");
  EXPECT_EQ(dialog.CellText(1, 1, 1), "");  // a cell never set is empty
  // A row beyond the end reads as empty text and does not fail, so callers need no check of their
  // own.
  EXPECT_EQ(dialog.CellText(1, 5, 0), "");
  dialog.Select(1, 1);
  EXPECT_EQ(dialog.Selected(1), 1);
  dialog.Select(1, 9);  // out of range clears
  EXPECT_EQ(dialog.Selected(1), -1);
  dialog.ClearItems(1);
  EXPECT_EQ(dialog.ItemCount(1), 0);
  EXPECT_EQ(dialog.ColumnCount(1), 2);  // clearing the rows keeps the columns

  dialog.AddItem(2, "Heavy");
  dialog.AddItem(2, "Light");
  // Adding entries does not select one, so the combo box has no text yet.
  EXPECT_EQ(dialog.Text(2), "");
  dialog.Select(2, 1);
  EXPECT_EQ(dialog.Text(2), "Light");  // a drop-down list's text is its selected entry

  dialog.SetRange(3, 0, 0);
  dialog.SetPosition(3, 5);  // an empty range holds the bar at 0
  // Controls() follows the order of the template, so index 2 is the progress bar with id 3.
  EXPECT_EQ(dialog.Controls()[2].position, 0);
  dialog.SetRange(3, 0, 9);
  dialog.SetPosition(3, 4);
  EXPECT_EQ(dialog.Controls()[2].position, 4);

  // Unknown ids read as empty and ignore changes, as with a missing window.
  dialog.SetText(77, "x");
  EXPECT_EQ(dialog.Text(77), "");
  EXPECT_EQ(dialog.ItemCount(77), 0);
  EXPECT_EQ(dialog.Selected(77), -1);
}

}  // namespace
}  // namespace kav::ui
