// The Ranklet's brand commands.
#include "ranklet/brands.h"

#include <cstdint>
#include <string>

#include "ranklet/messages.h"
#include "ranklet/text_input.h"

namespace kav::ranklet {

namespace {

// Adds, renames and deletes entries of the brand list, each after asking the user. Entry 0 is no
// brand: rename and delete refuse it, and a wrestler or title with index 0 has none. Names come
// from one shared prompt loop, whose empty result means that nothing changes. A deletion erases
// the entry and then moves the stored indices to match.
const char* const kAddPrompt = "What brand do you wish to add?";
const char* const kRenamePrompt = "What is the brand's new name?";
const char* const kBrandsReset = "All wrestlers and titles assigned to this brand have been reset.";

// Keeps a brand reference valid after brand k is deleted.
void FollowDeletedBrand(std::int32_t& index, int k) {
  // With k = 2, an index of 2 becomes 0, 3 becomes 2 and 1 stays.
  if (index == k)
    index = 0;
  else if (index > k)
    --index;
}

// The prompt's answer, blanks stripped; a name the files cannot hold is refused with a message
// and the prompt asked again with the text as typed.
std::string AskBrandName(Session& session, const char* prompt, std::string_view shown,
                         ui::WindowHandle owner) {
  std::string typed(shown);
  for (;;) {
    const auto answer = session.ui.Prompt(session.run.toolTitle, prompt, typed, owner);
    // No answer gives the same empty text as a blank one, so the callers need a single test for
    // both.
    if (!answer) return {};
    const std::string refusal = UnsavableNameMessage(*answer);
    if (refusal.empty()) return StripBlanks(*answer);
    ShowToolMessage(session, Notice(refusal), owner);
    typed = *answer;
  }
}

}  // namespace

bool AddBrand(Session& session, ui::WindowHandle owner) {
  const std::string name = AskBrandName(session, kAddPrompt, "", owner);
  if (name.empty()) return false;
  session.db.brandNames.push_back(session.names.Make(name));
  return true;
}

void RenameBrand(Session& session, int k, ui::WindowHandle owner) {
  auto& brands = session.db.brandNames;
  // The size counts entry 0, so the last brand is size - 1.
  if (k <= 0 || k >= static_cast<int>(brands.size())) return;
  const std::string name = AskBrandName(session, kRenamePrompt, brands[k].View(), owner);
  if (!name.empty()) brands[k] = session.names.Make(name);
}

bool DeleteBrand(Session& session, int k, ui::WindowHandle owner) {
  auto& db = session.db;
  if (k <= 0 || k > db.BrandCount()) return false;
  const std::string question =
      "Are you sure you want to delete the brand '" + db.brandNames[k].Str() + "'?";
  const MessageBoxSpec ask{
      .text = question, .buttons = MessageButtons::YesNo, .icon = MessageIcon::Warning};
  if (ShowToolMessage(session, ask, owner) != ui::Answer::Yes) return false;

  db.brandNames.erase(db.brandNames.begin() + k);
  // Both loops must reach every holder of an index: one left as it was would name the following
  // brand, or lie past the end.
  for (int w = 1; w <= db.WrestlerCount(); ++w) FollowDeletedBrand(db.wrestlers[w].brandIndex, k);
  for (int t = 1; t <= db.TitleCount(); ++t) FollowDeletedBrand(db.titles[t].brandIndex, k);
  ShowToolMessage(
      session,
      {.text = kBrandsReset, .buttons = MessageButtons::Ok, .icon = MessageIcon::Information},
      owner);
  return true;
}

}  // namespace kav::ranklet
