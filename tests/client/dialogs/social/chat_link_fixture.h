#pragma once
// Fixture of the chat link tests: the dialogs' GUI kernel with a real
// headless edit box whose changes reach the link manager, an item table
// ("Sword", a one-letter "A", a nameless item), a colour table, a monster
// table with the pet "Wolf", the scripts' item manager stub (extra-data
// tables of plain values, "getItemExtraNewObj" kept as the client keeps
// it), the hints captured, and builders of link blocks. The manager, the
// tables, the globals and the widgets are put back at the end.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/data/data_writer.h"
#include "client/data/item_db.h"
#include "client/data/item_writer.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/data/text_outputs.h"
#include "client/dialogs/dialogs_fixture.h"
#include "client/dialogs/script_calls.h"
#include "client/dialogs/social/chat_link_data.h"
#include "client/dialogs/social/chat_link_manager.h"
#include "client/scripts/cached_functions.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/kernel/codepage.h"
#include "script/lua_manager.h"
#include "support/chat_link_block_writer.h"
#include "support/data_config_mount.h"
#include "support/gui_script_support.h"
#include "support/temp_dir.h"
#include "zephrin/item.h"
#include "zephrin/item_ex.h"
#include "zephrin/item_ex_stubs.h"

namespace client::dialogs::test {

inline constexpr uint32_t kLinkSword = 1004;
inline constexpr uint32_t kLinkShortName = 2001;  // named "A"
inline constexpr uint32_t kLinkNoName = 2002;     // named ""
inline constexpr uint32_t kLinkWolf = 5;          // monster id of the pet

// The colour of item-info colour id 1..3 in the written table.
inline uint32_t LinkColour(uint32_t id) { return 0x10203000u + id * 0x01000000u + 0xFF; }

inline constexpr const char* kNewExtraFunction =
    "function ItemManager.getItemExtraNewObj() return ItemManager.ItemExtra:new() end";

using BlockLink = orvix::test::ChatBlockLink;
using Bytes = std::vector<uint8_t>;

inline Bytes LinkBlock(const std::vector<BlockLink>& links, int32_t total = -1) {
  return orvix::test::ChatLinkBlock(links, total);
}

inline PetLinkRecord PetRecord(uint32_t monster, uint16_t strength) {
  PetLinkRecord record{};
  std::memcpy(record.data(), &monster, sizeof monster);
  std::memcpy(record.data() + 12, &strength, sizeof strength);
  return record;
}

inline Bytes PetPayload(const PetLinkRecord& record) { return Bytes(record.begin(), record.end()); }

class ChatLinkTest : public DialogsTest {
 public:
  void SetUp() override {
    DialogsTest::SetUp();
    savedCodePage_ = orvix::kernel::GetInternalCodePage();
    writeData("item.bin", cvdata::test::itemBin(linkItems()));
    std::vector<cvdata::test::XmlElement> colours;
    for (uint32_t id = 1; id <= 3; ++id) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%08x", LinkColour(id));
      colours.push_back({"itemInfoColor", {{"id", std::to_string(id)}, {"color", hex}}});
    }
    writeData("itemInfoColor.xml", cvdata::test::dataXml(colours));
    writeData("mob.xml", cvdata::test::dataXml({{"mobbase", {{"id", "5"}, {"name", "Wolf"}}}}));
    data_ = std::make_unique<orvix::test::DataConfigMount>(dataFolder_.root());
    ASSERT_TRUE(data_->mounted());
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    cvdata::ItemDBClient::instance().loadItemInfoColor();
    cvdata::CMobDB::instance() = cvdata::CMobDB();
    cvdata::GetTextOutputs().chatSystemLine = [this](const char*, const char* text) {
      hints.push_back(text);
    };
    cvdata::GetTextOutputs().gameHint = [this](uint32_t, const char*, const char* text) {
      hints.push_back(text);
    };
    lua_ = orvix::test::GuiScriptState();
    runScript(zephrin::test::kItemManagerStub);
    runScript(kNewExtraFunction);
    keepNewExtraFunction();
    const int32_t rect[4] = {10, 10, 300, 24};
    edit_ = orvix::utils::AutoRef<orvix::engine::GUI_edit>(
        orvix::engine::GUIManager::instance().createWidget("edit", "chatLinkEdit", "", nullptr,
                                                           rect, 3));
    ASSERT_TRUE(edit_);
    edit_->setTextChanged([this] { links().onEditContentChange(edit_.get()); });
    log_.clear();
  }

  void TearDown() override {
    links().resetForTests();
    client::scripts::cachedFunction("ItemManager.getItemExtraNewObj") = luabind::object();
    runScript("ItemManager = nil LINK = nil calls = nil");
    edit_->setTextChanged(nullptr);
    orvix::engine::GUIManager::instance().destroyWidget(edit_.get());
    edit_.reset();
    cvdata::GetTextOutputs() = cvdata::TextOutputs{};
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    cvdata::CMobDB::instance() = cvdata::CMobDB();
    data_.reset();
    orvix::kernel::SetInternalCodePage(savedCodePage_);
    DialogsTest::TearDown();
  }

  static ChatLinkManager& links() { return ChatLinkManager::instance(); }

  static std::vector<cvdata::test::TestItem> linkItems() {
    std::vector<cvdata::test::TestItem> items;
    for (const auto& [id, name] : std::vector<std::pair<uint32_t, std::string>>{
             {kLinkSword, "Sword"}, {kLinkShortName, "A"}, {kLinkNoName, ""}}) {
      cvdata::test::TestItem item = cvdata::test::ItemOfKind(id, 0, 1);
      item.name = name;
      items.push_back(item);
    }
    return items;
  }

  void writeData(const std::string& name, const std::string& bytes) {
    std::ofstream(dataFolder_.root() + "/" + name, std::ios::binary) << bytes;
  }
  void runScript(const std::string& chunk) { ASSERT_TRUE(RunChunk(lua_, chunk)); }

  // What the client keeps of "ItemManager.getItemExtraNewObj" once its
  // scripts loaded: the global as it now is.
  void keepNewExtraFunction() {
    luabind::object function;
    luabind::object items = luabind::globals(lua_)["ItemManager"];
    if (luabind::type(items) == LUA_TTABLE) function = items["getItemExtraNewObj"];
    client::scripts::cachedFunction("ItemManager.getItemExtraNewObj") = function;
  }

  // A fresh extra table; a rarity of -1 leaves "_nRareLevel" out.
  luabind::object newExtra(int rare = 0) {
    runScript("__extra = ItemManager.ItemExtra:new()");
    luabind::object extra = luabind::globals(lua_)["__extra"];
    if (rare < 0)
      extra["_nRareLevel"] = luabind::nil;
    else
      extra["_nRareLevel"] = rare;
    runScript("__extra = nil");
    return extra;
  }

  static zephrin::Item itemOf(uint32_t id, uint16_t count = 1) {
    zephrin::Item item;
    item.clear();
    item.nID = id;
    item.wCountOrEndure = count;
    return item;
  }

  // An item payload: the compact form and the extra block of a fresh
  // table of the rarity.
  Bytes itemPayload(uint32_t id, int rare = 0) {
    zephrin::CompactItem compact{};
    const int32_t length = itemOf(id).encode(compact, false);
    Bytes bytes(compact.begin(), compact.begin() + length);
    uint8_t extra[zephrin::kItemExMax] = {};
    const int32_t extraLength = zephrin::encodeItemEx(newExtra(rare), extra);
    bytes.insert(bytes.end(), extra, extra + extraLength);
    return bytes;
  }

  static std::string receivedText(uint32_t colour, int32_t id, const std::string& name) {
    char text[128];
    std::snprintf(text, sizeof text, "[^c=%.8x^h=12:%d][%s][^]", colour, id, name.c_str());
    return text;
  }

  // The box's text.
  std::string boxText() {
    edit_->prepareCaption();
    return edit_->getCaption();
  }

  // Types the text at the caret, one character at a time.
  void type(const std::string& text) {
    for (char c : text) edit_->insertChar(static_cast<char16_t>(c));
  }

  // Puts the caret at the column as an arrow key would.
  void caretTo(int32_t column) {
    edit_->setCursor(0, column, false);
    links().onEditCaretMoved(edit_.get());
  }

  // Backspace as the chat input handles it: the manager's rule first.
  void backspace() {
    links().onEditDeleteKey(edit_.get(), true);
    edit_->deleteBackward();
  }

  // The edit links as "pos+posLen" each, joined by spaces.
  static std::string linkPlaces() {
    std::string places;
    for (const ChatLink& link : links().editLinks()) {
      if (!places.empty()) places += ' ';
      places += std::to_string(link.pos) + "+" + std::to_string(link.posLen);
    }
    return places;
  }

  int errorLines(const std::string& text) const {
    int lines = 0;
    for (const std::string& line : log_.lines())
      if (line.rfind("<Error>", 0) == 0 && line.find(text) != std::string::npos) ++lines;
    return lines;
  }

  std::vector<std::string> hints;
  int savedCodePage_ = 0;
  lua_State* lua_ = nullptr;
  orvix::test::TempDir dataFolder_;
  std::unique_ptr<orvix::test::DataConfigMount> data_;
  orvix::utils::AutoRef<orvix::engine::GUI_edit> edit_;
};

}  // namespace client::dialogs::test
