/*
 * Lets message handlers run without the page, the scripts or the other dialogs behind them. A
 * handler calls the port, its actions are added to one shared list in call order, and its
 * questions are answered from public fields that a test sets beforehand. As all actions share the
 * list, a test can check the order between different effects as well as their arguments. Plain
 * questions such as hasUser leave no line, while some calls, such as makeSkillCard, both leave one
 * and answer. Nothing here empties the list, so a test that checks step by step clears it itself.
 */
#pragma once
// A pet message port that notes each call as a line ("hint KEY a b",
// "event 33 4", "select 2 scroll", ...) and answers from its fields.
#include <string>
#include <vector>

#include "client/dialogs/character/pet_message_handlers.h"

namespace client::dialogs::test {

// The two ids differ in their first number alone, which is enough for isLocalPlayer to tell them
// apart.
inline constexpr cvgame::msg::Mpid kLocalPlayer{{7u, 1u}};
inline constexpr cvgame::msg::Mpid kOtherPlayer{{8u, 1u}};

class RecordingPetPort : public PetMessagePort {
 public:
  std::vector<std::string> calls;
  bool user = true;
  bool composite = false;
  bool skillPanelShows = false;
  bool shownCharacter = true;
  bool skillCard = true;
  bool suppressLevelHint = false;
  int32_t title = 0;
  int32_t task = -1;
  // Returned for any level and monster, as expCeiling ignores both arguments.
  int64_t ceiling = 1000;
  int32_t addResult = 0;

  bool isLocalPlayer(const cvgame::msg::Mpid& player) override { return player == kLocalPlayer; }
  void playEffect(const cvgame::msg::Mpid& player, int32_t effect) override {
    // Any id but kLocalPlayer is written as "other", so the line does not tell two foreign players
    // apart.
    note("effect " + std::string(player == kLocalPlayer ? "local " : "other ") +
         std::to_string(effect));
  }
  void showHint(const std::string& key, const std::vector<std::string>& args) override {
    std::string line = "hint " + key;
    // Arguments are joined by spaces without quotes, so a single "a b" gives the same line as "a"
    // and "b".
    for (const std::string& arg : args) line += " " + arg;
    note(line);
  }
  bool hasUser() override { return user; }
  bool levelHintSuppressed() override { return suppressLevelHint; }
  int64_t expCeiling(int32_t, int32_t) override { return ceiling; }
  // The name is appended to a std::string and so must not be null.
  void clearAttribute(int32_t index, const char* name) override {
    note("clear " + std::to_string(index) + " " + name);
  }
  // The player is left out of the line; just the faith can be checked here.
  void otherPlayerPetFaith(const cvgame::msg::Mpid&, uint16_t faith) override {
    note("other faith " + std::to_string(faith));
  }
  void refreshButtons() override { note("buttons"); }
  void queueEvent(int32_t event, int32_t index) override {
    note("event " + std::to_string(event) + " " + std::to_string(index));
  }
  void guideEvent(const char* name) override { note(std::string("guide ") + name); }
  void refreshQuestMarks() override { note("quest marks"); }
  void refreshList() override { note("list"); }
  void selectPet(int32_t index, bool scroll) override {
    note("select " + std::to_string(index) + (scroll ? " scroll" : ""));
  }
  void clearDetail() override { note("clear detail"); }
  void showHook(int32_t show, int32_t kind) override {
    note("show " + std::to_string(show) + " " + std::to_string(kind));
  }
  void hidePortraitPet() override { note("hide portrait pet"); }
  void recomputeValues(int32_t index) override { note("values " + std::to_string(index)); }
  void compositeClear() override { note("composite clear"); }
  bool compositeShown() override { return composite; }
  void compositeResultPet(int32_t index) override { note("result pet " + std::to_string(index)); }
  void compositeResultItem(int32_t slot) override { note("result item " + std::to_string(slot)); }
  void compositeResultFailed() override { note("result failed"); }
  // The line is written before the answer, so a refused card is visible as an attempt too.
  // std::to_string takes the level as an integer, so level 3 reads "3" and not as a character.
  bool makeSkillCard(int32_t slot, uint16_t skill, uint8_t level) override {
    note("skill card " + std::to_string(slot) + " " + std::to_string(skill) + " " +
         std::to_string(level));
    return skillCard;
  }
  void stallRemovePet(int32_t index) override { note("stall remove " + std::to_string(index)); }
  void removeRowLockMarks() override { note("unlock rows"); }
  bool skillPanelShowsPet(int32_t) override { return skillPanelShows; }
  void pointSkillPanel(int32_t index) override { note("skill panel " + std::to_string(index)); }
  void updateBarSkillLevel(uint16_t id, uint8_t from, uint8_t to) override {
    note("bar skill " + std::to_string(id) + " " + std::to_string(from) + " " + std::to_string(to));
  }
  void refreshActionBar() override { note("action bar"); }
  std::string skillName(uint16_t id) override { return "skill" + std::to_string(id); }
  bool setShownCharacterFaith(bool second, uint16_t faith) override {
    note(std::string(second ? "lansquenet" : "pet") + " character faith " + std::to_string(faith));
    return shownCharacter;
  }
  void updateFaithStyle() override { note("faith style"); }
  void joinBattleCallback(int32_t index, int32_t flag) override {
    note("battle callback " + std::to_string(index) + " " + std::to_string(flag));
  }
  // Notes the size of the stream without reading its content, and accepts even an empty one.
  bool acceptPetList(const cvgame::msg::Bytes& stream) override {
    note("accept list " + std::to_string(stream.size()));
    return true;
  }
  int32_t initAddedPet(int32_t index, const cvgame::msg::Bytes& stream) override {
    note("init " + std::to_string(index) + " " + std::to_string(stream.size()));
    return addResult;
  }
  int32_t petTitle(int32_t) override { return title; }
  // Forty characters are long enough that a caller which shortens the name shows it in the
  // "rename" line.
  std::string initialName(int32_t) override { return std::string(40, 'i'); }
  void sendRename(int32_t index, const std::string& name) override {
    note("rename " + std::to_string(index) + " " + name);
  }
  // The monster id goes into the line but does not affect the answer, which is the same task for
  // all.
  int32_t petTask(int32_t mobId) override {
    note("task of " + std::to_string(mobId));
    return task;
  }
  void checkTask(int32_t id) override { note("check task " + std::to_string(id)); }
  void propertyShown(int32_t index, int32_t type) override {
    note("shown " + std::to_string(index) + " " + std::to_string(type));
  }

 private:
  void note(const std::string& line) { calls.push_back(line); }
};

}  // namespace client::dialogs::test
