// The control ids of the Ranklet's main window and dialogs, shared by the windows and tests.
#pragma once

#include "ui/dialog_template.h"

namespace kav::ranklet::id {

using ui::ControlId;

// Ratings type.
constexpr ControlId kSinglesRatings = 1002;
// All four ratings types share one handler, which reads the options anew instead of noting which
// was pressed.
constexpr ControlId kTagTeamRatings = 1003;
constexpr ControlId kSixManRatings = 1004;
constexpr ControlId kOverallRatings = 1007;
// Gender.
constexpr ControlId kMaleOnly = 1009;
// The gender filter is 1 for this option and 2 for the next; 0 is left for male only.
constexpr ControlId kFemaleOnly = 1010;
constexpr ControlId kAllGenders = 1011;
// Sort keys and order.
constexpr ControlId kSortRanking = 1057;
// The ids do not follow the order on screen, where ranking, 1057, comes before wins, 1056.
constexpr ControlId kSortName = 1058;
constexpr ControlId kSortWins = 1056;
constexpr ControlId kSortLosses = 1059;
constexpr ControlId kSortDraws = 1060;
constexpr ControlId kSortStreak = 1061;
constexpr ControlId kOrderNormal = 1063;
// RefreshRatings reads this one of the two; normal order is what holds while it is not checked.
constexpr ControlId kOrderInverted = 1064;

// Row 0 is "All", so a row number serves as the class index.
constexpr ControlId kWeightClassList = 1013;
constexpr ControlId kAddClass = 1016;
constexpr ControlId kEditClass = 1017;
constexpr ControlId kDeleteClass = 1018;
constexpr ControlId kRatingsTable = 1014;
// Has two rows in the command table, one for a selection and one for a double click.
constexpr ControlId kTitleList = 1023;
// Contender k stands in row k + 1; rows 0 and 1 hold none.
constexpr ControlId kContenderList = 1024;
constexpr ControlId kExportRatings = 1027;
constexpr ControlId kBrowseHelp = 1029;
constexpr ControlId kExit = 1028;
constexpr ControlId kShowRecord = 1040;
constexpr ControlId kEditRules = 1074;
constexpr ControlId kAddBrand = 1080;
constexpr ControlId kEditBrand = 1081;
constexpr ControlId kDeleteBrand = 1082;
// Entry 0 is "All" and entry k is brand k, so the selection is used directly as a brand index.
constexpr ControlId kBrandList = 1079;
constexpr ControlId kBrandMapping = 1083;
constexpr ControlId kZoom = 1086;
constexpr ControlId kLastDefenses = 1089;
constexpr ControlId kContenderCount = 1090;
constexpr ControlId kExportContenders = 1091;
constexpr ControlId kWrestlerRecords = 1092;
// The Zoom Window.
constexpr ControlId kZoomList = 1087;
constexpr ControlId kZoomOk = 1088;
// Frames, labels and lines.
constexpr ControlId kRatingsTypeGroup = 1001;
// The frames, labels and line have no row in the command table, so nothing they report runs a
// command.
constexpr ControlId kGenderGroup = 1008;
constexpr ControlId kRatingsLabel = 1015;
constexpr ControlId kWeightClassGroup = 1020;
constexpr ControlId kTitlesGroup = 1022;
constexpr ControlId kTitleListLabel = 1025;
constexpr ControlId kContenderListLabel = 1026;
constexpr ControlId kSortGroup = 1055;
constexpr ControlId kSortOrderLine = 1062;
constexpr ControlId kBrandGroup = 1078;

// The Weight Classes dialog.
namespace weight_class {
constexpr ControlId kNameField = 1030;
constexpr ControlId kNameLabel = 1031;
constexpr ControlId kMinimumField = 1032;
constexpr ControlId kMinimumLabel = 1033;
constexpr ControlId kMinimumUnit = 1034;
constexpr ControlId kMaximumField = 1035;
constexpr ControlId kMaximumLabel = 1036;
constexpr ControlId kMaximumUnit = 1037;
constexpr ControlId kOk = 1038;
constexpr ControlId kCancel = 1039;
}  // namespace weight_class

// The Title Mapping dialog.
namespace title_mapping {
constexpr ControlId kNameField = 1041;
constexpr ControlId kNameLabel = 1042;
constexpr ControlId kWeightClassLabel = 1052;
constexpr ControlId kGenderLabel = 1053;
constexpr ControlId kStyleLabel = 1077;
constexpr ControlId kBrandLabel = 1085;
// The same numbers as the Weight Classes dialog's buttons: an id has to be unique only within its
// own window.
constexpr ControlId kOk = 1038;
constexpr ControlId kCancel = 1039;
// Hides the main window's id of the same name inside this namespace: here the list is 1051, not
// 1013. The same goes for kBrandList below.
constexpr ControlId kWeightClassList = 1051;
constexpr ControlId kGenderList = 1054;
constexpr ControlId kStyleList = 1076;
constexpr ControlId kBrandList = 1084;
}  // namespace title_mapping

// The Weight Class Mapping and Brand Mapping dialogs.
namespace wrestler_mapping {
constexpr ControlId kChoiceLabel = 1066;
constexpr ControlId kOk = 1067;
constexpr ControlId kCancel = 1068;
constexpr ControlId kWrestlerList = 1069;
constexpr ControlId kWrestlersLabel = 1070;
constexpr ControlId kChoice = 1073;
}  // namespace wrestler_mapping

}  // namespace kav::ranklet::id
