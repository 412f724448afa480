/*
 * SetUp writes the layout, installs callbacks that capture the fixture, builds the game and fills
 * two slots of the pet table; a test then posts GUI events to the dialog or calls it directly. The
 * callbacks answer from plain fields of the fixture, so a test steers the dialog by assigning
 * those fields. What the dialog asks lands in calls, sent, answers and priceEntered. Taking calls
 * or sent also empties it, so a check sees what came since the last take. The script state
 * outlives a single test, which is why TearDown clears the globals used here.
 */
#pragma once
// The pet page's actions: the dialog on a "pet.xml" of the controls its
// actions use, two pets (a cat at index 0 and a dog at index 1), and
// every service and neighbour recording what it is asked, as lines. The
// requests are kept as bytes.
#include <lua.h>

#include <luabind/luabind.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "client/characters/client_pet_data.h"
#include "client/dialogs/character/pet_actions.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/script_calls.h"
#include "orvix/engine/gui/gui_event.h"
#include "pet_dialog_fixture.h"
#include "script/lua_manager.h"
#include "support/character_script_bindings.h"
#include "support/layout_writer.h"
#include "zephrin/game_records.h"

namespace client::dialogs::test {

// List rows count from 1 but pets from 0, so row 2 holds pet 1. The point buttons count from 0 in
// the order of shortNames, so add1 and sub1 belong to vit.
inline std::vector<orvix::test::LayoutControl> PetActionsPageControls() {
  orvix::test::LayoutControl window{"window", "pet.window", {0, 0, 600, 500}};
  auto add = [&window](const char* type, const std::string& id, int32_t x, int32_t y) {
    window.children.push_back({type, id, {x, y, 30, 20}});
  };
  for (int row = 1; row <= 6; ++row) {
    char win[32], icon[40];
    std::snprintf(win, sizeof win, "petlist.win%02d", row);
    std::snprintf(icon, sizeof icon, "pet.cell.petlist.icon%02d", row);
    orvix::test::LayoutControl rowWindow{"window", win, {0, row * 40, 200, 36}};
    rowWindow.children.push_back({"cell", icon, {2, 2, 32, 32}});
    window.children.push_back(rowWindow);
  }
  add("window", "pet.detailwindow.stage", 300, 10);
  add("edit", "pet.edit.petname", 300, 40);
  add("button", "pet.button.namechange", 340, 40);
  add("checkbox", "pet.checkbox.battle", 300, 70);
  add("button", "pet.button.show", 340, 70);
  add("button", "pet.button.discard", 380, 70);
  add("button", "pet.button.feedpet", 420, 70);
  add("label", "pet.statictext.addPoint", 300, 100);
  add("button", "pet.button.addpointok", 340, 100);
  const char* shortNames[] = {"str", "vit", "agi", "int", "sta"};
  // The five lines start at y 130 and step by 25 with controls 20 high, so the last one ends at
  // 250, above the skill cell at 300.
  for (int a = 0; a < 5; ++a) {
    add("label", std::string("pet.statictext.") + shortNames[a], 300, 130 + a * 25);
    add("button", "pet.button.add" + std::to_string(a), 340, 130 + a * 25);
    add("button", "pet.button.sub" + std::to_string(a), 380, 130 + a * 25);
  }
  window.children.push_back({"cell", "pet.cell.skill", {300, 300, 200, 40}});
  return {window};
}

class PetActionsFixture : public PetDialogFixture {
 protected:
  void SetUp() override {
    PetDialogFixture::SetUp();
    // A static local is initialised once per process, so the bindings are registered by the first
    // test and shared by the later ones.
    static const bool registered = [] {
      lua_State* state = orvix::test::RegisterCharacterScriptBindings();
      // The pet records are registered only if no PetData global exists yet, so bindings that
      // already brought it are not registered twice.
      if (luabind::type(luabind::globals(state)["PetData"]) == LUA_TNIL)
        zephrin::registerPetRecords(state);
      characters::regPetLua();
      return true;
    }();
    (void)registered;
    L = LuaManager::getInstance()->getCurrentState();
    ASSERT_NE(L, nullptr);
    // This calls is a Lua table that test scripts insert into, apart from the C++ list of the same
    // name. CanPutPetToBattle agrees by default, so a refusal has to be set up by the test.
    ASSERT_TRUE(RunChunk(L, "calls = {} CanPutPetToBattle = function() return true end"));
    // The layout has to be on disk before makeGame, after which the dialog's window is expected to
    // exist.
    writeLayout("pet.xml", orvix::test::WriteAttributeLayout(PetActionsPageControls()));

    PetDialogServices pets;
    pets.send = [this](const uint8_t* bytes, uint32_t length) {
      // The bytes are copied, so a request can be compared after the sender's buffer is gone.
      sent.emplace_back(bytes, bytes + length);
    };
    pets.showHint = [this](const std::string& key, const std::vector<std::string>& args) {
      std::string line = "hint " + key;
      for (const std::string& arg : args) line += " " + arg;
      calls.push_back(line);
    };
    SetPetDialogServices(pets);

    PetActionServices actions;
    // The question is not answered here. The callback is kept, and a test plays OK or Cancel by
    // calling it with true or false, which also lets it change state while the question is open.
    actions.ask = [this](const std::string& text, std::function<void(bool)> answer) {
      calls.push_back("ask " + text);
      answers.push_back(std::move(answer));
    };
    actions.notice = [this](const std::string& text) { calls.push_back("notice " + text); };
    actions.askNumber = [this](const std::string& prompt, const std::string& text, uint32_t limit,
                               std::function<void(const std::string&)> entered) {
      calls.push_back("number " + prompt + " " + text + " " + std::to_string(limit));
      priceEntered = std::move(entered);
    };
    actions.chatLogLine = [this](const std::string& key) { calls.push_back("chat log " + key); };
    actions.player = [this] { return player; };
    actions.ctrlHeld = [this] { return ctrl; };
    actions.chatFocused = [this] { return chatFocused; };
    // The mob id is read from the first four bytes of the link; memcpy avoids reading an integer
    // through a byte pointer that may not be aligned.
    actions.addPetLink = [this](const PetLinkBytes& link) {
      uint32_t mob = 0;
      std::memcpy(&mob, link.data(), sizeof mob);
      calls.push_back("pet link " + std::to_string(mob));
    };
    actions.trade = [this] { return trade; };
    actions.tradeHoldsPet = [this](int32_t index) { return index == tradePet; };
    actions.nameFiltered = [this](const std::string& name) { return name == filteredName; };
    // Function 33 finds the item in feedSlot and other functions find nothing. The value 255 means
    // no such item.
    actions.findItemByFunc = [this](uint16_t function) -> uint8_t {
      return function == 33 ? feedSlot : 255;
    };
    actions.useSlot = [this] { return useSlot; };
    actions.setUseSlot = [this](uint8_t slot) {
      useSlot = slot;
      calls.push_back("use slot " + std::to_string(slot));
    };
    actions.slotHasFunc = [this](uint8_t slot, uint16_t function) {
      return slot == forgetSlot && function == 94;
    };
    actions.useItemOnPet = [this](int32_t index) {
      calls.push_back("use on pet " + std::to_string(index));
      return true;
    };
    // A bookSkill of 0 means that no book is pending; the outputs are then left untouched.
    actions.pendingSkillBook = [this](uint32_t& skill, uint32_t& level) {
      if (bookSkill == 0) return false;
      skill = bookSkill;
      level = 1;
      return true;
    };
    actions.mouseOperation = [this] { return mouseOperation; };
    actions.setMouseOperation = [this](int32_t mode) {
      mouseOperation = mode;
      calls.push_back("mouse operation " + std::to_string(mode));
    };
    actions.skillOnPet = [this](int32_t index) {
      calls.push_back("skill on pet " + std::to_string(index));
      return true;
    };
    actions.scriptMouseOperation = [this](int32_t mode, int32_t index) {
      calls.push_back("script operation " + std::to_string(mode) + " " + std::to_string(index));
    };
    actions.useSkillEntry = [this](int32_t slot) {
      calls.push_back("use skill " + std::to_string(slot));
      return true;
    };
    // Ids 1 to 899 have a record, all named Bite. A test takes 0 or an id from 900 on, such as
    // 901, for a skill without one.
    actions.skillRecord = [](uint16_t skill, uint8_t, std::string& name) {
      if (skill == 0 || skill >= 900) return false;
      name = "Bite";
      return true;
    };
    actions.mailItemsEnabled = [] { return true; };
    SetPetActionServices(actions);

    DialogNeighbours& n = Neighbours();
    n.stall.shown = [this] { return stallShown; };
    // The result tells whether the stall has room; stallHasPlace is true unless a test changes it.
    n.stall.preparePet = [this](int32_t index, int32_t place) {
      calls.push_back("stall place " + std::to_string(index) + " " + std::to_string(place));
      return stallHasPlace;
    };
    n.stall.petPriceEntered = [this](int32_t index, const std::string& price) {
      calls.push_back("stall price " + std::to_string(index) + " " + price);
    };
    n.compositeBox.shown = [] { return false; };
    n.mailWriting.shown = [] { return false; };
    n.home.petsShown = [] { return false; };
    n.home.petSlotValid = [](int32_t slot) { return slot >= 0 && slot < 10; };
    n.home.depositPet = [this](int32_t index, int32_t slot) {
      calls.push_back("home deposit " + std::to_string(index) + " " + std::to_string(slot));
    };
    player.present = true;
    player.level = 30;
    player.actionRefused = false;
    player.tradeAllowed = true;
    makeGame();
    ASSERT_NE(dialog().getWindow(), nullptr) << "pet.xml did not load";
    // The Cat's faith of 95 and level of 5 are values the tests' expected hints and cases build
    // on.
    store(0, 1001, "Cat", 95, 5);
    store(1, 1002, "Dog", 500, 7);
    dialog().refreshList();
    dialog().selectPet(0, true);
    // Filling the list and selecting a pet may record lines of their own; dropping them lets a
    // test start from an empty list.
    takeCalls();
  }

  // The action services are replaced first because their lambdas hold this fixture's address. The
  // globals are set to nil so that a script installed by one test cannot answer in the next.
  void TearDown() override {
    SetPetActionServices({});
    EXPECT_TRUE(RunChunk(L,
                         "calls = nil CanPutPetToBattle = nil NpcFollow = nil Ensure = nil "
                         "ClientPet_ExtDataInLua = nil"));
    PetDialogFixture::TearDown();
  }

  // Writes straight into the dialog's table without a request or a list refresh; a test that needs
  // the rows redrawn calls refreshList itself. A name too long for the record is cut and still
  // terminated.
  void store(int32_t index, int32_t mob, const char* name, uint16_t faith, uint8_t level) {
    ClientPetData* slot = dialog().table().slot(index);
    ASSERT_NE(slot, nullptr);
    slot->petData._nMobID = mob;
    slot->petData._cPos = static_cast<uint8_t>(index);
    std::snprintf(slot->petData.name, sizeof slot->petData.name, "%s", name);
    slot->petData._wFaith = faith;
    slot->petData._cLevel = level;
  }

  // A missing control fails the test under its name but does not stop it, and null is returned.
  orvix::engine::Widget* widget(const std::string& name) {
    orvix::engine::Widget* found = dialog().findCtrl(name.c_str());
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Hands the event directly to ProcessMsg and returns its result, so no mouse position or focus
  // is involved. The source names the control a drop comes from and stays unset for other events.
  int32_t post(uint32_t type, const std::string& name, uint32_t data1 = 0, uint32_t data2 = 0,
               const std::string& source = "") {
    orvix::engine::GUIEvent event;
    event.type = type;
    event.widget = widget(name);
    event.data1 = data1;
    event.data2 = data2;
    if (!source.empty()) event.data1Widget = widget(source);
    return dialog().ProcessMsg(&event);
  }
  // Takes the row number counted from 1: row(2) is the icon of pet 1.
  static std::string row(int r) {
    char name[40];
    std::snprintf(name, sizeof name, "pet.cell.petlist.icon%02d", r);
    return name;
  }
  // The swap leaves sent empty, so requests already checked do not show up in the next comparison.
  std::vector<std::vector<uint8_t>> takeSent() {
    std::vector<std::vector<uint8_t>> out;
    out.swap(sent);
    return out;
  }

  lua_State* L = nullptr;
  std::vector<std::vector<uint8_t>> sent;
  std::vector<std::function<void(bool)>> answers;
  std::function<void(const std::string&)> priceEntered;
  PetActionPlayer player;
  PetActionTrade trade;
  // Index of the pet that tradeHoldsPet reports as offered; -1 matches no pet.
  int32_t tradePet = -1;
  bool ctrl = false, chatFocused = false, stallShown = false, stallHasPlace = true;
  std::string filteredName = "Badword";
  // Item slots, with 255 standing for none. slotHasFunc says yes only for forgetSlot with function
  // 94, so a forget item is in use when useSlot equals forgetSlot.
  uint8_t feedSlot = 255, useSlot = 255, forgetSlot = 255;
  uint32_t bookSkill = 0;
  int32_t mouseOperation = 0;
};

}  // namespace client::dialogs::test
