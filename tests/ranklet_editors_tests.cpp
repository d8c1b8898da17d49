// The Ranklet's editors on a hand-built database: brands, weight classes, the title mapping and
// the two wrestler mappings, the contender count, the zoom window and the log viewers. Each test
// runs the real window code with the script backend playing the user.
#include <gtest/gtest.h>

#include "ranklet/control_ids.h"
#include "ranklet/main_window.h"
#include "ranklet/zoom_and_logs.h"
#include "support/ranklet_world.h"
#include "support/script_lines.h"

namespace kav::testing {
namespace {

namespace id = ranklet::id;

// Reads the wrestlers' brand numbers in database order. The loop starts at 1 because entry 0 is
// not a wrestler, so element 0 of the result belongs to wrestlers[1]. A value of 0 means the
// wrestler has no brand.
std::vector<int> Brands(const RankletWorld& w) {
  std::vector<int> b;
  for (int i = 1; i <= w.s.db.WrestlerCount(); ++i) b.push_back(w.s.db.wrestlers[i].brandIndex);
  return b;
}

// Brand numbers start at 1, so the "All" entry that the window shows in front of the brands is
// absent here. Compare with ClassNames, which does include "All".
std::vector<std::string> BrandNames(const RankletWorld& w) {
  std::vector<std::string> names;
  for (int i = 1; i <= w.s.db.BrandCount(); ++i) names.push_back(w.s.db.brandNames[i].Str());
  return names;
}

// Walks the whole vector from entry 0, so "All" comes first and an element's position equals its
// weight class index.
std::vector<std::string> ClassNames(const RankletWorld& w) {
  std::vector<std::string> names;
  for (const auto& c : w.s.db.weightClasses) names.push_back(c.name.Str());
  return names;
}

// --- brands ------------------------------------------------------------------------------

TEST(RankletBrands, DeletingABrandRenumbersWrestlersAndTitles) {
  RankletWorld w(Script({
      Line("select", id::kBrandList, "2"),
      "answer yes\n",
      Line("click", id::kDeleteBrand),
      Line("dump", id::kBrandList),
      Line("dump", id::kTitleList),
  }));
  for (const char* b : {"A", "B", "C", "D"}) w.AddBrand(b);
  // The last two arguments are the weight class index and the brand index. The four wrestlers
  // cover the deleted brand (2), the two brands after it (3 and 4) and no brand at all (0).
  w.AddWrestler("Wes", 0, 2);
  w.AddWrestler("Xan", 0, 3);
  w.AddWrestler("Yul", 0, 4);
  w.AddWrestler("Zoe", 0, 0);
  // For titles the weight class index is the third argument and the brand index the fourth, so
  // "Belt B" points to the brand being deleted and "Belt D" to the last one.
  w.AddTitle("Belt B", 1, 0, 2);
  w.AddTitle("Belt D", 1, 0, 4);
  ranklet::RunRankletWindow(w.s);

  const auto boxes = w.Events("msgbox");
  // ASSERT rather than EXPECT, because the lines below index boxes[0] and boxes[1]. Streaming
  // w.out prints the recorded events when the count is wrong.
  ASSERT_EQ(boxes.size(), 2u) << w.out.str();
  EXPECT_EQ(boxes[0]["text"].AsString(), "Are you sure you want to delete the brand 'B'?");
  EXPECT_EQ(boxes[0]["buttons"].AsString(), "yesno");
  EXPECT_EQ(boxes[0]["icon"].AsString(), "warning");
  EXPECT_EQ(boxes[0]["caption"].AsString(), "KAV Ranklet 1.98");
  EXPECT_EQ(boxes[1]["text"].AsString(),
            "All wrestlers and titles assigned to this brand have been reset.");
  EXPECT_EQ(boxes[1]["buttons"].AsString(), "ok");
  EXPECT_EQ(boxes[1]["icon"].AsString(), "information");

  EXPECT_EQ(BrandNames(w), (std::vector<std::string>{"A", "C", "D"}));
  // References to the deleted brand become 0 and higher numbers drop by one: Wes 2 to 0, Xan 3 to
  // 2, Yul 4 to 3, while Zoe stays at 0. Without the shift Yul would point past the end of a
  // three-brand table.
  EXPECT_EQ(Brands(w), (std::vector<int>{0, 2, 3, 0}));
  EXPECT_EQ(w.s.db.titles[1].brandIndex, 0);
  // The same shift for titles: "Belt D" goes from brand 4 to 3 and so still means "D", which now
  // stands third.
  EXPECT_EQ(w.s.db.titles[2].brandIndex, 3);
  // The deleted brand was the chosen one: "All" is chosen now, so every title stays listed.
  const JsonValue brands = w.LastDump(id::kBrandList);
  EXPECT_EQ(brands["items"].Strings(), (std::vector<std::string>{"All", "A", "C", "D"}));
  EXPECT_EQ(brands["selected"].Ints(), (std::vector<int>{0}));
  EXPECT_EQ(w.s.view.brandFilter, 0);
  EXPECT_EQ(w.LastDump(id::kTitleList)["items"].Strings(),
            (std::vector<std::string>{"Belt B", "Belt D"}));
}

TEST(RankletBrands, DeleteAnsweredNoAndCommandsOnAllChangeNothing) {
  RankletWorld w(
      // "All" is selected: neither rename nor delete asks anything.
      Script({
          Line("click", id::kEditBrand),
          Line("click", id::kDeleteBrand),
          Line("select", id::kBrandList, "1"),
          "answer no\n",
          Line("click", id::kDeleteBrand),
          Line("dump", id::kBrandList),
      }));
  w.AddBrand("A");
  w.AddWrestler("Wes", 0, 1);
  ranklet::RunRankletWindow(w.s);
  // The rename click came while "All" was chosen, so no prompt may have been recorded.
  EXPECT_TRUE(w.Events("prompt").empty());
  // One message for two delete clicks shows that the first, made on "All", was dropped without a
  // question. The box belongs to the click made after brand "A" was selected.
  ASSERT_EQ(w.MessageTexts(),
            (std::vector<std::string>{"Are you sure you want to delete the brand 'A'?"}));
  EXPECT_EQ(w.Events("msgbox")[0]["answer"].AsString(), "no");
  EXPECT_EQ(BrandNames(w), (std::vector<std::string>{"A"}));
  EXPECT_EQ(Brands(w), (std::vector<int>{1}));
}

TEST(RankletBrands, AddAndRenameKeepTheChosenBrandAndItsTitles) {
  // Each input line is queued for the prompt that the following click opens, so inputs and clicks
  // have to stay paired in this order. The script opens five prompts: add, a blank rename, a real
  // rename, a cancelled add and an add with an empty name.
  RankletWorld w(Script({
      Line("select", id::kBrandList, "1"),
      "input \"  Raw Deal  \"\n",
      Line("click", id::kAddBrand),
      Line("dump", id::kBrandList),
      Line("dump", id::kTitleList),
      "input \"   \"\n",
      Line("click", id::kEditBrand),
      "input \" Smack \"\n",
      Line("click", id::kEditBrand),
      Line("dump", id::kBrandList),
      "input-cancel\n",
      Line("click", id::kAddBrand),
      "input \"\"\n",
      Line("click", id::kAddBrand),
      Line("dump", id::kBrandList),
  }));
  w.AddBrand("A");
  // One title belongs to the chosen brand and one to none, which makes the title list show whether
  // the brand filter is still in force after the add.
  w.AddTitle("Belt A", 1, 0, 1);
  w.AddTitle("Belt Free", 1, 0, 0);
  ranklet::RunRankletWindow(w.s);

  const auto prompts = w.Events("prompt");
  ASSERT_EQ(prompts.size(), 5u) << w.out.str();
  EXPECT_EQ(prompts[0]["text"].AsString(), "What brand do you wish to add?");
  EXPECT_EQ(prompts[0]["default"].AsString(), "");
  EXPECT_EQ(prompts[0]["caption"].AsString(), "KAV Ranklet 1.98");
  EXPECT_EQ(prompts[1]["text"].AsString(), "What is the brand's new name?");
  // The rename prompt offers the current name as its default, which also tells which brand is
  // about to be renamed.
  EXPECT_EQ(prompts[1]["default"].AsString(), "A");
  EXPECT_EQ(prompts[2]["default"].AsString(), "A");  // the blank answer kept the old name

  const auto dumps = w.Events("dump");
  ASSERT_EQ(dumps.size(), 4u);
  // The typed text had two blanks on either side. Brand names are trimmed before they are stored,
  // unlike weight class names, which keep their blanks.
  EXPECT_EQ(dumps[0]["items"].Strings(), (std::vector<std::string>{"All", "A", "Raw Deal"}));
  EXPECT_EQ(dumps[0]["selected"].Ints(), (std::vector<int>{1}));
  // "Belt Free" has brand 0 and stays hidden, so adding a brand did not switch the filter back to
  // "All".
  EXPECT_EQ(dumps[1]["items"].Strings(), (std::vector<std::string>{"Belt A"}));
  EXPECT_EQ(dumps[2]["items"].Strings(), (std::vector<std::string>{"All", "Smack", "Raw Deal"}));
  EXPECT_EQ(dumps[2]["selected"].Ints(), (std::vector<int>{1}));
  // The fourth dump follows the cancelled and the empty add. It has to equal the one taken after
  // the rename, which shows that neither of them appended a brand.
  EXPECT_EQ(dumps[3]["items"].Strings(), dumps[2]["items"].Strings());
  EXPECT_EQ(w.s.view.brandFilter, 1);
}

// --- weight classes ----------------------------------------------------------------------

TEST(RankletWeightClasses, TheDialogChecksNameMinimumAndMaximumInTurn) {
  // Each OK click is made with one field blank and the fields checked before it filled, so each
  // refusal names a different field. The dialog stays open after a refusal, which is why the later
  // settext lines still reach it. The fourth OK finds all three filled and closes it.
  RankletWorld w(Script({
      Line("click", id::kAddClass),
      Line("dump", id::weight_class::kNameField),
      Line("dump", id::weight_class::kMinimumField),
      Line("settext", id::weight_class::kNameField, "\"   \""),
      Line("click", id::weight_class::kOk),
      Line("settext", id::weight_class::kNameField, "\" Heavy \""),
      Line("settext", id::weight_class::kMinimumField, "\"\""),
      Line("click", id::weight_class::kOk),
      Line("settext", id::weight_class::kMinimumField, "\"300\""),
      Line("settext", id::weight_class::kMaximumField, "\" \""),
      Line("click", id::weight_class::kOk),
      Line("settext", id::weight_class::kMaximumField, "\"200\""),
      Line("click", id::weight_class::kOk),
      // Cancel adds nothing.
      Line("click", id::kAddClass),
      Line("settext", id::weight_class::kNameField, "\"Never\""),
      Line("click", id::weight_class::kCancel),
      Line("dump", id::kWeightClassList),
  }));
  ranklet::RunRankletWindow(w.s);

  EXPECT_EQ(w.MessageTexts(), (std::vector<std::string>{"Please give the weight class a name.",
                                                        "Please select a minimum weight.",
                                                        "Please select a maximum weight."}));
  for (const auto& box : w.Events("msgbox")) {
    EXPECT_EQ(box["buttons"].AsString(), "ok");
    EXPECT_EQ(box["icon"].AsString(), "none");
    EXPECT_EQ(box["caption"].AsString(), "KAV Ranklet 1.98");
  }
  // The name field was dumped once, right after the dialog opened and before any typing, so this
  // is the starting value for a new class. The same holds for the minimum below.
  EXPECT_EQ(w.LastDump(id::weight_class::kNameField)["text"].AsString(), "");
  EXPECT_EQ(w.LastDump(id::weight_class::kMinimumField)["text"].AsString(), "0");
  const auto closed = w.Events("closed");
  // At least two, not exactly two, because the main window reports its own closing as well, after
  // the dialogs.
  ASSERT_GE(closed.size(), 2u);
  // This dialog returns -1 for OK and 0 for Cancel. The order of the events follows the script:
  // the accepted dialog closed first, the cancelled one second.
  EXPECT_EQ(closed[0]["result"].AsNumber(), -1);
  EXPECT_EQ(closed[1]["result"].AsNumber(), 0);
  // Stored as typed: blanks kept, minimum above maximum accepted, appended after "All".
  const JsonValue rows = w.LastDump(id::kWeightClassList)["rows"];
  // Two rows, "All" and the accepted class, mean that the cancelled "Never" was not added.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Strings(), (std::vector<std::string>{"All", "0", "999"}));
  EXPECT_EQ(rows[1].Strings(), (std::vector<std::string>{" Heavy ", "300", "200"}));
}

// Names the saved files cannot hold ("|" separates fields of wwcl.dat and details.ttl, CR and
// LF end lines) are refused where they are typed, and the dialog or prompt stays open.
TEST(RankletNames, NamesTheFilesCannotHoldAreRefusedWhereTyped) {
  // Pairs of the text as written in the script and the phrase expected in the refusal. The doubled
  // backslash puts a backslash and a letter into the script line, since a real line break would
  // cut that line in two. The script reader turns the pair into the control character.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Raw|Deal", "the character \"|\""},
      {"Raw\\rDeal", "a line break (carriage return)"},
      {"Raw\\nDeal", "a line break (line feed)"},
  };
  for (const auto& [typed, character] : cases) {
    SCOPED_TRACE(typed);
    const std::string quoted = "\"" + typed + "\"";
    // Two inputs are queued for a single click on Add Brand. The first is refused and the prompt
    // comes back within the same click, where it takes the second. If the refusal closed the
    // prompt instead, "Raw Deal" would go unused and the brand checks below would fail.
    RankletWorld w(Script({
        "input " + quoted + "\n",
        "input \"Raw Deal\"\n",
        Line("click", id::kAddBrand),
        Line("click", id::kAddClass),
        Line("settext", id::weight_class::kNameField, quoted),
        Line("settext", id::weight_class::kMinimumField, "\"100\""),
        Line("settext", id::weight_class::kMaximumField, "\"200\""),
        Line("click", id::weight_class::kOk),
        Line("dump", id::weight_class::kNameField),
        Line("settext", id::weight_class::kNameField, "\"Light\""),
        Line("click", id::weight_class::kOk),
        Line("dump", id::kBrandList),
        Line("dump", id::kWeightClassList),
    }));
    ranklet::RunRankletWindow(w.s);
    const auto texts = w.MessageTexts();
    // One refusal comes from the brand prompt and one from the weight class dialog, and both have
    // to name the offending character.
    ASSERT_EQ(texts.size(), 2u) << w.out.str();
    for (const auto& text : texts) EXPECT_NE(text.find(character), std::string::npos) << text;
    // The prompt was asked again with the text as typed; the dialog kept it.
    const auto prompts = w.Events("prompt");
    ASSERT_EQ(prompts.size(), 2u);
    // Compares just the tail "Deal", which is the same in the three cases, so the check does not
    // depend on how the special character is written in the recorded output.
    EXPECT_NE(prompts[1]["default"].AsString().find("Deal"), std::string::npos);
    // Dump 0 is the name field, taken after the refused OK. The dumps of the two lists come later
    // in the script.
    EXPECT_NE(w.Events("dump")[0]["text"].AsString().find("Deal"), std::string::npos);
    EXPECT_EQ(BrandNames(w), (std::vector<std::string>{"Raw Deal"}));
    const auto classes = ClassNames(w);
    // back() on an empty vector is undefined behaviour, so the test has to stop here if the list
    // is empty.
    ASSERT_FALSE(classes.empty());
    EXPECT_EQ(classes.back(), "Light");
    // "Light" being last does not rule out a refused name stored before it, so the whole list is
    // searched.
    for (const auto& name : classes) EXPECT_EQ(name.find("Deal"), std::string::npos) << name;
  }
}

TEST(RankletWeightClasses, EditAndDeleteNeedAClassOtherThanAll) {
  // Edit and Delete are tried before any row is picked. The script then picks class 1 and goes
  // back to "All" before the last Edit, to show that the earlier choice is not still acted on.
  RankletWorld w(Script({
      Line("click", id::kEditClass),
      Line("click", id::kDeleteClass),
      Line("select", id::kWeightClassList, "1"),
      Line("select", id::kWeightClassList, "0"),
      Line("click", id::kEditClass),
      Line("dump", id::kWeightClassList),
  }));
  w.AddClass("Light", 0, 150);
  ranklet::RunRankletWindow(w.s);
  EXPECT_EQ(w.MessageTexts(), std::vector<std::string>(3, "Please select a weight class first."));
  EXPECT_EQ(w.s.view.currentWeightClass, 0);
  // The one dialog event is the main window itself. A second one would mean that Edit had opened
  // the weight class dialog.
  EXPECT_EQ(w.Events("dialog").size(), 1u);  // no Weight Classes dialog opened
}

TEST(RankletWeightClasses, EditChangesTheChosenClassAndKeepsItChosen) {
  // "All" takes row 0, so a row number equals the class index and row 2 is "Middle". The three
  // fields are dumped before anything is typed, so those dumps show what the dialog loaded from
  // the class.
  RankletWorld w(Script({
      Line("select", id::kWeightClassList, "2"),
      Line("click", id::kEditClass),
      Line("dump", id::weight_class::kNameField),
      Line("dump", id::weight_class::kMinimumField),
      Line("dump", id::weight_class::kMaximumField),
      Line("settext", id::weight_class::kNameField, "\"Cruiser\""),
      Line("settext", id::weight_class::kMaximumField, "\"215.6\""),
      Line("click", id::weight_class::kOk),
      Line("dump", id::kWeightClassList),
  }));
  w.AddClass("Light", 0, 150);
  w.AddClass("Middle", 151, 200);
  ranklet::RunRankletWindow(w.s);
  EXPECT_EQ(w.LastDump(id::weight_class::kNameField)["text"].AsString(), "Middle");
  EXPECT_EQ(w.LastDump(id::weight_class::kMinimumField)["text"].AsString(), "151");
  EXPECT_EQ(w.LastDump(id::weight_class::kMaximumField)["text"].AsString(), "200");
  const JsonValue list = w.LastDump(id::kWeightClassList);
  // The maximum "215.6" is stored as the whole number 216, so it is rounded and not cut off to
  // 215. The minimum was not touched and remains 151.
  EXPECT_EQ(list["rows"][2].Strings(), (std::vector<std::string>{"Cruiser", "151", "216"}));
  // The row stays highlighted after the list is refilled, so a further Edit or Delete would act on
  // the same class.
  EXPECT_EQ(list["selected"].Ints(), (std::vector<int>{2}));
}

TEST(RankletWeightClasses, DeletingAClassResetsAndReportsWhatPointedToIt) {
  RankletWorld w(Script({
      Line("select", id::kWeightClassList, "2"),
      "answer yes\n",
      Line("click", id::kDeleteClass),
      Line("dump", id::kWeightClassList),
  }));
  // Class 2 is the one deleted. Classes 1 and 3 stand on either side of it, and class 4 is there
  // to show that references above the gap are moved down.
  w.AddClass("Light", 0, 100);
  w.AddClass("Middle", 101, 200);
  w.AddClass("Heavy", 201, 300);
  w.AddClass("Super", 301, 400);
  // Two titles and one wrestler point to class 2 and should be reported. Those on class 4 are
  // renumbered and those on 0 are left as they are, and neither kind belongs in a report.
  w.AddTitle("Middle Belt", 1, 2);
  w.AddTitle("Super Belt", 1, 4);
  w.AddTitle("Open Belt", 1, 0);
  w.AddTitle("Middle Tag", 2, 2);
  w.AddWrestler("Mo", 2);
  w.AddWrestler("Sy", 4);
  w.AddWrestler("Al", 0);
  ranklet::RunRankletWindow(w.s);

  const auto boxes = w.Events("msgbox");
  // The question, then the report on titles, then the one on wrestlers. The script's single answer
  // is used up by the question.
  ASSERT_EQ(boxes.size(), 3u) << w.out.str();
  EXPECT_EQ(boxes[0]["text"].AsString(), "Do you really want to delete the weight class 'Middle'?");
  EXPECT_EQ(boxes[0]["buttons"].AsString(), "yesno");
  EXPECT_EQ(boxes[0]["icon"].AsString(), "question");
  // A heading, a blank line, then the names in database order, separated by CR LF with none after
  // the last. "Super Belt" is missing because its class still exists and just has a new number.
  EXPECT_EQ(boxes[1]["text"].AsString(),
            "The following titles had their weight class reset to 'All':\r\n\r\nMiddle "
            "Belt\r\nMiddle Tag");
  EXPECT_EQ(boxes[1]["icon"].AsString(), "none");
  EXPECT_EQ(boxes[2]["text"].AsString(),
            "The following wrestlers had their assigned special weight class removed:\r\n\r\nMo");

  EXPECT_EQ(ClassNames(w), (std::vector<std::string>{"All", "Light", "Heavy", "Super"}));
  const auto& t = w.s.db.titles;
  EXPECT_EQ(t[1].weightClassIndex, 0);
  // "Super" moved from index 4 to 3 when "Middle" was removed, so the title has to follow it to
  // keep the same class. Wrestler "Sy" is checked for the same shift below.
  EXPECT_EQ(t[2].weightClassIndex, 3);
  EXPECT_EQ(t[3].weightClassIndex, 0);
  EXPECT_EQ(w.s.db.wrestlers[1].weightClassIndex, 0);
  EXPECT_EQ(w.s.db.wrestlers[2].weightClassIndex, 3);
  // "All" is the chosen class afterwards, and its row is highlighted.
  EXPECT_EQ(w.s.view.currentWeightClass, 0);
  EXPECT_EQ(w.LastDump(id::kWeightClassList)["selected"].Ints(), (std::vector<int>{0}));
  EXPECT_EQ(w.LastDump(id::kWeightClassList)["rows"].size(), 4u);
}

TEST(RankletWeightClasses, DeleteAnsweredNoOrWithNothingPointingToItShowsNoReport) {
  // The first Delete has no answer queued and so falls back on the box's default button. The
  // second has one, and goes through.
  RankletWorld w(Script({
      Line("select", id::kWeightClassList, "1"),
      Line("click", id::kDeleteClass),
      // the default answer is No
      "answer yes\n",
      Line("click", id::kDeleteClass),
  }));
  w.AddClass("Light", 0, 100);
  w.AddClass("Heavy", 101, 300);
  w.AddTitle("Heavy Belt", 1, 2);
  ranklet::RunRankletWindow(w.s);
  const auto boxes = w.Events("msgbox");
  // Both boxes are questions, one per click. No report follows the confirmed delete, since nothing
  // used class 1.
  ASSERT_EQ(boxes.size(), 2u) << w.out.str();
  EXPECT_EQ(boxes[0]["answer"].AsString(), "no");
  EXPECT_EQ(boxes[1]["text"].AsString(), "Do you really want to delete the weight class 'Light'?");
  EXPECT_EQ(ClassNames(w), (std::vector<std::string>{"All", "Heavy"}));
  // "Heavy Belt" went from 2 to 1 because "Heavy" moved up, even though no message was shown.
  // Renumbering happens whether or not there is something to report.
  EXPECT_EQ(w.s.db.titles[1].weightClassIndex, 1);
}

// --- title mapping -----------------------------------------------------------------------

TEST(RankletTitleMapping, AStyleMaskOfZeroShowsAllAndIsStoredAsEveryStyle) {
  // The title is opened twice: once to see how a mask of 0 is displayed and to save it with OK,
  // then again to see how the saved mask is displayed. The second visit is left with Cancel so
  // that it stores nothing.
  RankletWorld w(Script({
      Line("dblclick", id::kTitleList, "0"),
      Line("dump", id::title_mapping::kNameField),
      Line("dump", id::title_mapping::kWeightClassList),
      Line("dump", id::title_mapping::kGenderList),
      Line("dump", id::title_mapping::kStyleList),
      Line("dump", id::title_mapping::kBrandList),
      Line("click", id::title_mapping::kOk),
      Line("dblclick", id::kTitleList, "0"),
      Line("dump", id::title_mapping::kStyleList),
      Line("click", id::title_mapping::kCancel),
  }));
  w.AddClass("Light", 0, 150);
  w.AddBrand("Raw");
  w.AddTitle("World Title", 1, 1, 1);
  ranklet::RunRankletWindow(w.s);

  const auto dumps = w.Events("dump");
  // The dumps are read by position: 0 to 4 are the five controls on the first visit, and 5 is the
  // style list on the second.
  ASSERT_EQ(dumps.size(), 6u) << w.out.str();
  EXPECT_EQ(dumps[0]["text"].AsString(), "World Title");
  EXPECT_EQ(dumps[1]["items"].Strings(), (std::vector<std::string>{"All", "Light"}));
  EXPECT_EQ(dumps[1]["selected"].Ints(), (std::vector<int>{1}));
  EXPECT_EQ(dumps[2]["items"].Strings(), (std::vector<std::string>{"Male", "Female", "All"}));
  // Gender is stored as the line number in this list, so 2 is "All".
  EXPECT_EQ(dumps[2]["selected"].Ints(), (std::vector<int>{2}));
  EXPECT_EQ(dumps[3]["items"].size(), 11u);
  EXPECT_EQ(dumps[3]["items"][10].AsString(), "Hardcore Wrestlers");
  EXPECT_EQ(dumps[3]["selected"].Ints(), (std::vector<int>{0}));
  EXPECT_EQ(dumps[4]["items"].Strings(), (std::vector<std::string>{"All", "Raw"}));
  EXPECT_EQ(dumps[4]["selected"].Ints(), (std::vector<int>{1}));
  // After the save the ten styles are highlighted one by one and "All" is not, because the stored
  // mask is no longer 0.
  EXPECT_EQ(dumps[5]["selected"].Ints(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // Style line n is bit n, and bit 0 is not used for a style. Bits 1 to 10 together give 2 + 4 +
  // ... + 1024 = 2046.
  EXPECT_EQ(w.s.db.titles[1].styleMask, 2046);
  const auto closed = w.Events("closed");
  EXPECT_EQ(closed[0]["caption"].AsString(), "Title Mapping");
  EXPECT_EQ(closed[0]["result"].AsNumber(), -1);
  EXPECT_EQ(closed[1]["result"].AsNumber(), 0);
}

TEST(RankletTitleMapping, OkWritesTheChoicesAndCancelKeepsTheTitle) {
  // Selecting a line in the style list toggles it, while in the other lists it replaces the
  // choice. "All" starts out highlighted, so it has to be switched off before single styles can be
  // told apart from it. "Second" is edited first, then "First" is saved once and finally changed
  // and cancelled.
  RankletWorld w(Script({
      Line("dblclick", id::kTitleList, "1"),
      Line("select", id::title_mapping::kWeightClassList, "2"),
      Line("select", id::title_mapping::kGenderList, "1"),
      Line("select", id::title_mapping::kStyleList, "0"),
      // "All" off: no style at all
      Line("select", id::title_mapping::kBrandList, "1"),
      Line("click", id::title_mapping::kOk),
      Line("dblclick", id::kTitleList, "0"),
      Line("select", id::title_mapping::kWeightClassList, "1"),
      Line("select", id::title_mapping::kStyleList, "0"),
      Line("select", id::title_mapping::kStyleList, "3"),
      Line("select", id::title_mapping::kStyleList, "5"),
      Line("click", id::title_mapping::kOk),
      Line("dblclick", id::kTitleList, "0"),
      Line("select", id::title_mapping::kWeightClassList, "0"),
      Line("select", id::title_mapping::kGenderList, "0"),
      Line("click", id::title_mapping::kCancel),
  }));
  w.AddClass("Light", 0, 150);
  w.AddClass("Heavy", 151, 400);
  w.AddBrand("Raw");
  w.AddTitle("First");
  w.AddTitle("Second");
  ranklet::RunRankletWindow(w.s);

  const auto& second = w.s.db.titles[2];
  EXPECT_EQ(second.weightClassIndex, 2);
  EXPECT_EQ(second.gender, 1);
  // With "All" switched off and no style picked, OK is still accepted and the mask is stored as 0.
  EXPECT_EQ(second.styleMask, 0);
  EXPECT_EQ(second.brandIndex, 1);
  const auto& first = w.s.db.titles[1];
  EXPECT_EQ(first.weightClassIndex, 1);
  // Still the default of 2, as the saved visit left gender alone and the cancelled one tried to
  // set 0.
  EXPECT_EQ(first.gender, 2);
  EXPECT_EQ(first.styleMask, (1 << 3) | (1 << 5));
  EXPECT_EQ(first.brandIndex, 0);
  EXPECT_EQ(w.s.view.currentTitle, 1);
}

TEST(RankletTitleMapping, AnUnknownGenderMustBeChosenAndEqualClassNamesGiveTheFirst) {
  RankletWorld w(Script({
      Line("dblclick", id::kTitleList, "0"),
      Line("dump", id::title_mapping::kGenderList),
      Line("dump", id::title_mapping::kWeightClassList),
      Line("click", id::title_mapping::kOk),
      Line("select", id::title_mapping::kGenderList, "0"),
      Line("click", id::title_mapping::kOk),
  }));
  w.AddClass("Same", 0, 150);
  w.AddClass("Same", 151, 400);
  const int t = w.AddTitle("Odd", 1, 2);
  // Valid genders are 0 to 2, the lines of the gender list. With 7 no line can be highlighted, so
  // the first OK is refused and the dialog stays open for the rest of the script.
  w.s.db.titles[t].gender = 7;
  ranklet::RunRankletWindow(w.s);
  EXPECT_EQ(w.LastDump(id::title_mapping::kGenderList)["selected"].Ints(), std::vector<int>{});
  EXPECT_EQ(w.LastDump(id::title_mapping::kWeightClassList)["selected"].Ints(),
            (std::vector<int>{2}));
  EXPECT_EQ(w.MessageTexts(),
            (std::vector<std::string>{"Please assign a weight class and a gender."}));
  EXPECT_EQ(w.s.db.titles[t].gender, 0);
  // The title began in class 2 and ends in class 1 without the user touching that list. The choice
  // is turned back into an index by name, and the first "Same" is the match.
  EXPECT_EQ(w.s.db.titles[t].weightClassIndex, 1);
}

// --- wrestler mappings -------------------------------------------------------------------

TEST(RankletWrestlerMapping, PendingClassesSurviveSwitchingAndOkCommitsThem) {
  // The choice list has no "All", so its line n stands for class n + 1. Selecting a wrestler
  // toggles that wrestler in or out of the chosen class, and the changes stay pending in the
  // dialog until OK.
  RankletWorld w(Script({
      Line("click", id::kEditRules),
      Line("dump", id::wrestler_mapping::kChoice),
      Line("dump", id::wrestler_mapping::kWrestlerList),
      Line("select", id::wrestler_mapping::kChoice, "1"),
      Line("dump", id::wrestler_mapping::kWrestlerList),
      Line("select", id::wrestler_mapping::kWrestlerList, "0"),
      // Amy into class 2
      Line("select", id::wrestler_mapping::kChoice, "2"),
      Line("dump", id::wrestler_mapping::kWrestlerList),
      Line("select", id::wrestler_mapping::kWrestlerList, "0"),
      // Amy into class 3: out of class 2
      Line("select", id::wrestler_mapping::kWrestlerList, "1"),
      // Bob out of class 3
      Line("select", id::wrestler_mapping::kChoice, "1"),
      Line("dump", id::wrestler_mapping::kWrestlerList),
      Line("click", id::wrestler_mapping::kOk),
  }));
  w.AddClass("A", 0, 100);
  w.AddClass("B", 101, 200);
  w.AddClass("C", 201, 300);
  w.AddWrestler("Zed", 2);
  w.AddWrestler("Amy", 0);
  w.AddWrestler("Bob", 3);
  ranklet::RunRankletWindow(w.s);

  const auto dumps = w.Events("dump");
  ASSERT_EQ(dumps.size(), 5u) << w.out.str();
  EXPECT_EQ(dumps[0]["items"].Strings(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(dumps[0]["selected"].Ints(), std::vector<int>{});
  // No class is chosen when the dialog opens, and the wrestler list stays empty until one is.
  EXPECT_EQ(dumps[1]["items"].size(), 0u);
  EXPECT_EQ(dumps[2]["items"].Strings(), (std::vector<std::string>{"Amy", "Bob", "Zed"}));
  EXPECT_EQ(dumps[2]["selected"].Ints(), (std::vector<int>{2}));
  EXPECT_EQ(dumps[3]["selected"].Ints(), (std::vector<int>{1}));
  // Back on class B, Zed is still highlighted but Amy is not, because putting her into class C
  // took her out of B. A wrestler has at most one class.
  EXPECT_EQ(dumps[4]["selected"].Ints(), (std::vector<int>{2}));
  const auto& ws = w.s.db.wrestlers;
  EXPECT_EQ(ws[1].weightClassIndex, 2);  // Zed
  EXPECT_EQ(ws[2].weightClassIndex, 3);  // Amy
  EXPECT_EQ(ws[3].weightClassIndex, 0);  // Bob
  const auto closed = w.Events("closed");
  EXPECT_EQ(closed[0]["caption"].AsString(), "Weight Class Mapping");
  // The mapping dialogs return 1 for OK, whereas the weight class and title dialogs return -1.
  EXPECT_EQ(closed[0]["result"].AsNumber(), 1);
}

TEST(RankletWrestlerMapping, CancelOrTheCloseBoxKeepEveryAssignment) {
  // The whole scenario runs once per way out, so Cancel and the window's close box are held to the
  // same result.
  for (const std::string& leave :
       {Line("click", id::wrestler_mapping::kCancel), std::string("close\n")}) {
    // Both mapping dialogs are opened in turn, and each is left by the same line. In the first,
    // Amy is toggled into brand 1 and Bob out of it. In the second, Bob is toggled out of class 1.
    // If either dialog saved on the way out, the checks below would see it.
    RankletWorld w(Script({
                       Line("click", id::kBrandMapping),
                       Line("select", id::wrestler_mapping::kChoice, "0"),
                       Line("select", id::wrestler_mapping::kWrestlerList, "0"),
                       Line("select", id::wrestler_mapping::kWrestlerList, "1"),
                   }) +
                   leave +
                   Script({
                       Line("click", id::kEditRules),
                       Line("select", id::wrestler_mapping::kChoice, "0"),
                       Line("select", id::wrestler_mapping::kWrestlerList, "1"),
                   }) +
                   leave);
    w.AddBrand("Raw");
    w.AddClass("Light", 0, 100);
    w.AddWrestler("Amy", 0, 0);
    w.AddWrestler("Bob", 1, 1);
    ranklet::RunRankletWindow(w.s);
    EXPECT_EQ(Brands(w), (std::vector<int>{0, 1}));
    EXPECT_EQ(w.s.db.wrestlers[2].weightClassIndex, 1);
    for (const auto& c : w.Events("closed")) {
      // The main window reports closing too, but its result is not part of this test.
      if (c["caption"].AsString() == "KAV Ranklet 1.98") continue;
      EXPECT_EQ(c["result"].AsNumber(), 0);
    }
  }
}

TEST(RankletWrestlerMapping, BrandMappingAssignsBrandsWithoutAnAllEntry) {
  RankletWorld w(Script({
      Line("click", id::kBrandMapping),
      Line("dump", id::wrestler_mapping::kChoiceLabel),
      Line("dump", id::wrestler_mapping::kChoice),
      Line("select", id::wrestler_mapping::kChoice, "1"),
      Line("select", id::wrestler_mapping::kWrestlerList, "1"),
      Line("click", id::wrestler_mapping::kOk),
  }));
  w.AddBrand("Raw");
  w.AddBrand("Smack");
  w.AddWrestler("Zed");
  w.AddWrestler("Amy", 0, 1);
  ranklet::RunRankletWindow(w.s);
  EXPECT_EQ(w.LastDump(id::wrestler_mapping::kChoiceLabel)["text"].AsString(), "Brand");
  EXPECT_EQ(w.LastDump(id::wrestler_mapping::kChoice)["items"].Strings(),
            (std::vector<std::string>{"Raw", "Smack"}));
  // Line 1 is Zed (name order); Amy keeps her brand.
  EXPECT_EQ(Brands(w), (std::vector<int>{2, 1}));
}

TEST(RankletEditors, ClassesAndBrandsCanBeAddedPastFifty) {
  // Typing just a name is enough for the new class, because the dialog opens with a minimum and a
  // maximum that OK accepts.
  RankletWorld w(Script({
      "input \"Brand 51\"\n",
      Line("click", id::kAddBrand),
      Line("click", id::kAddClass),
      Line("settext", id::weight_class::kNameField, "\"Class 51\""),
      Line("click", id::weight_class::kOk),
      Line("dump", id::kBrandList),
      Line("dump", id::kWeightClassList),
  }));
  for (int i = 1; i <= 50; ++i) {
    w.AddBrand("Brand " + std::to_string(i));
    w.AddClass("Class " + std::to_string(i), i, i);
  }
  ranklet::RunRankletWindow(w.s);
  EXPECT_EQ(w.s.db.BrandCount(), 51);
  // The count leaves out "All", while the list shown in the window includes it. That is why 51
  // classes go with row index 51 below, and 51 brands with 52 list items.
  EXPECT_EQ(w.s.db.WeightClassCount(), 51);
  EXPECT_EQ(w.LastDump(id::kBrandList)["items"].size(), 52u);
  EXPECT_EQ(w.LastDump(id::kWeightClassList)["rows"][51][0].AsString(), "Class 51");
}

// --- the contender count -----------------------------------------------------------------

TEST(RankletContenderCount, TheBoxSetsTheCountUpToTheTablesSize) {
  // Each case holds the typed text, the count expected from it and the text left in the box. Only
  // a value above 100 gets the box rewritten: "250" becomes "100", while "007" counts as 7 and
  // keeps its zeros.
  const std::vector<std::tuple<std::string, int, std::string>> cases = {
      {"12", 12, "12"}, {"", 0, ""}, {"250", 100, "100"}, {"100", 100, "100"}, {"007", 7, "007"}};
  for (const auto& [typed, count, shown] : cases) {
    // The number 1090 is written out here and has to stay equal to id::kContenderCount, because
    // the blur and the dump address the same box through that constant. The typed text is spliced
    // in between the opening and the closing quote.
    RankletWorld w("settext 1090 \"" + typed +
                   Script({
                       "\"\n",
                       Line("blur", id::kContenderCount),
                       Line("dump", id::kContenderCount),
                   }));
    ranklet::RunRankletWindow(w.s);
    EXPECT_EQ(w.s.run.contenderShowCount, count) << typed;
    EXPECT_EQ(w.LastDump(id::kContenderCount)["text"].AsString(), shown) << typed;
  }
}

TEST(RankletContenderCount, ContenderLinesPastTheCountOpenNoLog) {
  // Count 1, but the first title takes both later holders as its contenders.
  RankletWorld w(Script({
      Line("settext", id::kContenderCount, "\"1\""),
      Line("blur", id::kContenderCount),
      Line("select", id::kTitleList, "0"),
      Line("dump", id::kContenderList),
      Line("dblclick", id::kContenderList, "0"),
      Line("dblclick", id::kContenderList, "1"),
      Line("dblclick", id::kContenderList, "3"),
      Line("dblclick", id::kContenderList, "2"),
  }));
  // Three titles with three holders: for the first title Ace is the champion, which leaves Bob and
  // Cy as its contenders.
  for (const char* holder : {"Ace", "Bob", "Cy"}) {
    const int t = w.AddTitle(std::string(holder) + " Belt");
    w.s.db.titles[t].holder = w.s.names.Make(holder);
  }
  ranklet::RunRankletWindow(w.s);
  const auto items = w.LastDump(id::kContenderList)["items"].Strings();
  // The champion, a separator and two contenders. The second contender is listed although the
  // count is 1, so the list can be longer than the range of lines that open a log.
  ASSERT_EQ(items.size(), 4u) << w.out.str();
  EXPECT_EQ(items[0], "Champion: Ace");
  const auto opened = w.Events("open");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]["file"].AsString(),
            "log" + std::to_string(w.s.ratings.contenderOrder[1]) + ".log");
}

// --- the zoom window and the viewers -----------------------------------------------------

TEST(RankletZoom, TheCopyHoldsEveryLineAndOpensOnlyTheFirstFiveLogs) {
  RankletWorld w(Script({
      Line("dump", id::kZoomList),
      Line("dblclick", id::kZoomList, "0"),
      Line("dblclick", id::kZoomList, "1"),
      Line("dblclick", id::kZoomList, "4"),
      Line("dblclick", id::kZoomList, "6"),
      Line("dblclick", id::kZoomList, "7"),
      Line("dblclick", id::kZoomList, "8"),
      Line("click", id::kZoomOk),
  }));
  std::vector<std::string> lines = {"Champion: Ace", std::string(38, '-')};
  auto& order = w.s.ratings.contenderOrder;
  // Entry 0 is a filler, so that positions count from 1.
  order.assign(1, 0);
  for (int p = 1; p <= 110; ++p) {
    // Running the entries backwards makes position and entry differ, so a log opened by position
    // instead of by entry would get the wrong name. It also goes past 100, to show that the copy
    // is not cut off at the size of the contender table.
    lines.push_back("Contender " + std::to_string(p) + " (+0)");
    order.push_back(111 - p);  // position p shows entry 111 - p
  }
  // The zoom window is run directly, without the main window, which is why the first closed event
  // below is its own.
  ranklet::ZoomWindow(w.s, lines, 0);

  EXPECT_EQ(w.LastDump(id::kZoomList)["items"].Strings(), lines);
  std::vector<std::string> opened;
  for (const auto& e : w.Events("open")) opened.push_back(e["file"].AsString());
  // Lines 4 and 6 are positions 3 and 5; line 7 (position 6) is past the zoom's limit.
  EXPECT_EQ(opened, (std::vector<std::string>{"log108.log", "log106.log"}));
  // The log did not exist before. Opening it creates an empty file, so the viewer has something to
  // show.
  EXPECT_TRUE(w.dir.Exists("log108.log"));
  EXPECT_EQ(w.dir.Read("log108.log"), "");
  // Position 6 would have been entry 105. A double click past the limit must not leave a file
  // behind either.
  EXPECT_FALSE(w.dir.Exists("log105.log"));
  EXPECT_EQ(w.Events("closed")[0]["caption"].AsString(), "Zoom Window");
}

TEST(RankletLogs, ExportingAListWritesItsLinesAndAnEmptyListAnEmptyFile) {
  RankletWorld w("");
  // Earlier contents are put in place so that the empty export has to replace the file. Skipping
  // the write for an empty list, or appending to the file, would leave this text behind.
  w.dir.Write("contenders.txt", "old contents\r\n");
  ranklet::ExportListToFile(w.s, {}, "contenders.txt");
  EXPECT_EQ(w.dir.Read("contenders.txt"), "");
  ranklet::ExportListToFile(w.s, {"Champion: Ace", "B (+3)"}, "contenders.txt");
  // Every line ends with CR LF, the last one included.
  EXPECT_EQ(w.dir.Read("contenders.txt"), "Champion: Ace\r\nB (+3)\r\n");
  // The file is opened for viewing after both exports, including the empty one.
  EXPECT_EQ(w.Events("open").size(), 2u);
}

TEST(RankletLogs, LastDefensesWriteTheLatestFiveMatchesFromTheCards) {
  RankletWorld w("");
  // Eight matches of the title, each a segment "n, header, n lines" in cardra.001.
  std::string card;
  std::vector<database::TitleMatch> matches;
  for (int i = 1; i <= 8; ++i) {
    // The size of the text so far is the offset at which the next segment begins, so the match has
    // to be recorded before its segment is appended.
    matches.push_back({"cardra.001", card.size()});
    // Three forms of header: plain, ending in two backslashes (match 7), and nothing but two
    // backslashes (match 8). The literals double each backslash.
    const std::string header = i == 8   ? "\\\\"
                               : i == 7 ? "Title Match " + std::to_string(i) + "\\\\"
                                        : "Title Match " + std::to_string(i);
    // The leading 2 counts the lines after the header: the result and a blank line.
    card += "2\r\n" + header + "\r\nAce pinned Bob " + std::to_string(i) + ".\r\n\r\n";
  }
  // Written in upper case while the matches say "cardra.001", so the card file has to be found
  // whatever the case of its name.
  w.dir.Write("CARDRA.001", card);
  const int t = w.AddTitle("World Title");
  w.s.db.titles[t].matches = matches;
  // A match whose card file is gone, recorded before the others.
  w.s.db.titles[t].matches.insert(w.s.db.titles[t].matches.begin() + 5, {"cardra.009", 42});

  ranklet::ShowLastDefenses(w.s, t);
  // Newest first, starting from the end of the list. The two backslashes are removed from a
  // header, and match 8, whose header is nothing else, gets no header line. The unreadable match
  // yields a message in its place and uses up one of the five, so the output stops at match 5 and
  // does not reach match 4.
  EXPECT_EQ(w.dir.Read("title.log"),
            "Ace pinned Bob 8.\r\n\r\n\r\n"
            "Title Match 7\r\nAce pinned Bob 7.\r\n\r\n\r\n"
            "Title Match 6\r\nAce pinned Bob 6.\r\n\r\n\r\n"
            "Could not read cardra.009 at position 42.\r\n\r\n"
            "Title Match 5\r\nAce pinned Bob 5.\r\n\r\n\r\n");
  ASSERT_EQ(w.Events("open").size(), 1u);
  EXPECT_EQ(w.Events("open")[0]["file"].AsString(), "title.log");

  // Titles count from 1, so 0 stands for no title. The log is still rewritten, and the text of the
  // earlier call is gone.
  ranklet::ShowLastDefenses(w.s, 0);
  EXPECT_EQ(w.dir.Read("title.log"), "");
}

}  // namespace
}  // namespace kav::testing
