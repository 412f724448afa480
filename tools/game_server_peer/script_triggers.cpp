// The world scripts sent on cue: once a trigger's file exists after the
// first map-loaded request, its script goes out as it would have at that
// request, the questions that wait for the other role's detail at once.
#include <filesystem>
#include <system_error>

#include "login_road.h"

namespace orvix::testpeer {

bool LoginRoadPeer::triggers(WorldScript script) const {
  for (const LoginRoadConfig::ScriptTrigger& trigger : config_.triggers)
    if (trigger.script == script) return true;
  return false;
}

void LoginRoadPeer::sendTriggeredScripts() {
  if (!scriptsSent_) return;
  triggered_.resize(config_.triggers.size(), false);
  for (size_t k = 0; k < config_.triggers.size(); ++k) {
    if (triggered_[k]) continue;
    const LoginRoadConfig::ScriptTrigger& trigger = config_.triggers[k];
    std::error_code error;
    if (!std::filesystem::exists(trigger.file, error)) continue;
    triggered_[k] = true;
    // From now on the script answers the client as one given from the
    // start does.
    if (!runs(trigger.script)) config_.worldScripts.push_back(trigger.script);
    switch (trigger.script) {
      case WorldScript::Trade: tradeAsked_ = false, askTrade(); break;
      case WorldScript::Team: teamAsked_ = false, askTeam(); break;
      case WorldScript::Duel: duelAsked_ = false, askDuel(); break;
      default:
        for (const Bytes& message : scriptMessages(trigger.script)) sendAnswer(message);
        if (trigger.script == WorldScript::Skills) startSkills();
        if (trigger.script == WorldScript::Quests) startQuests();
        break;
    }
  }
}

}  // namespace orvix::testpeer
