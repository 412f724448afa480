#pragma once
// The client's item table: the description of every item id from
// "item.bin" (or "item.xml" when there is no binary form), the gem keys of
// function 63, the item sets of "ItemSet.xml", the titles of "title.xml"
// and the item-info colours of "itemInfoColor.xml". One object, made on
// first use, behind zephrin::IItemDB; main thread only. Records are never
// removed, so the pointers handed out stay valid for the run.
#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>

#include "client/data/data_files.h"
#include "client/data/recipe.h"
#include "zephrin/game_records.h"
#include "zephrin/item.h"
#include "zephrin/item_info.h"

namespace zephrin {
struct Item;
}
namespace luabind::adl {
class object;
}
namespace orvix::engine {
struct SuPrompt;
}

namespace cvdata {

struct ItemSetClient : zephrin::ItemSet {
  std::string name;
  uint32_t items[5] = {};
  std::string embedEffects[5];
};

// Where tooltip lines go (the toolkit's prompt): a printf-style format and
// the text it is given for "%s", in the prompt's current colour, which
// SetColor sets (0xRRGGBBAA; kPromptDefaultColour is the prompt's own).
class IPromptLines {
 public:
  virtual void AddLine(const char* format, const char* text) = 0;
  virtual void SetColor(uint32_t rgba) = 0;
  // The toolkit's prompt behind these lines, which the scripts may fill
  // themselves; null when there is none.
  virtual orvix::engine::SuPrompt* toolkitPrompt() { return nullptr; }

 protected:
  ~IPromptLines() = default;
};

inline constexpr uint32_t kPromptDefaultColour = 0xFFFFFFFF;

// An entry of the consignment-sale list: the item and its sale price.
struct SaleItemEntry {
  zephrin::Item item;
  uint32_t price = 0;
};

// Another character's worn items (the info card), by item id; 0 is none.
struct WornItems {
  uint32_t ids[14] = {};
};

class ItemDBClient : public zephrin::IItemDB {
 public:
  static constexpr uint32_t kDefaultColour = 0xC0C0C0FF;
  static constexpr uint16_t kGemFunction = 63;
  static constexpr uint32_t kEquipmentBits = 0x20000FFF;

  static ItemDBClient& instance();

  ItemDBClient();

  // Never null: the default record for an id the table lacks.
  const zephrin::ItemInfoClient* getItemInfo(uint32_t id) override;
  const zephrin::ItemInfoClient* getItemInfoByKey(uint32_t key) override;
  const ItemSetClient* getItemSet(uint16_t id) override;
  const zephrin::TitleInfoClient* getTitleInfo(uint32_t id) override;
  uint32_t getItemInfoColor(uint32_t id);

  // Recipes by (id, profession type) or by key; null when missing.
  const ManufactureRecipeInfo* getManufactureRecipe(uint16_t id, uint16_t professionType);
  const ManufactureRecipeInfo* getManufactureRecipeByKey(uint32_t key);
  // Whether the player may learn the recipe (hints through the string
  // table when showHints).
  bool isCanRecipeLearn(uint16_t id, uint16_t professionType, bool showHints, bool checkLearnt);
  bool loadManufactureRecipeBin();
  bool loadManufactureRecipe();

  bool loadItemInfoBin();
  bool loadItemInfo();
  bool loadItemSet();
  bool loadTitleInfo();
  bool loadItemInfoColor();

  // The display name: the stored name, for equipment through the scripts'
  // "ItemManager" (final name and rarity name).
  const char* createItemName(const zephrin::ItemInfoClient* info);

  // The common body of an item's tooltip: icon, name, binding, type,
  // functions, quality, holes, count or endurance, conditions, script
  // texts, set, description, stored place and cooldown. False, keeping the
  // lines added until then, for a record of id 0 (nothing added), without
  // the scripts' "Func.doExe", or for an unknown item set. worn null means
  // the local player's equipment; rarity -1 asks the scripts.
  bool createItemPromptBase(const zephrin::ItemInfoClient* record, IPromptLines* prompt,
                            const zephrin::Item* instance, const WornItems* worn, uint16_t count,
                            int32_t rarity);
  // Set for each function line of the last body (in line order) that
  // comes from attribute kind 5 or 7.
  const uint8_t* functionLineFlags() const { return functionLineFlags_; }
  int32_t pendingProduct() const { return pendingProduct_; }

  // The tooltip of an instance: the body, the personal part and, when
  // stallPrice is not 0, the stall price lines. False, adding nothing, for
  // an empty instance.
  bool createItemPrompt(const zephrin::Item* instance, IPromptLines* prompt, uint32_t stallPrice,
                        const WornItems* worn, uint32_t count);
  // What belongs to the instance: signature, identification, the product
  // of a recipe named last, level and score, sell price, time limit and
  // luck. count 0 takes the instance's own count.
  void createItemPromptPersonal(const zephrin::Item* instance,
                                const zephrin::ItemInfoClient* record, IPromptLines* prompt,
                                uint16_t count);
  // The tooltip of an item type offered for sale to a shop.
  void createReciptPrompt(const zephrin::ItemInfoClient* record, IPromptLines* prompt,
                          int32_t rarity);
  // The tooltip of a consignment-sale entry with its price, coloured by
  // whether the local player can pay it.
  void createSaleItemPrompt(const SaleItemEntry* entry, IPromptLines* prompt);
  // The tooltip of an item type, followed by the tooltip of the product a
  // recipe item names; false for a record of id 0.
  bool createItemPromptWithProduct(const zephrin::ItemInfoClient* record, IPromptLines* prompt);
  // The purchase tooltip: with the time limit line (seconds; below 0 in
  // online time) and the empty line before the price lines the caller adds.
  bool createBuyItemPrompt(const zephrin::ItemInfoClient* record, IPromptLines* prompt,
                           int32_t ignored, int32_t timeLimit, int32_t priceLines);
  bool createCommonItemPrompt(uint32_t id, IPromptLines* prompt);
  // The material and product lines of a recipe; the product becomes the
  // pending product, which the next product or personal tooltip shows.
  void addRecipeText(int32_t professionType, uint16_t recipeId, IPromptLines* prompt,
                     bool colourBySkill, bool keepColour, bool withProduct);
  // A title's name, function texts, conditions and remaining time; false
  // for an unknown title.
  bool createTitlePrompt(uint32_t titleId, IPromptLines* prompt);
  // Fills a script table with a title's "property", conditions 1 and 2 and
  // "info"; nothing for a value that is not a table or an unknown title.
  void luaGetTitleInfo(const luabind::adl::object& table, uint32_t titleId);

  // The text line of a condition of use (empty for kinds without one).
  // With markUnmet, a condition the local player does not meet is framed
  // as prefix + text + suffix.
  void getConditionString(std::string& out, uint8_t kind, uint32_t value, bool markUnmet,
                          const char* suffix, const char* prefix);

  const std::unordered_map<uint32_t, zephrin::ItemInfoClient>& items() const { return items_; }
  const std::map<uint32_t, uint32_t>& gemKeys() const { return gemKeys_; }
  const std::map<uint32_t, uint32_t>& colours() const { return colours_; }
  const std::unordered_map<uint16_t, ItemSetClient>& itemSets() const { return itemSets_; }
  const std::map<uint8_t, zephrin::TitleInfoClient>& titles() const { return titles_; }
  const std::map<uint32_t, ManufactureRecipeInfo>& recipes() const { return recipes_; }

 private:
  void loadItemsWhenEmpty();
  void store(const zephrin::ItemInfoClient& info);

  std::unordered_map<uint16_t, ItemSetClient> itemSets_;
  std::map<uint32_t, ManufactureRecipeInfo> recipes_;
  std::unordered_map<uint32_t, zephrin::ItemInfoClient> items_;
  zephrin::ItemInfoClient default_;
  std::map<uint32_t, uint32_t> gemKeys_;
  std::map<uint32_t, uint32_t> colours_;
  // The same colours for the keys the tooltips ask for (below 32), by key.
  static constexpr uint32_t kDirectColours = 32;
  std::array<uint32_t, kDirectColours> directColours_ = filledColours();
  static constexpr std::array<uint32_t, kDirectColours> filledColours() {
    std::array<uint32_t, kDirectColours> colours{};
    colours.fill(kDefaultColour);
    return colours;
  }
  int32_t pendingProduct_ = -1;
  uint8_t functionLineFlags_[8] = {};
  std::map<uint8_t, zephrin::TitleInfoClient> titles_;
  bool titlesLoaded_ = false;

  std::string nameBuffer_;
  FileFailureLog binLog_;
  FileFailureLog xmlLog_;
  FileFailureLog setLog_;
  FileFailureLog titleLog_;
  FileFailureLog colourLog_;
  FileFailureLog recipeBinLog_;
  FileFailureLog recipeXmlLog_;
};

// What one instance fetches when sold to an NPC: the record's price, for
// equipment through the scripts' sell formula; an answer that is not
// finite keeps the price, others are held to 0..INT32_MAX.
int32_t getItemSellValue(const zephrin::Item* instance, const zephrin::ItemInfoClient* record);

// One "item" element of item.xml: the 154-byte fields (functions in order
// up to the first absent one) and the texts; a record cleared beforehand.
void ReadItemElement(const TiXmlElement& element, zephrin::ItemInfoClient& info);

// Adds the texts two to a line ("first second"), a last odd one alone,
// removing them from the list as they are used.
void addPromptLinesInPairs(std::list<std::string>& texts, IPromptLines& prompt);

// out = prefix, then first format with first * 100 / 255 (in 64 bits) when
// first is not 0, then second format with second when it is not 0; each
// chunk in 256 bytes through the checked formatter.
void formatRatioText(std::string& out, const char* prefix, const char* firstFormat, uint32_t first,
                     const char* secondFormat, int32_t second);

}  // namespace cvdata
