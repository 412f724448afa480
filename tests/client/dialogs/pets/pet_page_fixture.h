#pragma once
// The pet page headless on its "pet.xml" from the layout writer (every
// control of the page, or the page without one of them or with one of
// another kind), the monster types of the test pets in "mob.xml", the
// page's services answering from the test's player (level, class number,
// money, the portrait's pet button, the clocks), the VIP pet rows, and
// script stubs recording their calls. The equipment dialog keeps the pet
// page's unlock flag; its request 593 reaches the game's recording
// connection.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/data/data_writer.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/pet_view_services.h"
#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/script_calls.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "pet_dialog_fixture.h"
#include "script/lua_manager.h"
#include "support/data_config_mount.h"
#include "support/layout_writer.h"
#include "support/temp_dir.h"

namespace client::dialogs::test {

inline constexpr int32_t kCatMob = 6;       // no carry level, icon 31
inline constexpr int32_t kWolfMob = 5;      // carry level 12, icon 32
inline constexpr int32_t kStrangerMob = 9;  // not in the table

// The page's controls by layout element and name.
struct PetPageControl {
  const char* type;
  std::string id;
};

inline std::vector<PetPageControl> PetPageControls() {
  std::vector<PetPageControl> controls;
  auto add = [&](const char* type, const std::string& id) { controls.push_back({type, id}); };
  for (int tab = 0; tab < 5; ++tab) add("checkbox", "pet.checkbox." + std::to_string(tab));
  for (int row = 1; row <= 6; ++row) {
    char number[4];
    std::snprintf(number, sizeof number, "%02d", row);
    add("window", std::string("petlist.win") + number);
    add("cell", std::string("pet.cell.petlist.icon") + number);
    for (const char* text : {"name", "lvl", "faith"}) {
      add("statictext", std::string("pet.statictext.petlist.") + text + number);
      add("statictext", std::string("pet.petlist.lbl") + text + number);
    }
  }
  add("statictext", "pet.statictext.petnumber");
  add("window", "pet.detailwindow.stage");
  add("edit", "pet.edit.petname");
  add("button", "pet.button.namechange");
  add("statictext", "pet.static.exp");
  add("checkbox", "pet.checkbox.battle");
  add("button", "pet.button.show");
  add("button", "pet.button.discard");
  for (const char* name : {"str", "vit", "agi", "int", "sta"}) {
    add("statictext", std::string("pet.statictext.") + name);
    add("statictext", std::string("pet.statictext.") + name + "Z");
  }
  add("statictext", "pet.statictext.addPoint");
  for (int a = 0; a < 5; ++a) {
    add("button", "pet.button.add" + std::to_string(a));
    add("button", "pet.button.sub" + std::to_string(a));
  }
  add("button", "pet.button.addpointok");
  add("cell", "pet.cell.skill");
  for (const char* name : {"quality", "starlevel", "fuse", "totalrate"})
    add("statictext", std::string("pet.statictext.") + name);
  add("button", "pet.button.feedpet");
  add("window", "petlist.window.mask");
  return controls;
}

// The page's layout: each control in a 20 x 20 square of its own, the two
// first row windows with the normal and the highlighted image; the named
// control left out, or written as a label.
inline std::string PetPageLayout(const std::string& without = "", bool asLabel = false) {
  orvix::test::LayoutControl page{"window", "pet", {0, 0, 640, 480}};
  int32_t n = 0;
  for (const PetPageControl& control : PetPageControls()) {
    const int32_t x = 10 + n % 20 * 30, y = 10 + n / 20 * 30;
    ++n;
    if (control.id == without && !asLabel) continue;
    orvix::test::LayoutControl child{
        control.id == without ? "label" : control.type, control.id, {x, y, 20, 20}};
    if (control.id == "petlist.win01")
      child.innerXml = "<image texture=\"row_normal.png\" rect=\"0,0,8,8\"/>";
    if (control.id == "petlist.win02")
      child.innerXml = "<image texture=\"row_lit.png\" rect=\"0,0,8,8\"/>";
    page.children.push_back(child);
  }
  return orvix::test::WriteAttributeLayout({page});
}

class PetPageFixture : public PetDialogFixture {
 protected:
  void SetUp() override {
    PetDialogFixture::SetUp();
    std::ofstream(data_.file("mob.xml")) << cvdata::test::dataXml(
        {{"mobbase",
          {{"id", "5"}, {"name", "Wolf"}, {"type", "1"}, {"carrylevel", "12"}, {"icon", "32"}}},
         {"mobbase", {{"id", "6"}, {"name", "Cat"}, {"type", "1"}, {"icon", "31"}}}});
    mount_ = std::make_unique<orvix::test::DataConfigMount>(data_.root());
    ASSERT_TRUE(mount_->mounted());
    cvdata::CMobDB::instance() = cvdata::CMobDB();
    Neighbours().vip.value = [this](uint8_t kind) { return kind == 11 ? extraRows : 0; };
    PetViewServices services;
    services.playerLevel = [this] { return level; };
    services.playerClass = [this] { return classNumber; };
    services.playerMoney = [this] { return money; };
    services.portraitPetButton = [this](bool on) { portraitButton.push_back(on); };
    services.serverTime = [this] { return serverTime; };
    services.tick = [this] { return tick; };
    SetPetViewServices(services);
    lua_ = LuaManager::getInstance()->getCurrentState();
    ASSERT_TRUE(RunChunk(lua_,
                         "calls = {} ClientPet_ExtDataInLua = {UIOperation = {CancelAddPoint = "
                         "function() table.insert(calls, 'cancel') end}}"));
    makeGame();
    writeLayout("pet.xml", PetPageLayout());
    log_.clear();
  }
  void TearDown() override {
    CDlgPet::destroy();
    CDlgEquip::destroy();
    CDlgSkill::destroy();
    EXPECT_TRUE(RunChunk(lua_,
                         "calls = nil ClientPet_ExtDataInLua = nil CanPutPetToBattle = nil "
                         "BeginnersGuide = nil"));
    SetPetViewServices({});
    if (stringsWritten_) {
      std::ofstream(data_.file("stringres.xml")) << "<root/>";
      cvdata::StringRes::instance().load();
    }
    cvdata::CMobDB::instance() = cvdata::CMobDB();
    PetDialogFixture::TearDown();
    mount_.reset();
  }

  // A pet in the record of the index: the type, level, faith and name.
  ClientPetData& occupy(int32_t index, int32_t mob, uint8_t petLevel = 3, uint16_t faith = 950,
                        const char* name = "") {
    ClientPetData* record = dialog().table().slot(index);
    EXPECT_NE(record, nullptr);
    record->init();
    record->petData._cPos = static_cast<uint8_t>(index);
    record->petData._nMobID = mob;
    record->petData._cLevel = petLevel;
    record->petData._wFaith = faith;
    std::snprintf(record->petData.name, sizeof record->petData.name, "%s", name);
    return *record;
  }
  // The string table with these texts by key.
  void useStrings(const std::vector<std::pair<std::string, std::string>>& texts) {
    std::string xml = "<root>";
    for (const auto& [key, text] : texts)
      xml += "<string id=\"" + key + "\" str=\"" + text + "\"/>";
    std::ofstream(data_.file("stringres.xml")) << xml + "</root>";
    cvdata::StringRes::instance().load();
    stringsWritten_ = true;
  }
  std::string caption(const char* name) {
    orvix::engine::Widget* widget = dialog().pageControl(name);
    return widget != nullptr ? widget->getCaption() : "<missing>";
  }
  bool enabled(const char* name) {
    orvix::engine::Widget* widget = dialog().pageControl(name);
    return widget != nullptr && widget->isEnabled();
  }
  std::vector<std::vector<uint8_t>> requests() const {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& request : connection_.requests) out.push_back(request.bytes);
    return out;
  }

  int32_t extraRows = 0;
  int32_t level = 20;
  int32_t classNumber = 2;
  uint32_t money = 1000;
  int64_t serverTime = 5000;
  uint32_t tick = 1;
  std::vector<bool> portraitButton;
  lua_State* lua_ = nullptr;

 private:
  orvix::test::TempDir data_;
  std::unique_ptr<orvix::test::DataConfigMount> mount_;
  bool stringsWritten_ = false;
};

}  // namespace client::dialogs::test
