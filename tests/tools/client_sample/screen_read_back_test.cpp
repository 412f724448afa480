// The main screen's files of the sample set read back through the
// client's own readers: the action bars' icon sheet and the loading
// picture through the image codec (the drawn pixels, the icons' colours
// at their middles, the picture's sky, lake and hills), the skill and item
// tables in both their forms through their tables (the two forms agree,
// and the icons they name the icon table finds on the sheet in their own
// colours), the worn hat's look in both forms of the item table, and the
// loading picture's style, whose rect is the whole picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/data/data_files.h"
#include "client/data/icon_res.h"
#include "client/data/item_db.h"
#include "client/dialogs/character/skill_tables.h"
#include "inventory_items.h"
#include "mounted_config.h"
#include "orvix/basic/base_image.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/file_system.h"
#include "orvix/kernel/vfs/rwops.h"
#include "orvix/kernel/vfs/vfs.h"
#include "sample_bar_tables.h"
#include "sample_craft_icons.h"
#include "sample_emote_icons.h"
#include "sample_screen.h"
#include "sample_skill_book.h"
#include "sample_skill_icons.h"
#include "sample_tree.h"
#include "shop_goods.h"

namespace orvix::sample {
namespace {

constexpr const char* kIconSheet = "/data/skin/image/icon/bar_icons.png";

// A decoded picture of the set, RGBA rows top to bottom.
struct Picture {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;
  Rgba at(uint32_t x, uint32_t y) const {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
  }
};

bool sameColour(Rgba a, Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

class ClientSampleScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree_.ok()) << tree_.error();
    q5Kernel_GetKernelServer()->Initialize();
    orvix::basic::RegisterImageClasses();
  }

  Picture decode(const std::string& name) {
    Picture picture;
    std::string bytes = tree_.served(name);
    orvix::basic::BaseImage image;
    orvix::kernel::IRWopsMem source(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(image.Init(&source, orvix::basic::IMAGE_PNG)) << name;
    picture.width = static_cast<uint32_t>(image.getWidth());
    picture.height = static_cast<uint32_t>(image.getHeight());
    if (image.getData() != nullptr)
      picture.pixels.assign(image.getData(), image.getData() + image.getDataSize());
    return picture;
  }

  // The screen's manifest's line of the maker's file.
  ManifestEntry madeBy(const std::string& maker) {
    std::vector<ManifestEntry> entries;
    std::string error;
    EXPECT_TRUE(ParseSampleManifest(
        test::ReadWhole(std::string(ORVIX_CLIENT_SAMPLE_TEMPLATES) + "/manifest-screen.txt"),
        entries, error))
        << error;
    for (const ManifestEntry& entry : entries)
      if (entry.kind == MakeKind::Made && entry.source == maker) return entry;
    ADD_FAILURE() << "no file of the maker " << maker;
    return {};
  }

  test::SampleTree tree_;
};

TEST_F(ClientSampleScreen, TheIconSheetDecodesToItsDrawingWithEachIconInItsColour) {
  const ManifestEntry entry = madeBy("icons");
  ASSERT_EQ(entry.arguments.size(), 1u);
  ASSERT_EQ("/" + entry.name, kIconSheet);
  const uint32_t cell = static_cast<uint32_t>(std::stoul(entry.arguments[0]));
  const Picture sheet = decode(kIconSheet);
  Canvas drawn(0, 0);
  ASSERT_TRUE(DrawIconSheet(cell, drawn));
  ASSERT_EQ(sheet.width, drawn.width());
  ASSERT_EQ(sheet.height, drawn.height());
  EXPECT_EQ(sheet.width, cell * kIconSheetColumns);
  EXPECT_TRUE(sheet.pixels == drawn.pixels());
  std::set<uint32_t> colours;
  for (uint32_t index = 0; index < kIconCount; ++index) {
    SCOPED_TRACE(index);
    const uint32_t left = index % kIconSheetColumns * cell, top = index / kIconSheetColumns * cell;
    // The shape covers the middle, in its own colour; the frame and the
    // back stand round it.
    for (uint32_t dy = cell / 2 - 1; dy <= cell / 2; ++dy)
      for (uint32_t dx = cell / 2 - 1; dx <= cell / 2; ++dx)
        EXPECT_TRUE(sameColour(sheet.at(left + dx, top + dy), IconColour(index)));
    EXPECT_TRUE(sameColour(sheet.at(left, top + cell / 2), kIconFrame));
    EXPECT_TRUE(sameColour(sheet.at(left + 1, top + 1), kIconBack));
    const Rgba c = IconColour(index);
    colours.insert(static_cast<uint32_t>(c.r) << 16 | c.g << 8 | c.b);
  }
  EXPECT_EQ(colours.size(), kIconCount) << "every icon has a colour of its own";
  EXPECT_FALSE(DrawIconSheet(7, drawn));
  EXPECT_FALSE(DrawIconSheet(65, drawn));
}

TEST_F(ClientSampleScreen, TheLoadingPictureDecodesToItsValley) {
  const ManifestEntry entry = madeBy("landscape");
  ASSERT_EQ(entry.arguments.size(), 2u);
  const Picture picture = decode("/" + entry.name);
  Canvas drawn(0, 0);
  ASSERT_TRUE(DrawLoadingPicture(static_cast<uint32_t>(std::stoul(entry.arguments[0])),
                                 static_cast<uint32_t>(std::stoul(entry.arguments[1])), drawn));
  ASSERT_EQ(picture.width, 512u);
  ASSERT_EQ(picture.height, 384u);
  ASSERT_EQ(drawn.width(), picture.width);
  EXPECT_TRUE(picture.pixels == drawn.pixels());
  const uint32_t w = picture.width, h = picture.height;
  // The lake holds the middle, a band round it of one colour.
  for (uint32_t y = h / 2 - 20; y <= h / 2 + 20; y += 10)
    for (uint32_t x = w / 2 - 60; x <= w / 2 + 60; x += 20)
      EXPECT_TRUE(sameColour(picture.at(x, y), kLoadingLake)) << x << "," << y;
  // The sky is blue at the top and lighter towards the mountains; the
  // near hills are green; the picture has many colours, not a fill.
  const Rgba top = picture.at(w / 2, 4), low = picture.at(w / 4, h / 5);
  EXPECT_GT(top.b, top.r + 60);
  EXPECT_GT(low.r + low.g + low.b, top.r + top.g + top.b);
  for (const uint32_t x : {w / 10, w * 9 / 10}) {
    const Rgba hill = picture.at(x, h * 85 / 100);
    EXPECT_GT(hill.g, hill.r + 20) << x;
    EXPECT_GT(hill.g, hill.b + 20) << x;
  }
  std::set<uint32_t> colours;
  for (uint32_t i = 0; i + 3 < picture.pixels.size(); i += 4)
    colours.insert(static_cast<uint32_t>(picture.pixels[i]) << 16 | picture.pixels[i + 1] << 8 |
                   picture.pixels[i + 2]);
  EXPECT_GE(colours.size(), 100u);
  EXPECT_FALSE(DrawLoadingPicture(63, 384, drawn));
  EXPECT_FALSE(DrawLoadingPicture(512, 513, drawn));
}

// The generated configuration folder mounted where the tables look.
class ClientSampleScreenTables : public ClientSampleScreen {
 protected:
  void SetUp() override {
    ClientSampleScreen::SetUp();
    config_.emplace(test::ConfigFolder(tree_));
    ASSERT_TRUE(config_->mounted());
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    cvdata::CIconRes::instance().Unload();
  }
  void TearDown() override {
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    cvdata::CIconRes::instance().Unload();
    config_.reset();
  }

  // The colour at the middle of the icon's rect on the sheet; the icon
  // must lie on the sheet.
  uint32_t iconColour(int32_t icon, const Picture& sheet) {
    const cvdata::IconEntry& entry = cvdata::CIconRes::instance().GetIcon(icon);
    EXPECT_EQ(entry.file, kIconSheet) << icon;
    EXPECT_GT(entry.width, 0) << icon;
    EXPECT_LE(static_cast<uint32_t>(entry.left + entry.width), sheet.width) << icon;
    EXPECT_LE(static_cast<uint32_t>(entry.top + entry.height), sheet.height) << icon;
    if (entry.file != kIconSheet || entry.left < 0 || entry.top < 0 ||
        static_cast<uint32_t>(entry.left + entry.width) > sheet.width ||
        static_cast<uint32_t>(entry.top + entry.height) > sheet.height)
      return 0;
    const Rgba c = sheet.at(static_cast<uint32_t>(entry.left + entry.width / 2),
                            static_cast<uint32_t>(entry.top + entry.height / 2));
    return static_cast<uint32_t>(c.r) << 16 | c.g << 8 | c.b;
  }

  std::optional<orvix::test::DataConfigMount> config_;
};

// The skills and items of the tables (read from their binary forms, as
// the client reads them) are the generator's, and each shows an icon of
// the sheet in a colour no other has.
TEST_F(ClientSampleScreenTables, TheSkillsAndItemsNameIconsOfTheSheetInColoursOfTheirOwn) {
  const Picture sheet = decode(kIconSheet);
  std::set<uint32_t> colours;
  client::dialogs::SkillTables skills;
  for (const SampleSkill& sample : SampleSkills()) {
    const client::dialogs::SkillInfoClient* skill = skills.skill(sample.id, 1);
    ASSERT_FALSE(skills.isDefault(skill)) << sample.id;
    EXPECT_STREQ(skill->name, sample.name);
    EXPECT_EQ(+skill->_wProperty & 1, 0) << "not passive: " << sample.id;
    EXPECT_EQ(skill->_cNeedSituation, 3) << "usable anywhere: " << sample.id;
    EXPECT_EQ(skill->_nIcon, sample.icon);
    EXPECT_EQ(skill->_sDesc, sample.desc);
    colours.insert(iconColour(skill->_nIcon, sheet));
  }
  EXPECT_EQ(skills.skills().size(), SampleSkills().size() + SampleBookSkills().size());
  cvdata::ItemDBClient& items = cvdata::ItemDBClient::instance();
  for (const SampleItem& sample : SampleItems()) {
    const zephrin::ItemInfoClient* item = items.getItemInfo(sample.id);
    ASSERT_EQ(item->nID, sample.id);
    EXPECT_EQ(item->sName, sample.name);
    EXPECT_EQ(item->wIcon, sample.icon);
    EXPECT_EQ(item->nType & 0x20000FFFu, 0u) << "not equipment: " << sample.id;
    colours.insert(iconColour(item->wIcon, sheet));
  }
  // The stand-in's inventory items, each of the kind the stand-in gives.
  for (const SampleItem& sample : SampleInventoryItems()) {
    const zephrin::ItemInfoClient* item = items.getItemInfo(sample.id);
    ASSERT_EQ(item->nID, sample.id);
    EXPECT_EQ(item->sName, sample.name);
    EXPECT_EQ(item->nType, sample.type) << sample.id;
    EXPECT_EQ(item->wCountOrEndureMax, sample.stack) << sample.id;
    colours.insert(iconColour(item->wIcon, sheet));
  }
  // The bank's fish and the basket that keeps them: a stack and a
  // container whose first functions match, the basket's second its room.
  for (const SampleItem& sample : SampleStorageItems()) {
    const zephrin::ItemInfoClient* item = items.getItemInfo(sample.id);
    ASSERT_EQ(item->nID, sample.id);
    EXPECT_EQ(item->sName, sample.name);
    EXPECT_EQ(item->nType, sample.type) << sample.id;
    EXPECT_EQ(item->wCountOrEndureMax, sample.stack) << sample.id;
    EXPECT_EQ(item->functionId[0], orvix::testpeer::kBasketFunction) << sample.id;
    colours.insert(iconColour(item->wIcon, sheet));
  }
  EXPECT_EQ(items.getItemInfo(orvix::testpeer::kBasketType.id)->functionId[1],
            orvix::testpeer::kBasketRoom);
  EXPECT_EQ(items.getItemInfo(orvix::testpeer::kFishType.id)->wCountOrEndureMax, 99);
  colours.erase(0);
  EXPECT_EQ(colours.size(), kIconCount);
  for (uint32_t index = 0; index < kIconCount; ++index) {
    const Rgba c = IconColour(index);
    EXPECT_EQ(colours.count(static_cast<uint32_t>(c.r) << 16 | c.g << 8 | c.b), 1u) << index;
  }
}

// The items the stand-in's shop sells and buys carry the shop's price, the
// price the shop pays for one and the tradeable flag; the others none.
TEST_F(ClientSampleScreenTables, TheShopsItemsCarryTheirPricesAndTheTradeableFlag) {
  cvdata::ItemDBClient& items = cvdata::ItemDBClient::instance();
  for (const orvix::testpeer::ShopPrice& price : orvix::testpeer::kShopPrices) {
    SCOPED_TRACE(price.itemId);
    const zephrin::ItemInfoClient* item = items.getItemInfo(price.itemId);
    ASSERT_EQ(item->nID, price.itemId);
    EXPECT_EQ(item->price, price.price);
    EXPECT_EQ(item->priceSoldToNpc, price.soldToShop);
    EXPECT_EQ(item->flags, orvix::testpeer::kTradeableFlag);
  }
  for (const SampleItem& sample : SampleWornItems()) {
    const zephrin::ItemInfoClient* item = items.getItemInfo(sample.id);
    EXPECT_EQ(item->priceSoldToNpc, 0u) << sample.id;
    EXPECT_EQ(item->flags, 0u) << sample.id;
  }
  for (const orvix::testpeer::ShopEntry& entry : orvix::testpeer::kShopGoods)
    EXPECT_NE(orvix::testpeer::ShopPriceOf(entry.itemId), nullptr) << entry.itemId;
}

// The skill book's skills: four at three levels each, skill 3 passive,
// skill 2 learnt from level 10, each with its icon, name and description.
TEST_F(ClientSampleScreenTables, TheSkillBooksSkillsHoldTheirLevelsAndRequirements) {
  client::dialogs::SkillTables skills;
  for (uint16_t id = 1; id <= kBookSkills; ++id) {
    for (uint8_t level = 1; level <= kBookSkillLevels; ++level) {
      SCOPED_TRACE(std::to_string(id) + " at level " + std::to_string(level));
      const client::dialogs::SkillInfoClient* skill = skills.skill(id, level);
      ASSERT_FALSE(skills.isDefault(skill));
      EXPECT_EQ(skill->_nIcon, kBookSkillFirstIcon + id - 1);
      EXPECT_NE(skill->name[0], '\0');
      EXPECT_FALSE(skill->_sDesc.empty());
      EXPECT_EQ(+skill->_wProperty & 1, id == 3 ? 1 : 0);
      EXPECT_EQ(skill->learnLimitKind(0), id == 2 ? 1 : 0);
      EXPECT_EQ(skill->learnLimitParameter(0), id == 2 ? 10u : 0u);
    }
    EXPECT_TRUE(skills.isDefault(skills.skill(id, static_cast<uint8_t>(kBookSkillLevels + 1))));
  }
}

// Each table's XML form reads to the same records as its binary form.
TEST_F(ClientSampleScreenTables, TheXmlAndBinaryFormsOfTheTablesAgree) {
  client::dialogs::SkillTables fromBin, fromXml;
  ASSERT_TRUE(fromBin.loadSkillFromBin("/data/config/skillbase.bin"));
  ASSERT_TRUE(fromXml.loadSkillFromXml("/data/config/skillbase.xml"));
  ASSERT_EQ(fromBin.skills().size(), SampleSkills().size() + SampleBookSkills().size());
  ASSERT_EQ(fromXml.skills().size(), fromBin.skills().size());
  for (const auto& [key, record] : fromBin.skills()) {
    SCOPED_TRACE(key);
    ASSERT_EQ(fromXml.skills().count(key), 1u);
    const client::dialogs::SkillInfoClient& other = fromXml.skills().at(key);
    EXPECT_EQ(
        std::memcmp(static_cast<const zephrin::SkillInfo*>(&record),
                    static_cast<const zephrin::SkillInfo*>(&other), sizeof(zephrin::SkillInfo)),
        0);
    EXPECT_EQ(record._nIcon, other._nIcon);
    EXPECT_EQ(record._sDesc, other._sDesc);
  }
  cvdata::ItemDBClient binItems, xmlItems;
  ASSERT_TRUE(binItems.loadItemInfoBin());
  ASSERT_TRUE(xmlItems.loadItemInfo());
  for (const SampleItem& sample : SampleItems()) {
    SCOPED_TRACE(sample.id);
    const zephrin::ItemInfoClient* a = binItems.getItemInfo(sample.id);
    const zephrin::ItemInfoClient* b = xmlItems.getItemInfo(sample.id);
    EXPECT_EQ(a->nID, sample.id);
    EXPECT_EQ(b->nID, sample.id);
    EXPECT_EQ(a->nType, b->nType);
    EXPECT_EQ(a->_cLvl, b->_cLvl);
    EXPECT_EQ(a->wCountOrEndureMax, b->wCountOrEndureMax);
    EXPECT_EQ(a->sName, b->sName);
    EXPECT_EQ(a->sDesc, b->sDesc);
    EXPECT_EQ(a->wIcon, b->wIcon);
  }
}

// The stand-in's worn items in both forms of the item table: the stall
// keeper's hat is a helm (a kind that shows on the figure) with the look
// that the sample's figure shows as a cap.
TEST_F(ClientSampleScreenTables, TheWornHatIsAHelmWithItsLookInBothForms) {
  cvdata::ItemDBClient binItems, xmlItems;
  ASSERT_TRUE(binItems.loadItemInfoBin());
  ASSERT_TRUE(xmlItems.loadItemInfo());
  ASSERT_EQ(SampleWornItems().size(), 1u);
  const SampleItem& hat = SampleWornItems()[0];
  EXPECT_EQ(hat.id, orvix::testpeer::kHatType.id);
  for (cvdata::ItemDBClient* items : {&binItems, &xmlItems}) {
    const zephrin::ItemInfoClient* item = items->getItemInfo(hat.id);
    ASSERT_EQ(item->nID, hat.id);
    EXPECT_EQ(item->sName, hat.name);
    EXPECT_EQ(item->nType, orvix::testpeer::kHatType.typeWord);
    EXPECT_NE(item->nType & cvdata::ItemDBClient::kEquipmentBits, 0u) << "equipment";
    EXPECT_EQ(item->wShow, orvix::testpeer::kHatLook);
    EXPECT_EQ(item->wCountOrEndureMax, orvix::testpeer::kHatType.maximum);
  }
  // No other item shows a look.
  for (const SampleItem& item : SampleItems()) EXPECT_EQ(xmlItems.getItemInfo(item.id)->wShow, 0);
}

// The stand-in's loudspeaker in both forms of the item table: its first
// function is the one whose use opens the loudspeaker dialog, and no other
// item of the stand-in's has a function.
TEST_F(ClientSampleScreenTables, TheLoudspeakerHasItsFunctionInBothForms) {
  cvdata::ItemDBClient binItems, xmlItems;
  ASSERT_TRUE(binItems.loadItemInfoBin());
  ASSERT_TRUE(xmlItems.loadItemInfo());
  for (cvdata::ItemDBClient* items : {&binItems, &xmlItems})
    for (const SampleItem& sample : SampleInventoryItems()) {
      SCOPED_TRACE(sample.id);
      const zephrin::ItemInfoClient* item = items->getItemInfo(sample.id);
      ASSERT_EQ(item->nID, sample.id);
      const bool bugle = sample.id == orvix::testpeer::kBugleType.id;
      EXPECT_EQ(item->functionId[0], bugle ? orvix::testpeer::kBugleFunction : 0);
      EXPECT_EQ(item->functionId[1], 0);
    }
}

// The maps' loading style shows the whole picture.
TEST_F(ClientSampleScreenTables, TheLoadingStyleShowsTheWholePicture) {
  engine::GUIStyleMgr& styles = engine::GUIStyleMgr::instance();
  ASSERT_TRUE(styles.loadGUIStyleText(test::ReadWhole(tree_.data() / "data/config/guistyle.xml")));
  const engine::GUIStyle& loading = styles.findStyle("window", "loading0");
  ASSERT_EQ(loading.name, "loading0");
  EXPECT_EQ(loading.imageFile, "/data/skin/image/loading/loading0.png");
  const Picture picture = decode(loading.imageFile);
  EXPECT_EQ(loading.parts[0][0], 0);
  EXPECT_EQ(loading.parts[0][1], 0);
  EXPECT_EQ(static_cast<uint32_t>(loading.parts[0][2]), picture.width);
  EXPECT_EQ(static_cast<uint32_t>(loading.parts[0][3]), picture.height);
}

// The skill book's icon sheet is its drawing, each icon in a colour of its
// own at its middle, and the icon table's 3001-3004 name its four icons.
TEST_F(ClientSampleScreenTables, TheSkillIconsAreTheirSheetsFourIconsInTheIconTable) {
  constexpr const char* kSkillSheet = "/data/skin/image/icon/skill_icons.png";
  const ManifestEntry entry = madeBy("skillicons");
  ASSERT_EQ(entry.arguments.size(), 1u);
  ASSERT_EQ("/" + entry.name, kSkillSheet);
  const uint32_t cell = static_cast<uint32_t>(std::stoul(entry.arguments[0]));
  const Picture sheet = decode(kSkillSheet);
  Canvas drawn(0, 0);
  ASSERT_TRUE(DrawSkillIconSheet(cell, drawn));
  ASSERT_EQ(sheet.width, cell * kSkillIconCount);
  ASSERT_EQ(sheet.height, cell);
  EXPECT_TRUE(sheet.pixels == drawn.pixels());
  std::set<uint32_t> colours;
  for (uint32_t index = 0; index < kSkillIconCount; ++index) {
    SCOPED_TRACE(index);
    const uint32_t left = index * cell;
    for (uint32_t dy = cell / 2 - 1; dy <= cell / 2; ++dy)
      for (uint32_t dx = cell / 2 - 1; dx <= cell / 2; ++dx)
        EXPECT_TRUE(sameColour(sheet.at(left + dx, dy), SkillIconColour(index)));
    EXPECT_TRUE(sameColour(sheet.at(left, cell / 2), kIconFrame));
    EXPECT_TRUE(sameColour(sheet.at(left + 1, 1), kIconBack));
    const Rgba c = SkillIconColour(index);
    colours.insert(static_cast<uint32_t>(c.r) << 16 | c.g << 8 | c.b);
    const cvdata::IconEntry& icon =
        cvdata::CIconRes::instance().GetIcon(kFirstSkillIconId + static_cast<int32_t>(index));
    EXPECT_EQ(icon.file, kSkillSheet);
    EXPECT_EQ(icon.left, static_cast<int32_t>(left));
    EXPECT_EQ(icon.top, 0);
    EXPECT_EQ(icon.width, static_cast<int32_t>(cell));
    EXPECT_EQ(icon.height, static_cast<int32_t>(cell));
  }
  EXPECT_EQ(colours.size(), kSkillIconCount);
  EXPECT_FALSE(DrawSkillIconSheet(7, drawn));
  EXPECT_FALSE(DrawSkillIconSheet(65, drawn));
}

// The crafting icon sheet is its drawing, each icon in a colour of its own
// at its middle, and the icon table's 6001-6004 and 6101-6106 name its
// ten icons in their order.
TEST_F(ClientSampleScreenTables, TheCraftIconsAreTheirSheetsTenIconsInTheIconTable) {
  constexpr const char* kCraftSheet = "/data/skin/image/icon/craft_icons.png";
  ManifestEntry entry;
  for (const ManifestEntry& shipped : test::ShippedManifest())
    if (shipped.kind == MakeKind::Made && shipped.source == "crafticons") entry = shipped;
  ASSERT_EQ(entry.arguments.size(), 1u);
  ASSERT_EQ("/" + entry.name, kCraftSheet);
  const uint32_t cell = static_cast<uint32_t>(std::stoul(entry.arguments[0]));
  const Picture sheet = decode(kCraftSheet);
  Canvas drawn(0, 0);
  ASSERT_TRUE(DrawCraftIconSheet(cell, drawn));
  ASSERT_EQ(sheet.width, cell * kCraftIconCount);
  ASSERT_EQ(sheet.height, cell);
  EXPECT_TRUE(sheet.pixels == drawn.pixels());
  std::set<uint32_t> colours;
  for (uint32_t index = 0; index < kCraftIconCount; ++index) {
    SCOPED_TRACE(index);
    const uint32_t left = index * cell;
    for (uint32_t dy = cell / 2 - 1; dy <= cell / 2; ++dy)
      for (uint32_t dx = cell / 2 - 1; dx <= cell / 2; ++dx)
        EXPECT_TRUE(sameColour(sheet.at(left + dx, dy), CraftIconColour(index)));
    EXPECT_TRUE(sameColour(sheet.at(left, cell / 2), kIconFrame));
    EXPECT_TRUE(sameColour(sheet.at(left + 1, 1), kIconBack));
    const Rgba c = CraftIconColour(index);
    colours.insert(static_cast<uint32_t>(c.r) << 16 | c.g << 8 | c.b);
    const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(CraftIconId(index));
    EXPECT_EQ(icon.file, kCraftSheet);
    EXPECT_EQ(icon.left, static_cast<int32_t>(left));
    EXPECT_EQ(icon.top, 0);
    EXPECT_EQ(icon.width, static_cast<int32_t>(cell));
    EXPECT_EQ(icon.height, static_cast<int32_t>(cell));
  }
  EXPECT_EQ(colours.size(), kCraftIconCount);
  EXPECT_EQ(CraftIconId(0), 6001);
  EXPECT_EQ(CraftIconId(kRecipeIconCount), 6101);
  EXPECT_FALSE(DrawCraftIconSheet(7, drawn));
  EXPECT_FALSE(DrawCraftIconSheet(65, drawn));
}

// The emote icon sheet holds seven icons, each in a colour of its own at
// its middle on the framed back, and the icon table's 6201-6204 (the
// action grid's) and 6301-6303 (the emote book's) name them in their order.
TEST_F(ClientSampleScreenTables, TheEmoteIconsAreTheirSheetsSevenIconsInTheIconTable) {
  constexpr const char* kEmoteSheet = "/data/skin/image/icon/emote_icons.png";
  ManifestEntry entry;
  for (const ManifestEntry& shipped : test::ShippedManifest())
    if (shipped.kind == MakeKind::Made && shipped.source == "emoteicons") entry = shipped;
  ASSERT_EQ(entry.arguments.size(), 1u);
  ASSERT_EQ("/" + entry.name, kEmoteSheet);
  const uint32_t cell = static_cast<uint32_t>(std::stoul(entry.arguments[0]));
  const Picture sheet = decode(kEmoteSheet);
  ASSERT_EQ(sheet.width, cell * kEmoteIconCount);
  ASSERT_EQ(sheet.height, cell);
  std::set<uint32_t> colours;
  for (uint32_t index = 0; index < kEmoteIconCount; ++index) {
    SCOPED_TRACE(index);
    const uint32_t left = index * cell;
    for (uint32_t dy = cell / 2 - 1; dy <= cell / 2; ++dy)
      for (uint32_t dx = cell / 2 - 1; dx <= cell / 2; ++dx)
        EXPECT_TRUE(sameColour(sheet.at(left + dx, dy), EmoteIconColour(index)));
    EXPECT_TRUE(sameColour(sheet.at(left, cell / 2), kIconFrame));
    EXPECT_TRUE(sameColour(sheet.at(left + 1, 1), kIconBack));
    const Rgba c = EmoteIconColour(index);
    colours.insert(static_cast<uint32_t>(c.r) << 16 | c.g << 8 | c.b);
    const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(EmoteIconId(index));
    EXPECT_EQ(icon.file, kEmoteSheet);
    EXPECT_EQ(icon.left, static_cast<int32_t>(left));
    EXPECT_EQ(icon.top, 0);
    EXPECT_EQ(icon.width, static_cast<int32_t>(cell));
    EXPECT_EQ(icon.height, static_cast<int32_t>(cell));
  }
  EXPECT_EQ(colours.size(), kEmoteIconCount);
  EXPECT_EQ(EmoteIconId(0), 6201);
  EXPECT_EQ(EmoteIconId(kActionIconCount), 6301);
}
}  // namespace
}  // namespace orvix::sample

// The image libraries' headers define FAR and NEAR, names the files built
// after this one in a batch use.
#undef FAR
#undef NEAR
