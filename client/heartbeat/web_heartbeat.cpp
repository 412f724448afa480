// The web heartbeat's start and its timer.
#include "client/heartbeat/web_heartbeat.h"

#include <string>

#include "orvix/kernel/core_config.h"
#include "orvix/kernel/logger.h"
#include "platform/clock.h"
#include "script/event_dispatcher.h"
#include "zephrin/http_request_mgr.h"

namespace client::heartbeat {

namespace {
// The heartbeat the timer serves. A native timer carries a number, not an
// object, and one heartbeat runs per process.
WebHeartbeat* activeHeartbeat = nullptr;

// True (stop) once the heartbeat that registered the timer is gone.
bool OnWebHeartbeatTimer(uint32_t) {
  if (activeHeartbeat == nullptr) return true;
  activeHeartbeat->OnHeartBeatTimer();
  return false;
}
}  // namespace

WebHeartbeat::~WebHeartbeat() {
  // Only the heartbeat being served clears the pointer; destroying one that never started leaves
  // the running one's timer alone.
  if (activeHeartbeat == this) activeHeartbeat = nullptr;
}

zephrin::HttpRequestMgr& WebHeartbeat::requests() const {
  return hooks_.requests != nullptr ? *hooks_.requests : zephrin::HttpRequestMgr::instance();
}

orvix::kernel::EventDispatcher& WebHeartbeat::timers() const {
  return hooks_.timers != nullptr ? *hooks_.timers : orvix::kernel::getScriptListenerRegistry();
}

bool WebHeartbeat::StartHeartBeat(const LaunchParamLookup& getLaunchParam,
                                  const std::string& account) {
  if (running_) return true;
  // Tested before anything is changed; applyLaunchParams relies on it when it dereferences the
  // same parameter.
  if (getLaunchParam("area_sign") == nullptr) return false;
  // The store's settings come first and the launch parameters go over them. In the other order the
  // store would override the launcher.
  LoadHeartbeatSettings(
      hooks_.config != nullptr ? *hooks_.config : orvix::kernel::CoreConfig::instance(), settings_);
  applyLaunchParams(getLaunchParam, account);
  // Checks the merged result, so a host from either source will do. It also fills port_, which the
  // first heartbeat below needs.
  if (!usable()) return false;
  zephrin::HttpRequestMgr& manager = requests();
  // A manager that already has threads is used as it is; only an idle one is started here.
  if (manager.threadCount() == 0 && !manager.initialize(1)) return false;
  // Set only when every check has passed, so a failed start can be tried again. The settings taken
  // by the failed attempt remain, though.
  running_ = true;
  activeHeartbeat = this;
  // The first heartbeat goes out directly, before the timer is registered.
  OnHeartBeatTimer();
  timers().addTimer(kTimerName, settings_.intervalSeconds, &OnWebHeartbeatTimer, 0);
  return true;
}

void WebHeartbeat::applyLaunchParams(const LaunchParamLookup& getLaunchParam,
                                     const std::string& account) {
  settings_.account = HeartbeatAccount(account);
  // Host, port and uri change as a group: without a host parameter the other two are not even
  // read. With a host but no port the port from the settings stays, while a missing uri goes back
  // to the default.
  if (const std::string* host = getLaunchParam("heart_beat_host")) {
    settings_.host = *host;
    if (const std::string* port = getLaunchParam("heart_beat_port")) settings_.port = *port;
    const std::string* uri = getLaunchParam("heart_beat_uri");
    settings_.uri = uri != nullptr ? *uri : kDefaultUri;
  }
  // Not null here: StartHeartBeat has already returned when the parameter is absent.
  settings_.areaSign = *getLaunchParam("area_sign");
  if (const std::string* fromLy = getLaunchParam("from_ly"))
    settings_.fromLy = HeartbeatFromLy(*fromLy);
  if (const std::string* time = getLaunchParam("heart_beat_time")) {
    // Anything but a positive number would send a heartbeat every frame.
    if (!ParseHeartbeatInterval(*time, settings_.intervalSeconds))
      orvix::kernel::LogInfo(
          "[StartHeartBeat]: heart_beat_time is not a positive number; the interval stays %g "
          "seconds.\r\n",
          static_cast<double>(settings_.intervalSeconds));
  }
}

// Reports one problem per call, the first in the order host, "pub_key", signing key, port. The
// account is not tested here; OnHeartBeatTimer does that.
bool WebHeartbeat::usable() {
  const char* missing = settings_.host.empty()      ? kHostSetting
                        : settings_.pubKey.empty()  ? kPubKeySetting
                        : settings_.signKey.empty() ? kSignKeySetting
                                                    : nullptr;
  if (missing != nullptr) {
    orvix::kernel::LogError("[StartHeartBeat]: the setting %s is empty; no heartbeat.\r\n",
                            missing);
    return false;
  }
  // Stores the number in port_ on success; requests use that, not the text.
  if (!ParseHeartbeatPort(settings_.port, port_)) {
    orvix::kernel::LogError(
        "[StartHeartBeat]: the port is not a number from 1 to 65535; no "
        "heartbeat.\r\n");
    return false;
  }
  return true;
}

void WebHeartbeat::OnHeartBeatTimer() {
  // Ends only this tick. The timer goes on, so an empty account logs the error at each one.
  if (settings_.account.empty()) {
    orvix::kernel::LogError("[onTimerWebHeartBeat]: account is empty. \r\n");
    return;
  }
  const int64_t seconds = hooks_.now != nullptr ? hooks_.now() : platform::calendarSeconds();
  // One text serves both the "time" value and the token, so the two agree even if the clock moves
  // on meanwhile.
  const std::string timeText = std::to_string(static_cast<uint32_t>(seconds));
  const zephrin::HttpQueryParams query{{"pub_key", settings_.pubKey},
                                       {"sid", settings_.sid},
                                       {"area_sign", settings_.areaSign},
                                       {"from_ly", settings_.fromLy},
                                       {"account", settings_.account},
                                       {"time", timeText},
                                       {"token", HeartbeatToken(settings_, timeText)}};
  // A refused request has logged its reason; the next tick sends the next.
  requests().addHttpGetRequest(&zephrin::WebHeartbeatCallback, nullptr, 0, settings_.host.c_str(),
                               port_, settings_.uri.c_str(), &query);
}

}  // namespace client::heartbeat
