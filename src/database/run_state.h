// The run state that start-up sets and the tools read: which tool runs, its caption, the
// plugin's folders and the small settings kept in conf.cnf, card.cfg and cardwre.map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/name_store.h"

namespace kav::database {

enum class PluginMode { Ranklet, Chronix };

struct CardNamePair {
  NameText cardName;    // the name as the game writes it on cards
  NameText rosterName;  // the roster's name for it
};

struct RunState {
  std::string toolTitle = "KAV Plugin Library";
  PluginMode mode = PluginMode::Chronix;
  std::string pluginDataFolder;
  std::string hostPluginPath;
  std::int32_t contenderShowCount = 5;
  std::int32_t rosterScope = 0;
  std::vector<CardNamePair> cardNameMap;
  int showRecord = 0;
  std::uintptr_t gameWindow = 0;  // the host game's window, 0: none
};

}  // namespace kav::database
