// The profession page on a real window under Xvfb, on the sample's own
// layout, profession table and texts, fed the profession list of mining
// (101, 30 of 100, recipe 1) and guns (201, 250 of 1000): each row shows
// its profession's icon, its bar filled over its share with its caption
// in the normal colour, its name and level; an XTest button-down on the guns row draws
// that bar in the selected colour and enables make; forget and the
// question's OK send request 416 for guns. A failed check keeps the drawn
// frame's picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/dialogs/character/profession_db.h"
#include "client/dialogs/character/profession_dialog.h"
#include "client/game/messages/craft_messages.h"
#include "dialog_screen_looks.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_manager.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"

namespace profession_screen {
namespace {

using client::dialogs::CDlgProfession;
using orvix::test::Rgba;

constexpr const char* kFolder = "/professionscreen";
const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kCellGrey{128, 128, 128, 255};
const Rgba kButtonYellow{255, 255, 0, 255};
const Rgba kWhite{255, 255, 255, 255};
// The icons of mining (101) and guns (102) in the sample's table.
const Rgba kMiningRed{255, 0, 0, 255};
const Rgba kGunsGreen{0, 255, 0, 255};
// The sample's bar colours (STRING_PROFESSION_BAR_NORMAL and _SELECTED).
const Rgba kBarNormal{80, 120, 200, 255};
const Rgba kBarSelected{240, 200, 80, 255};

// The sample's rows: a 32-pixel cell at x 12, the name at 52, the bar of
// 220 x 10 at 52 under it, 44 pixels apart from y 32; the window is
// placed at the screen's top left.
constexpr int kCellLeft = 12, kRowTop = 32, kRowPitch = 44, kCell = 32;
constexpr int kBarLeft = 52, kBarBelow = 20, kBarWidth = 220, kBarHeight = 10;
constexpr int kNameLeft = 52, kNameWidth = 140, kNameHeight = 16;
// The buttons stand below the screen's 240 rows: the window goes up by
// this much to reach them.
constexpr int kRaise = 60;
constexpr int kForgetLeft = 208, kButtonTop = 268;

std::string SampleFile(const std::string& name) {
  std::ifstream in(std::string(ORVIX_CLIENT_SAMPLE_TEMPLATES) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int rowY(int row) { return kRowTop + row * kRowPitch; }

class ProfessionOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "profession screen test"; }
  const char* mountFolder() const override { return kFolder; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowNavy, kCellGrey, kButtonYellow, kWhite});
  }
  // The window (closable too), the cells (the "items" style too), yellow
  // buttons and check boxes, and a grey bar with a white fill, which the
  // bar's colour tints.
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    using orvix::test::StylePart;
    std::vector<orvix::test::StyleGroupPlan> groups =
        dialog_screen::WindowCellAndButtonStyles(kFolder);
    const std::string image = std::string(kFolder) + "/blocks.png";
    for (auto& group : groups) {
      if (group.guiname == "window") {
        auto closable = group.styles.front();
        closable.name = "closable";
        group.styles.push_back(closable);
      }
      if (group.guiname == "cell") {
        auto items = group.styles.front();
        items.name = "items";
        group.styles.push_back(items);
      }
    }
    groups.push_back({"progressbar",
                      {{"default",
                        "normal",
                        image,
                        {StylePart("enable", "20,4,4,4"), StylePart("mouseon", "20,4,4,4"),
                         StylePart("mousedown", "20,4,4,4"), StylePart("disable", "20,4,4,4"),
                         StylePart("bar", "52,4,4,4")}}}});
    groups.push_back(
        {"checkbox",
         {{"default",
           "normal",
           image,
           {StylePart("uncheckenable", "36,4,4,4"), StylePart("checkenable", "36,4,4,4"),
            StylePart("uncheckdisable", "36,4,4,4"), StylePart("checkdisable", "36,4,4,4")}}}});
    return groups;
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 10));
    // The GUI folder apart from the data folder: both hold a
    // "profession.xml".
    std::filesystem::create_directories(folder_.path() / "gui");
    folder_.write("gui/profession.xml", SampleFile("gui/profession.xml"));
    folder_.write("profession.xml", SampleFile("config/profession.xml"));
    folder_.write("stringres.xml", SampleFile("config/stringres.xml"));
    folder_.write("mining.png", dialog_screen::SolidIconPng(kMiningRed, 32));
    folder_.write("guns.png", dialog_screen::SolidIconPng(kGunsGreen, 32));
    folder_.write("icon.xml", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<icons>\n") +
                                  "<icon id=\"101\" file=\"" + kFolder +
                                  "/mining.png\" rect=\"0,0,32,32\"/>\n" +
                                  "<icon id=\"102\" file=\"" + kFolder +
                                  "/guns.png\" rect=\"0,0,32,32\"/>\n</icons>\n");
    folders_ =
        std::make_unique<dialog_screen::ClientFolders>(folder_.file("gui"), kFolder, device_.get());
    ASSERT_TRUE(folders_->mounted());
    // The sample's profession table from the data folder.
    ASSERT_EQ(
        std::string(client::dialogs::ProfessionDB::reloadInstance().getProfessionName(201, 0)),
        "Gunsmithing");
    client::dialogs::ProfessionServices services;
    services.send = [this](const uint8_t* bytes, uint32_t length) {
      sent_.emplace_back(bytes, bytes + length);
    };
    services.showHint = [](const char*, const char*, const int32_t*) {};
    services.refreshNpcQuestMarks = [] {};
    services.refreshActionBars = [] {};
    services.postCustomEvent = [](uint32_t, int32_t, int32_t) {};
    services.askForget = [this](const std::string& text, uint16_t type) {
      asked_.push_back(text);
      askedType_ = type;
    };
    client::dialogs::SetProfessionServices(std::move(services));
    CDlgProfession* dialog = CDlgProfession::Instance();
    ASSERT_NE(dialog, nullptr);
    dialog->Show(true, false);
    place(0);
    ASSERT_EQ(dialog->onA2CProfessionList(list_.data(), static_cast<uint32_t>(list_.size())), 0);
  }

  void TearDown() override {
    dialog_screen::KeepDrawnOnFailure([this](const std::string& name) { return saveDrawn(name); });
    CDlgProfession::destroy();
    client::dialogs::SetProfessionServices({});
    folders_.reset();
    client::dialogs::ProfessionDB::reloadInstance();
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  // The stand-in's list: mining 30 of 100 with recipe 1, guns 250 of 1000.
  static std::vector<uint8_t> ProfessionListBytes() {
    zephrin::ProfessionRecord mining;
    mining.wProfessionType = 101;
    mining.exp = 30;
    mining.expLimit = 100;
    mining.recipes[0] = 1u << 31;
    zephrin::ProfessionRecord guns;
    guns.wProfessionType = 201;
    guns.exp = 250;
    guns.expLimit = 1000;
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(cvgame::msg::ProfessionList{.records = {mining, guns}, .rest = {}}, bytes);
    return {bytes.begin(), bytes.end()};
  }

  void place(int top) {
    CDlgProfession::Instance()->getWindow()->setPosition(0, top);
    top_ = top;
  }
  void drawPage() { drawFrame("profession"); }
  Rgba iconPixel(int row) { return pixelAt(kCellLeft + kCell / 2, top_ + rowY(row) + kCell / 2); }
  // A pixel in the bar's middle row at a share of its width.
  Rgba barPixel(int row, double share) {
    return pixelAt(kBarLeft + static_cast<int>(kBarWidth * share),
                   top_ + rowY(row) + kBarBelow + kBarHeight / 2);
  }
  // The filled columns of a bar: from its left end while the white fill
  // lasts.
  int filledColumns(int row) {
    int columns = 0;
    for (int x = kBarLeft + 1; x < kBarLeft + kBarWidth; ++x) {
      if (!dialog_screen::NearColour(pixelAt(x, top_ + rowY(row) + kBarBelow + kBarHeight / 2),
                                     kWhite, 24))
        break;
      ++columns;
    }
    return columns;
  }
  // The bar's colour is its caption's: the pixels of the bar drawn in it.
  int barInk(int row, const Rgba& colour) {
    int found = 0;
    for (int y = top_ + rowY(row) + kBarBelow; y < top_ + rowY(row) + kBarBelow + kBarHeight; ++y)
      for (int x = kBarLeft; x < kBarLeft + kBarWidth; ++x)
        found += dialog_screen::NearColour(pixelAt(x, y), colour, 24);
    return found;
  }
  int nameInk(int row) {
    int found = 0;
    for (int y = top_ + rowY(row); y < top_ + rowY(row) + kNameHeight; ++y)
      for (int x = kNameLeft; x < kNameLeft + kNameWidth; ++x)
        found += !dialog_screen::NearColour(pixelAt(x, y), kWindowNavy, 96);
    return found;
  }
  // An XTest press (no release) at a point, its events handed on.
  void pressAndDeliver(int x, int y) {
    ASSERT_NO_FATAL_FAILURE(movePointerTo(x, y));
    screen_.button(true);
    ASSERT_TRUE(pumpUntil([] { return orvix::engine::GUIManager::instance().hasEvents(); }))
        << "the press never arrived";
    deliverEvents();
    screen_.button(false);
    pumpUntil([] { return orvix::engine::GUIManager::instance().getCapture() == nullptr; });
    deliverEvents();
    screen_.parkPointerOff(where_);
  }

  std::vector<uint8_t> list_ = ProfessionListBytes();
  std::unique_ptr<dialog_screen::ClientFolders> folders_;
  std::vector<std::vector<uint8_t>> sent_;
  std::vector<std::string> asked_;
  uint16_t askedType_ = 0;
  int top_ = 0;
};

TEST_F(ProfessionOnScreen, EachRowShowsItsIconBarAndCaptions) {
  drawPage();
  EXPECT_TRUE(dialog_screen::NearColour(iconPixel(0), kMiningRed, 8)) << "mining's icon";
  EXPECT_TRUE(dialog_screen::NearColour(iconPixel(1), kGunsGreen, 8)) << "guns' icon";
  EXPECT_FALSE(dialog_screen::NearColour(iconPixel(2), kMiningRed, 8)) << "row 2 is empty";
  // 30 of 100 and 250 of 1000: the fill ends near 30 % and 25 %.
  EXPECT_NEAR(filledColumns(0), kBarWidth * 30 / 100, 3);
  EXPECT_NEAR(filledColumns(1), kBarWidth * 25 / 100, 3);
  EXPECT_TRUE(dialog_screen::NearColour(barPixel(0, 0.9), kCellGrey, 8)) << "mining's rest";
  // Both bars in the normal colour.
  for (int row : {0, 1}) {
    EXPECT_GT(barInk(row, kBarNormal), 10) << row;
    EXPECT_EQ(barInk(row, kBarSelected), 0) << row;
  }
  EXPECT_GT(nameInk(0), 20) << "\"Mining\"";
  EXPECT_GT(nameInk(1), 20) << "\"Gunsmithing\"";
  EXPECT_EQ(nameInk(2), 0) << "no third row";
  CDlgProfession& dialog = *CDlgProfession::Instance();
  EXPECT_EQ(dialog.findCtrl("profession.label.name0")->getCaption(), "Mining");
  EXPECT_EQ(dialog.findCtrl("profession.label.name1")->getCaption(), "Gunsmithing");
  EXPECT_EQ(dialog.findCtrl("profession.bar0")->getCaption(), "30/100");
  EXPECT_EQ(dialog.findCtrl("profession.bar1")->getCaption(), "250/1000");
  EXPECT_FALSE(dialog.findCtrl("profession.button.make")->isEnabled());
}

TEST_F(ProfessionOnScreen, AButtonDownOnTheGunsRowSelectsItAndForgetSends416) {
  drawPage();
  ASSERT_GT(barInk(1, kBarNormal), 10);
  ASSERT_NO_FATAL_FAILURE(pressAndDeliver(kCellLeft + kCell / 2, rowY(1) + kCell / 2));
  CDlgProfession& dialog = *CDlgProfession::Instance();
  EXPECT_EQ(dialog.selectedRow(), 1);
  drawPage();
  EXPECT_GT(barInk(1, kBarSelected), 10) << "guns selected";
  EXPECT_EQ(barInk(1, kBarNormal), 0) << "guns selected";
  EXPECT_GT(barInk(0, kBarNormal), 10) << "mining stays";
  EXPECT_EQ(barInk(0, kBarSelected), 0) << "mining stays";
  EXPECT_NEAR(filledColumns(1), kBarWidth * 25 / 100, 3) << "the share stays";
  EXPECT_TRUE(dialog.findCtrl("profession.button.make")->isEnabled());
  EXPECT_TRUE(dialog.findCtrl("profession.button.forget")->isEnabled());

  place(-kRaise);
  drawPage();
  ASSERT_NO_FATAL_FAILURE(clickAndDeliver(kForgetLeft + 40, kButtonTop - kRaise + 11));
  ASSERT_EQ(asked_.size(), 1u) << "the forget question";
  EXPECT_NE(asked_[0].find("Gunsmithing"), std::string::npos) << asked_[0];
  EXPECT_TRUE(sent_.empty()) << "nothing before the answer";
  // The question's OK.
  CDlgProfession::onForgetConfirmed(reinterpret_cast<void*>(uintptr_t{askedType_}));
  cvgame::msg::Bytes forget;
  cvgame::msg::encode(cvgame::msg::ProfessionForget{.profession = 201}, forget);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0], std::vector<uint8_t>(forget.begin(), forget.end()));
  EXPECT_EQ(forget.size(), 4u);
}

}  // namespace
}  // namespace profession_screen
