// The profession table and the profession dialog's records. The first
// byte picks: even, the rest is a "profession.xml" text whose "skill"
// elements go into a fresh table; odd, the rest is a sequence of steps,
// each a pick byte (0 the list 392, 1 a learned profession 394, 2 a
// forgotten one 417, 3 a recipe 421), a length byte pair and that many
// bytes of the message after its id, on a headless dialog. The table stays
// sorted by (sub-type, type) with at most 50 pairs and no duplicates; the
// list stays sorted by type with at most four records; and bits 0 and 1
// of every recipe word stay clear.
#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/dialogs/character/profession_db.h"
#include "client/dialogs/character/profession_dialog.h"
#include "client/game/messages/craft_messages.h"
#include "headless_gui.h"
#include "orvix/engine/gui/dialog_manager.h"

namespace {

using client::dialogs::CDlgProfession;
using client::dialogs::ProfessionDB;
using Bytes = std::vector<uint8_t>;

void fail(const char* what) {
  std::fprintf(stderr, "profession invariant broken: %s\n", what);
  std::abort();
}

void checkTable(const ProfessionDB& table) {
  if (table.count() < 0 || table.count() > ProfessionDB::kCapacity) fail("table count");
  for (int32_t i = 1; i < table.count(); ++i) {
    const client::dialogs::ProfessionInfo& a = table.at(i - 1);
    const client::dialogs::ProfessionInfo& b = table.at(i);
    if (!(a.subid < b.subid || (a.subid == b.subid && a.id < b.id))) fail("table order");
  }
  for (int32_t i = 0; i < table.count(); ++i)
    if (table.find(table.at(i).id, table.at(i).subid) != i) fail("table search");
}

void checkList(const CDlgProfession& dialog) {
  const client::dialogs::ProfessionList& list = dialog.professions();
  if (list.count() < 0 || list.count() > client::dialogs::ProfessionList::kCapacity)
    fail("list count");
  for (int32_t i = 0; i < list.count(); ++i) {
    if (i > 0 && !(list.at(i - 1).wProfessionType < list.at(i).wProfessionType)) fail("list order");
    for (int32_t w = 0; w < zephrin::kRecipeWords; ++w)
      if ((list.at(i).recipes[w] & 3u) != 0) fail("bit 0 or 1 of a recipe word");
  }
}

void tableStep(const uint8_t* data, size_t size) {
  TiXmlDocument document;
  document.Parse(std::string(reinterpret_cast<const char*>(data), size).c_str());
  ProfessionDB table;
  const TiXmlElement* root = document.FirstChildElement("profession");
  if (root != nullptr)
    for (const TiXmlElement* skill = root->FirstChildElement("skill"); skill != nullptr;
         skill = skill->NextSiblingElement("skill"))
      table.setProfessionInfo(*skill);
  checkTable(table);
}

void messageSteps(const uint8_t* data, size_t size) {
  CDlgProfession* dialog = CDlgProfession::Instance();
  if (dialog == nullptr) return;
  size_t at = 0;
  while (at + 3 <= size) {
    const uint8_t pick = data[at] % 4;
    size_t length = static_cast<size_t>(data[at + 1]) | static_cast<size_t>(data[at + 2]) << 8;
    at += 3;
    if (length > size - at) length = size - at;
    static constexpr uint16_t kIds[] = {cvgame::msg::kProfessionList, cvgame::msg::kProfessionAdd,
                                        cvgame::msg::kProfessionRemove,
                                        cvgame::msg::kProfessionAddRecipe};
    Bytes message = {static_cast<uint8_t>(kIds[pick] & 0xFF),
                     static_cast<uint8_t>(kIds[pick] >> 8)};
    message.insert(message.end(), data + at, data + at + length);
    at += length;
    const auto bytes = static_cast<uint32_t>(message.size());
    switch (pick) {
      case 0: dialog->onA2CProfessionList(message.data(), bytes); break;
      case 1: dialog->onA2CAddProfession(message.data(), bytes); break;
      case 2: dialog->onA2CRemoveProfession(message.data(), bytes); break;
      default: {
        cvgame::msg::ProfessionAddRecipe recipe;
        if (cvgame::msg::decode(message.data(), bytes, recipe) >= 0)
          dialog->addRecipe(recipe.profession, recipe.recipe);
      }
    }
    checkList(*dialog);
  }
  CDlgProfession::destroy();
  orvix::engine::CDlgMgr::instance().destroyAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    startHeadlessGui();
    client::dialogs::ProfessionServices quiet;
    quiet.send = [](const uint8_t*, uint32_t) {};
    quiet.showHint = [](const char*, const char*, const int32_t*) {};
    quiet.refreshNpcQuestMarks = [] {};
    quiet.refreshActionBars = [] {};
    quiet.postCustomEvent = [](uint32_t, int32_t, int32_t) {};
    quiet.askForget = [](const std::string&, uint16_t) {};
    client::dialogs::SetProfessionServices(quiet);
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  if (data[0] % 2 == 0)
    tableStep(data + 1, size - 1);
  else
    messageSteps(data + 1, size - 1);
  return 0;
}
