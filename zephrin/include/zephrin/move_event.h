#pragma once
// NPC types that react when the player walks into or out of an area around
// them, loaded from "/config/playermoveevent.xml": per NPC type id the
// shape of the area and ordered sets of entry and exit actions. Main thread.
#include <cstdint>
#include <map>
#include <string>

class TiXmlElement;

namespace zephrin {

struct MoveEventExecuteConfig {
  int32_t order = 0;
  bool in_sa = false;  // true only for an "in_sa" of exactly 1
  int32_t func = 0;
  float value[4] = {0, 0, 0, 0};

  // False with an Error line when "order" or "func" is missing.
  bool init(const TiXmlElement& element);
};

struct MoveEventConfig {
  enum CheckType : int32_t { kBox = 1, kCylinder = 2, kCircle = 3 };

  int32_t npcid = 0;
  int32_t _nCheckType = 0;
  int32_t sensibility = 0;
  float para[3] = {0, 0, 0};
  std::map<int32_t, MoveEventExecuteConfig> executein;
  std::map<int32_t, MoveEventExecuteConfig> executeout;

  // Reads the "event" element into this record (present attributes
  // overwrite, actions are added or replaced by order). False with an Error
  // line when "npcid", "checktype" or "sensibility" is missing; a bad
  // action is logged and skipped.
  bool init(const TiXmlElement& element);

  // Whether pos lies in the area around center (y is the height), widened
  // by the tolerance; an unknown check type logs an Error line and is false.
  bool checkPosInArea(const float center[3], const float pos[3], float tolerance) const;
  bool hasInSaExecuteIn() const;
  bool hasInSaExecuteOut() const;
};

class MoveEventConfigMgr {
 public:
  static constexpr const char* kDefaultPath = "/config/playermoveevent.xml";

  explicit MoveEventConfigMgr(std::string path = kDefaultPath) : path_(std::move(path)) {}

  // The process-wide manager; tries to load on every call until it has.
  static MoveEventConfigMgr& getInstance();

  // True once loaded. A missing file logs an Error line and answers false;
  // the next call tries again. Malformed XML loads as an empty file.
  bool loadConfig();
  // Null when the type has no configuration.
  const MoveEventConfig* getMoveEventConfig(int32_t npcid) const;
  const std::map<int32_t, MoveEventConfig>& events() const { return events_; }
  bool loaded() const { return loaded_; }
  // Reads the events of a file's text into the map (what loadConfig does
  // with the file).
  void readEvents(const char* text);

 private:
  std::string path_;
  std::map<int32_t, MoveEventConfig> events_;
  bool loaded_ = false;
};

// The numbers of the file: decimal text as the C library reads it (leading
// spaces, a sign, digits up to the first other character; no number is 0),
// an integer too large for 32 bits clamped to the nearest limit, a fraction
// outside the float range as an infinity.
int32_t parseMoveEventInt(const char* text);
float parseMoveEventFloat(const char* text);

}  // namespace zephrin
