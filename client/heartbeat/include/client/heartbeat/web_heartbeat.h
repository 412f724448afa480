#pragma once
// The web heartbeat: a signed GET that tells the publisher's web service
// that the player is online, sent once when the launch parameters have been
// applied and then on the script timer "timer_web_heart_beat". It runs only
// when the launcher passes "area_sign". Requests go through the game-logic
// library's HTTP request manager; its callback logs the answer with the
// query values hidden, and nothing else logs the request.
#include <cstdint>
#include <functional>
#include <string>

#include "client/heartbeat/heartbeat_settings.h"

namespace orvix::kernel {
class EventDispatcher;
}
namespace zephrin {
class HttpRequestMgr;
}

namespace client::heartbeat {

inline constexpr const char* kTimerName = "timer_web_heart_beat";

// A launch parameter by key (any letter case), or null when absent.
using LaunchParamLookup = std::function<const std::string*(const std::string& key)>;

class WebHeartbeat {
 public:
  // What the heartbeat runs on; a null member takes the process's own.
  struct Hooks {
    zephrin::HttpRequestMgr* requests = nullptr;        // HttpRequestMgr::instance()
    orvix::kernel::EventDispatcher* timers = nullptr;   // getScriptListenerRegistry()
    const orvix::kernel::CoreConfig* config = nullptr;  // CoreConfig::instance()
    int64_t (*now)() = nullptr;  // seconds since 1970: platform::calendarSeconds
  };

  WebHeartbeat() = default;
  explicit WebHeartbeat(Hooks hooks) : hooks_(hooks) {}
  // A running heartbeat's timer stops at its next tick.
  ~WebHeartbeat();
  WebHeartbeat(const WebHeartbeat&) = delete;
  WebHeartbeat& operator=(const WebHeartbeat&) = delete;

  // Without "area_sign" false, and nothing else happens. Otherwise takes the
  // deployment's settings and the launch parameters, starts the request
  // manager with one worker, sends one heartbeat and registers the timer.
  // False with an Error line when host, "pub_key", signing key or port are
  // missing or unusable. A second call changes nothing.
  bool StartHeartBeat(const LaunchParamLookup& getLaunchParam, const std::string& account);
  // One heartbeat: with an empty account an Error line and no request.
  void OnHeartBeatTimer();

  const HeartbeatSettings& settings() const { return settings_; }
  bool running() const { return running_; }

 private:
  // Steps 3 to 7: the account and the launch parameters over the settings.
  void applyLaunchParams(const LaunchParamLookup& getLaunchParam, const std::string& account);
  // False with an Error line when the settings cannot make a request.
  bool usable();
  zephrin::HttpRequestMgr& requests() const;
  orvix::kernel::EventDispatcher& timers() const;

  Hooks hooks_;
  HeartbeatSettings settings_;
  uint16_t port_ = 0;
  bool running_ = false;
};

}  // namespace client::heartbeat
