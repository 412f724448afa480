/*
 * Both classes turn a call into one string, put their own prefix before it and pass it to a
 * Recorder they hold by reference, so the recorder must outlive them. With distinct prefixes, one
 * recorder can serve both and its lines still show which interface was called. The plain queries
 * note nothing and answer from public fields, which a test sets before it runs the code under
 * test.
 */
#pragma once
// The GM console's fakes, without a test framework (the chat lines' fuzz
// target uses them too): client-side targets and a dialog port that note
// each call as "<call> <arguments>" in a recorder, the effect's answers
// given by the test.
#include <string>

#include "client/game/world/game_dialog_port.h"
#include "client/game/world/gm_console_targets.h"
#include "game_fakes.h"

namespace cvgame::world::test {

class RecordingConsoleTargets : public GmConsoleTargets {
 public:
  explicit RecordingConsoleTargets(Recorder& recorder) : recorder_(recorder) {}
  // The comma operator notes the call first and then yields true, so the caller sees success
  // whatever the file name.
  bool playVideo(const std::string& file) override { return note("video " + file), true; }
  bool playCameraPath(const std::string& file, orvix::engine::Ntransform* node) override {
    // The node is compared with null and never dereferenced, so a test may pass a pointer to no
    // usable object.
    return note("camera " + file + (node != nullptr ? " node" : " none")), true;
  }
  void setBloom(bool on) override { note(on ? "bloom on" : "bloom off"); }
  void reloadEffectTable() override { note("reload effects"); }
  void reloadStringTable() override { note("reload strings"); }
  bool renewScript(const std::string& file) override { return note("renew " + file), true; }
  bool runEffectScriptFile(const std::string& file) override {
    return note("effect script " + file), true;
  }
  int32_t addEffect(const std::string& name, CClientCharBase& user,
                    CClientCharBase* target) override {
    // A missing target is noted as "-", so an effect "fire" by "ann" without one gives
    // "console:effect fire ann -".
    note("effect " + name + " " + user.Name + " " + (target != nullptr ? target->Name : "-"));
    return effectId;
  }
  int32_t addEffectAtUser(const std::string& name, CClientCharBase& user) override {
    note("effect at " + name + " " + user.Name);
    return effectId;
  }
  bool effectStopsItself(const std::string&) override { return stopsItself; }
  void setEffectLife(int32_t id, float seconds) override {
    // std::to_string writes a float with six decimals: id 7 and 2.5 seconds give "life 7
    // 2.500000", which an expected string must match.
    note("life " + std::to_string(id) + " " + std::to_string(seconds));
  }
  void togglePortrait3d() override { note("portrait3d"); }
  void showBattleBonus() override { note("battle bonus"); }
  bool saveDump(const char* prefix) override { return note(std::string("dump ") + prefix), true; }

  static constexpr const char* kPrefix = "console:";
  // Both ways of adding an effect return this same id, so repeated effects can't be told apart by
  // it.
  int32_t effectId = 7;
  bool stopsItself = false;

 private:
  void note(const std::string& call) { recorder_.note(kPrefix + call); }
  Recorder& recorder_;
};

class GmRecordingPort : public GameDialogPort {
 public:
  explicit GmRecordingPort(Recorder& recorder) : recorder_(recorder) {}
  bool mallShown() override { return mallShownNow; }
  void hideMall() override { note("hide mall"); }
  void requestMallOpen() override { note("open mall"); }
  void requestMailList() override { note("mail list"); }
  void setHomeFeedTime(int32_t value) override { note("feed time " + std::to_string(value)); }
  void setManufactureProfession(int32_t profession, int32_t subType) override {
    note("manufacture " + std::to_string(profession) + " " + std::to_string(subType));
  }
  void showQuestLog(bool shown) override { note(shown ? "quest log shown" : "quest log hidden"); }
  void refreshUserHPMP() override { note("refresh HP MP"); }

  static constexpr const char* kPrefix = "port:";
  // Hiding or opening the mall leaves this flag as it is; a test that needs the new state sets it
  // itself.
  bool mallShownNow = false;

 private:
  void note(const std::string& call) { recorder_.note(kPrefix + call); }
  Recorder& recorder_;
};

}  // namespace cvgame::world::test
