// The control ids of the Chronix's windows, shared by the windows and the tests.
#pragma once

#include "ui/dialog_template.h"

namespace kav::chronix::id {

using ui::ControlId;

// The history window.
constexpr ControlId kRecords = 1014;
constexpr ControlId kWrestlers = 1093;
constexpr ControlId kMatches = 1094;
constexpr ControlId kCountMatchesGroup = 1095;
constexpr ControlId kSinglesOnly = 1096;
constexpr ControlId kTagsOnly = 1097;
constexpr ControlId kAllMatches = 1098;
constexpr ControlId kTitleHistories = 1102;
constexpr ControlId kOk = 1108;
constexpr ControlId kMatchesLabel = 1109;
constexpr ControlId kRecordsLabel = 1110;
constexpr ControlId kWrestlersLabel = 1111;
constexpr ControlId kUseWrestlersGroup = 1112;
constexpr ControlId kHiredOnly = 1113;
constexpr ControlId kAllInDatabase = 1114;
constexpr ControlId kAllNames = 1115;

// The Title Histories window.
constexpr ControlId kTitles = 1100;
constexpr ControlId kHolders = 1101;
constexpr ControlId kDefenses = 1104;
constexpr ControlId kIgnoreDefenses = 1105;
constexpr ControlId kTitleHistoriesOk = 1106;

}  // namespace kav::chronix::id
