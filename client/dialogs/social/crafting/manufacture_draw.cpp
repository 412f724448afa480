// The manufacture window's drawing: the profession's level and bar, the
// recipe list with its counts and colours, the chosen recipe's materials
// and product.
#include <string>

#include "client/data/icon_res.h"
#include "client/data/item_db.h"
#include "client/data/recipe.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/dialogs/character/profession_db.h"
#include "client/dialogs/social/crafting/manufacture_dialog.h"
#include "manufacture_calls.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/kernel/logger.h"
#include "zephrin/item_info.h"
#include "zephrin/profession.h"

namespace client::dialogs {

using namespace manufacture;

namespace {

using cvdata::ManufactureRecipeInfo;

// Fills the window from the state in work_ and from the item, icon and profession tables.
// drawMaterials is the widest redraw: it runs drawRecipes, which rebuilds the list and colours it,
// then empties the cells and fills them for the chosen recipe. The three draw methods for
// profession, recipes and materials return early while the window is hidden, so Show has to call
// them again. Row numbers in the list match positions in work_.recipeIds, and both colouring and
// clicks depend on that.
constexpr uint32_t kEquipmentKinds = 0x20000FFF;
constexpr int32_t kNoImage[4] = {-1, -1, -1, -1};

const zephrin::ProfessionRecord* professionRecord(uint16_t type) {
  return answer(services().profession, static_cast<const zephrin::ProfessionRecord*>(nullptr),
                type);
}

// The id is narrowed to 16 bits because the recipe service is called with that width.
const ManufactureRecipeInfo* recipeOf(uint32_t id, uint16_t type) {
  return answer(services().recipe, static_cast<const ManufactureRecipeInfo*>(nullptr),
                static_cast<uint16_t>(id), type);
}

void showIcon(orvix::engine::GUI_cell* cell, uint32_t iconId) {
  if (cell == nullptr) return;
  const cvdata::IconEntry& icon =
      cvdata::CIconRes::instance().GetIcon(static_cast<int32_t>(iconId));
  const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
  cell->setItem(icon.file.c_str(), iconRect, 0, false, 0, kNoImage, 0);
}

// The item's icon, with the quality mark of equipment; null for an item
// the table lacks.
const zephrin::ItemInfoClient* showItem(orvix::engine::GUI_cell* cell, uint32_t item) {
  const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo(item);
  // The type is returned even when there is no cell to draw in, so the caller can still write the
  // item's name.
  if (type == nullptr || cell == nullptr) return type;
  showIcon(cell, type->wIcon);
  cell->setItemTextRT(0, (type->nType & kEquipmentKinds) != 0
                             ? cvdata::StringRes::instance().getStarString(type->nType)
                             : "");
  return type;
}

// An edit log gets one line for each text; another kind of widget gets a single caption with a
// line break between them. An empty second text adds neither a line nor a break.
void writeLog(orvix::engine::Widget* widget, const std::string& first, const std::string& second) {
  if (widget == nullptr) return;
  if (auto* log = dynamic_cast<orvix::engine::GUI_editlog*>(widget)) {
    log->clear();
    log->addLine(first.c_str(), true);
    if (!second.empty()) log->addLine(second.c_str(), true);
    return;
  }
  widget->setCaptionString(second.empty() ? first : first + "\n" + second);
}

void emptyLog(orvix::engine::Widget* widget) {
  if (widget == nullptr) return;
  if (auto* log = dynamic_cast<orvix::engine::GUI_editlog*>(widget))
    log->clear();
  else
    widget->setCaptionString("");
}

}  // namespace

// Also puts the maximum count back to 1, so a limit computed for an earlier recipe can't outlive
// its materials. updateMaxCount sets the real value afterwards.
void CDlgManufacture::emptyCells() {
  work_.maxCount = 1;
  for (int32_t i = 0; i < kMaterials; ++i) {
    if (orvix::engine::GUI_cell* cell = materialCell(i)) cell->removeItem(0);
    emptyLog(materialName(i));
  }
  if (orvix::engine::GUI_cell* cell = productCell()) cell->removeItem(0);
  emptyLog(productName());
}

void CDlgManufacture::drawProfession() {
  if (!CDlgBase::isShow()) return;
  const zephrin::ProfessionRecord* record = professionRecord(work_.profession);
  // Without a record for the profession, the icon, name, level and bar keep what they showed
  // before.
  if (record == nullptr) return;
  const ProfessionDB& table = ProfessionDB::getInstance();
  const ProfessionInfo* info =
      table.GetProfessionInfo(work_.profession, static_cast<int32_t>(record->subType));
  // A profession without table data is drawn with icon 0 and no name, while its level and
  // experience still come from the record.
  showIcon(dynamic_cast<orvix::engine::GUI_cell*>(professionCell_.get()),
           info != nullptr ? info->icon : 0);
  if (professionName_) professionName_->setCaption(info != nullptr ? info->name : "");
  if (level_)
    level_->setCaptionF("%d", zephrin::Profession::exp2Level(work_.profession, record->exp));
  if (orvix::engine::GUI_progressbar* bar = expBar()) {
    bar->setRange(0, static_cast<int32_t>(record->expLimit), static_cast<int32_t>(record->exp));
    bar->setCaptionF("%d/%d", static_cast<int32_t>(record->exp),
                     static_cast<int32_t>(record->expLimit));
  }
}

void CDlgManufacture::drawRecipes() {
  if (!CDlgBase::isShow()) return;
  // The boxes act as a single choice: just the one whose index equals the filter is checked,
  // whatever a click did to them before.
  for (int32_t i = 0; i < kRarities; ++i)
    if (orvix::engine::GUI_checkbox* box = rarityBox(i)) box->setChecked(i == work_.rarityFilter);
  for (int32_t i = 0; i < kClasses; ++i) {
    if (orvix::engine::GUI_checkbox* box = classBox(i)) {
      box->setEnable(work_.classFilterEnabled);
      box->setChecked(i == work_.classFilter);
    }
  }
  // Refreshes recipeIds under the current filters; the loop below and colourRecipes both read it,
  // so it has to run first.
  work_.calcRecipeList();
  orvix::engine::GUI_listbox* list = recipeList();
  if (list != nullptr) list->clearItems();
  int32_t chosen = -1;
  const std::string format =
      answer(services().text, std::string("%s(%d)"), "MANUFACTURE_RECIPE_LIST");
  for (const uint32_t id : work_.recipeIds) {
    const ManufactureRecipeInfo* recipe = recipeOf(id, work_.profession);
    // The loop stops here and doesn't skip the id. Skipping would shift the later rows against
    // recipeIds, so that a click or a colour would apply to the wrong recipe.
    if (recipe == nullptr) {
      orvix::kernel::LogInfo("[CDlgManufacture::updateRecipe] can not find n_recipe_id = %d. \n",
                             static_cast<int>(id));
      break;
    }
    const int32_t count = work_.makeableCount(*recipe);
    // kNoLimit comes back when the recipe has no usable material row, so there is no count to
    // show. The loop ends here too, which keeps rows and ids aligned.
    if (count == ManufactureWork::kNoLimit) {
      orvix::kernel::LogInfo("[CDlgManufacture::make] ID为%d的配方的配置文件错误",
                             static_cast<int>(recipe->id));
      break;
    }
    std::string row;
    cvdata::FormatChecked(row, kRowBytes - 1, format.c_str(), {recipe->name, count});
    if (list == nullptr) continue;
    // The item count before the row is added is the index that the row will get. If the selected
    // recipe isn't listed, chosen stays -1.
    if (static_cast<int32_t>(id) == work_.selectedRecipeId) chosen = list->getItemCount();
    list->addItem(row.c_str());
  }
  if (list != nullptr) list->setSelect(chosen, false);
  colourRecipes();
}

void CDlgManufacture::colourRecipes() {
  orvix::engine::GUI_listbox* list = recipeList();
  const zephrin::ProfessionRecord* record = professionRecord(work_.profession);
  if (list == nullptr || record == nullptr) return;
  // Rows are matched to ids by position. The size check covers a list with more rows than ids, and
  // a failed lookup ends the colouring with the remaining rows as they are.
  for (int32_t row = 0; row < list->getItemCount(); ++row) {
    if (row >= static_cast<int32_t>(work_.recipeIds.size())) return;
    const ManufactureRecipeInfo* recipe = recipeOf(work_.recipeIds[row], work_.profession);
    if (recipe == nullptr) return;
    const uint32_t c = answer(services().recipeColour, 0u, record->exp, recipe->exp);
    // The colour is packed as four bytes, and the top byte is passed last. For example, 0xFF102030
    // gives 16, 32, 48 and 255.
    list->setItemColor(row, static_cast<int32_t>(c >> 16 & 0xFF),
                       static_cast<int32_t>(c >> 8 & 0xFF), static_cast<int32_t>(c & 0xFF),
                       static_cast<int32_t>(c >> 24 & 0xFF));
  }
}

void CDlgManufacture::drawMaterials() {
  if (!CDlgBase::isShow()) return;
  drawRecipes();
  // Emptying comes before the test for a recipe, so dropping the choice also clears the old
  // materials and product.
  emptyCells();
  const ManufactureRecipeInfo* recipe = work_.recipe;
  if (recipe == nullptr) return;
  cvdata::ItemDBClient& items = cvdata::ItemDBClient::instance();
  for (int32_t i = 0; i < kMaterials; ++i) {
    if (recipe->materials[i] == 0 || recipe->materialCounts[i] == 0) continue;
    const zephrin::ItemInfoClient* type = showItem(materialCell(i), recipe->materials[i]);
    // Shows the held amount against the need of a single make: 3 held with 5 needed reads "3/5",
    // whatever count is in the field.
    const int32_t have = answer(services().itemCount, 0, recipe->materials[i]);
    writeLog(materialName(i), type != nullptr ? items.createItemName(type) : "",
             std::to_string(have) + "/" + std::to_string(recipe->materialCounts[i]));
  }
  bool found = false;
  // updateMaxCount may reset or lower the count text, so it runs inside withCountField to make the
  // field show the result. It returns false when the recipe has no usable material row, and the
  // product then stays empty.
  withCountField([&] { found = work_.updateMaxCount(); });
  if (!found) return;
  const zephrin::ItemInfoClient* product =
      showItem(productCell(), ManufactureWork::displayedProduct(*recipe));
  writeLog(productName(), product != nullptr ? items.createItemName(product) : "", "");
  // Holding too few materials doesn't matter here; that is checked when a make is started.
  if (make_) make_->setEnable(true);
  if (makeAll_) makeAll_->setEnable(true);
}

}  // namespace client::dialogs
