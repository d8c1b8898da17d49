// A Ranklet run inside the test process: a hand-built database in a temporary game folder, the
// script backend playing the user, and the events it printed.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "session/session.h"
#include "support/json.h"
#include "support/temp_dir.h"
#include "ui/script/script_ui.h"

namespace kav::testing {

class RankletWorld {
 public:
  explicit RankletWorld(const std::string& script) : fs(dir.Path()), ui(script, out), s(fs, ui) {
    s.names.Start();
    s.run.mode = database::PluginMode::Ranklet;
    s.run.toolTitle = "KAV Ranklet 1.98";
    s.run.pluginDataFolder = "KAVRNKLT";
    s.run.hostPluginPath = ".\\plugins";
    s.db.weightClasses[0] = {s.names.Make("All"), 0, 999};
    // The viewer is reported by the script backend instead of being started.
    fs.SetViewerStarter([this](std::string_view gamePath, const std::filesystem::path& native) {
      ui.OpenTextFile(std::string(gamePath), native.string());
    });
  }
  ~RankletWorld() { s.names.TearDown(); }

  int AddClass(const std::string& name, int minWeight, int maxWeight) {
    s.db.weightClasses.push_back({s.names.Make(name), minWeight, maxWeight});
    return s.db.WeightClassCount();
  }
  int AddBrand(const std::string& name) {
    s.db.brandNames.push_back(s.names.Make(name));
    return s.db.BrandCount();
  }
  int AddWrestler(const std::string& name, int weightClass = 0, int brand = 0) {
    database::Wrestler w;
    w.name = s.names.Make(name);
    w.weightClassIndex = weightClass;
    w.brandIndex = brand;
    s.db.wrestlers.push_back(w);
    const int index = s.db.WrestlerCount();
    s.db.firstWrestlerByName.Insert(s.db.wrestlers[index].name.View(), index);
    // Wrestlers in name order, as the roster keeps them.
    auto& order = s.db.wrestlerOrder;
    order.assign(1, 0);
    for (int i = 1; i <= index; ++i) order.push_back(i);
    std::stable_sort(order.begin() + 1, order.end(), [&](int a, int b) {
      return s.db.wrestlers[a].name.View() < s.db.wrestlers[b].name.View();
    });
    return index;
  }
  int AddTitle(const std::string& name, int matchType = 1, int weightClass = 0, int brand = 0) {
    s.db.titles.emplace_back();
    auto& t = s.db.titles.back();
    t.displayName = s.names.Make(name);
    t.holder = s.names.Make("vacant");
    t.matchType = matchType;
    t.weightClassIndex = weightClass;
    t.brandIndex = brand;
    s.db.titleNameList.push_back(t.displayName);
    return s.db.TitleCount();
  }

  // The printed events, one per line.
  std::vector<JsonValue> Events() const {
    std::vector<JsonValue> events;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) events.push_back(ParseJson(line));
    return events;
  }
  std::vector<JsonValue> Events(const std::string& kind) const {
    std::vector<JsonValue> found;
    for (auto& e : Events())
      if (e["event"].AsString() == kind) found.push_back(e);
    return found;
  }
  // The last dump of a control; null when there is none.
  JsonValue LastDump(int id) const {
    JsonValue last;
    for (auto& e : Events("dump"))
      if (e["id"].AsNumber() == id) last = e;
    return last;
  }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (auto& e : Events("msgbox")) texts.push_back(e["text"].AsString());
    return texts;
  }

  TempDir dir;
  platform::FileSystem fs;
  std::ostringstream out;
  ui::ScriptUi ui;
  Session s;
};

}  // namespace kav::testing
