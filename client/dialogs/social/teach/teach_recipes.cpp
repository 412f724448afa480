// The recipe teacher: its controls, the offer, its rows in the server's
// order, the note and the learn request 259.
#include "client/dialogs/social/teach_recipes.h"

#include "client/data/text_format.h"
#include "client/dialogs/social/teach_services.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

namespace msg = cvgame::msg;

// The string table's formats take only the argument given, in 128 bytes.
std::string formatted(const std::string& format, const std::string& value) {
  std::string out;
  cvdata::FormatChecked(out, 127, format.c_str(), {value});
  return out;
}
std::string formatted(const std::string& format, uint32_t value) {
  std::string out;
  cvdata::FormatChecked(out, 127, format.c_str(), {value});
  return out;
}

}  // namespace

CDlgTeachRecipes::CDlgTeachRecipes() = default;
CDlgTeachRecipes::~CDlgTeachRecipes() = default;

bool CDlgTeachRecipes::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgTeachRecipes::onInitDlg() {
  bindBase("soce_teachrecipes.statictext.hello", "soce_teachrecipes.checkbox.all",
           "soce_teachrecipes.checkbox.can", "soce_teachrecipes.listbox.name",
           "soce_teachrecipes.cell.recipe", "soce_teachrecipes.statictext.recipename",
           "soce_teachrecipes.edit.recipenote", "soce_teachrecipes.button.study");
}

// Goes through existing() and does nothing when that returns null, so a caller may hide the window
// without knowing whether it was ever made.
void CDlgTeachRecipes::hideDialog() {
  if (CDlgTeachRecipes* dialog = existing()) dialog->Show(false, true);
}

// Replaces the whole offer and puts the window back to its starting state before openTeachList.
// The selection has to go too: selected_ is an index into rows_, and those rows were built from
// the previous offer.
void CDlgTeachRecipes::setRecipeList(const std::vector<msg::TeachRecipeEntry>& entries) {
  const TeachServices& services = InstalledTeachServices();
  offer_ = entries;
  setHello(formatted(services.text("STRING_TEACH_NPC_PROFESSION_HELLO"), services.userName()));
  // showAll_ is set below to agree with these two ticks. Either box may be null, and the list
  // still opens then.
  if (allBox() != nullptr) allBox()->setChecked(true);
  if (canBox() != nullptr) canBox()->setChecked(false);
  showAll_ = 1;
  selected_ = -1;
  firstColored_ = 0;
  openTeachList();
}

// The argument is a place in offer_, not a row number. A bad index and an unknown recipe both give
// an empty string, which getListItemText turns into its placeholder.
std::string CDlgTeachRecipes::getListItemName(int32_t offer) {
  if (!indexOk(offer, offer_.size(), "CDlgTeachRecipes::getListItemName")) return {};
  const msg::TeachRecipeEntry& entry = offer_[static_cast<size_t>(offer)];
  const auto record = InstalledTeachServices().recipe(entry.recipeId, entry.professionType);
  if (!record) {
    orvix::kernel::LogError(
        "[CDlgTeachRecipes::getListItemName]: recipe(id:%d, type:%d) info not find! \r\n",
        entry.recipeId, entry.professionType);
    return {};
  }
  return record->name;
}

std::string CDlgTeachRecipes::getListItemText(int32_t offer) {
  std::string name = getListItemName(offer);
  return name.empty() ? InstalledTeachServices().text("STRING_TEACH_NPC_NAME_NULL") : name;
}

// Takes a place in offer_ like getListItemName and answers 0 when the index is out of range or the
// recipe has no record.
uint32_t CDlgTeachRecipes::getListItemIcon(int32_t offer) {
  if (!indexOk(offer, offer_.size(), "CDlgTeachRecipes::getListItemIcon")) return 0;
  const msg::TeachRecipeEntry& entry = offer_[static_cast<size_t>(offer)];
  const auto record = InstalledTeachServices().recipe(entry.recipeId, entry.professionType);
  if (!record) {
    orvix::kernel::LogError(
        "[CDlgTeachRecipes::getListItemIcon]: recipe(id:%d, type:%d) info not find! \r\n",
        entry.recipeId, entry.professionType);
    return 0;
  }
  return record->icon;
}

// Rebuilds rows_ from offer_ in the same order. Say entry 0 is learnt, entry 1 can be learnt and
// entry 2 cannot yet. With showAll_ at 1 the rows are {0, kLearnt}, {1, kLearnable} and {2,
// kNotYet}. With showAll_ at 0 only {1, kLearnable} remains, so row 0 then stands for entry 1.
void CDlgTeachRecipes::compositor() {
  const TeachServices& services = InstalledTeachServices();
  rows_.clear();
  for (size_t i = 0; i < offer_.size(); ++i) {
    const msg::TeachRecipeEntry& entry = offer_[i];
    if (!services.recipe(entry.recipeId, entry.professionType)) {
      orvix::kernel::LogError(
          "[CDlgTeachRecipes::compositor]: recipeinfo(ID:%d, Type:%d) not find! \r\n",
          entry.recipeId, entry.professionType);
      // An entry without a record gets no row, but i still counts it, so the rows after it keep
      // the right places in offer_.
      continue;
    }
    const auto offer = static_cast<uint16_t>(i);
    // recipeLearned takes the type first, while recipe and canLearnRecipe take the id first. Both
    // are 16-bit numbers, so the compiler will not notice a swap.
    if (services.recipeLearned(entry.professionType, entry.recipeId)) {
      if (showAll_ != 0) rows_.push_back({offer, kLearnt});
      continue;
    }
    // Hints are off here because this runs for every unlearnt entry while the list is built;
    // applyLearn asks with hints on.
    const uint8_t state =
        services.canLearnRecipe(entry.recipeId, entry.professionType, false) ? kLearnable : kNotYet;
    if (showAll_ != 0 || state == kLearnable) rows_.push_back({offer, state});
  }
}

// Writes the note for the selected row: profession, proficiency, price, then description. Without
// a valid selection or a record it returns early and leaves the old note standing.
void CDlgTeachRecipes::setNote() {
  if (selected_ < 0 || selected_ >= static_cast<int32_t>(rows_.size())) return;
  const TeachServices& services = InstalledTeachServices();
  // Two steps lead to the entry: selected_ picks a row, and the row's offer picks the entry. Using
  // selected_ on offer_ directly would go wrong as soon as a row is filtered out.
  const msg::TeachRecipeEntry& entry = offer_[rows_[static_cast<size_t>(selected_)].offer];
  const auto record = services.recipe(entry.recipeId, entry.professionType);
  if (!record) return;
  const std::string normal = services.text("STRING_TEACH_NPC_COLOR_NORMAL");
  const std::string dissatisfy = services.text("STRING_TEACH_NPC_COLOR_DISSATISFY");
  // A met requirement stays in the colour already in force. An unmet one gets its own colour in
  // front and the normal colour behind, so that the lines after it are not tinted as well.
  const auto wrapped = [&](const std::string& line, bool met) {
    return met ? line : dissatisfy + line + normal;
  };
  std::string note = normal + services.text("STRING_TEACH_NPC_NEED");
  note += wrapped(formatted(services.text("STRING_TEACH_NPC_PROFESSION_TYPE"),
                            services.professionName(entry.professionType)),
                  services.hasProfession(entry.professionType));
  note += "\n";
  // A recipe that needs no proficiency gets no line at all, not a line with 0.
  if (record->exp > 0) {
    note += wrapped(formatted(services.text("STRING_TEACH_NPC_PROFESSION_EXP"), record->exp),
                    services.expReached(entry.professionType, record->exp));
    note += "\n";
  }
  // The same discountedPrice call feeds the money check in applyLearn, so the price shown and the
  // price tested stay equal.
  note += services.priceText(discountedPrice(entry.price));
  note += services.text("STRING_TEACH_NPC_COLOR_DESC") + services.text("STRING_TEACH_NPC_DESC");
  note += record->description;
  setNoteText(note);
}

// Sends the learn request only for a selected row in state kLearnable whose discounted price the
// user can pay. The checks stop at the first failure, so at most one of them speaks to the user.
void CDlgTeachRecipes::applyLearn() {
  const TeachServices& services = InstalledTeachServices();
  if (selected_ < 0 || selected_ >= static_cast<int32_t>(rows_.size())) {
    services.showHint("STRING_TEACH_NPC_NOT_SELECT");
    return;
  }
  const TeachRow& row = rows_[static_cast<size_t>(selected_)];
  if (row.offer >= offer_.size()) return;
  const msg::TeachRecipeEntry& entry = offer_[row.offer];
  if (row.state == kNotYet) {
    // Called for its hints, which tell the user what is lacking; the answer is dropped and no
    // request follows from this branch.
    services.canLearnRecipe(entry.recipeId, entry.professionType, true);
    return;
  }
  // Learnt rows end here without a hint.
  if (row.state != kLearnable) return;
  if (!services.moneyEnough(discountedPrice(entry.price))) {
    services.showHint("LUA_GOLD_NOT_ENOUGH");
    return;
  }
  msg::Bytes bytes;
  // The index sent is the place in the offer, not the row on screen. With the filtered list from
  // the compositor example, learning row 0 sends index 1.
  msg::encode(msg::TeachLearnRecipe{.index = row.offer}, bytes);
  services.send(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

}  // namespace client::dialogs
