#pragma once
// "charkeyframe.xml" texts written from plans, apart from the node's
// reader: a root element, an optional "default" element and "char"
// elements, each holding "action" elements with "id", "animation", "time"
// and "ktime" attributes. An empty field is left out of the element.
#include <string>
#include <vector>

namespace orvix::test {

struct KeyframeConfigAction {
  std::string id;  // as written; empty: no "id" attribute
  std::string animation;
  std::string time;
  std::string ktime;
};

struct KeyframeConfigModel {
  std::string file;  // empty: no "file" attribute
  std::vector<KeyframeConfigAction> actions;
};

struct KeyframeConfigPlan {
  bool root = true;
  bool hasDefault = true;
  std::vector<KeyframeConfigAction> defaults;
  std::vector<KeyframeConfigModel> models;
};

inline std::string KeyframeConfigAttribute(const char* name, const std::string& value) {
  return value.empty() ? std::string() : std::string(" ") + name + "=\"" + value + "\"";
}

inline std::string KeyframeConfigActions(const std::vector<KeyframeConfigAction>& actions) {
  std::string text;
  for (const KeyframeConfigAction& a : actions)
    text += "    <action" + KeyframeConfigAttribute("id", a.id) +
            KeyframeConfigAttribute("animation", a.animation) +
            KeyframeConfigAttribute("time", a.time) + KeyframeConfigAttribute("ktime", a.ktime) +
            "/>\n";
  return text;
}

inline std::string KeyframeConfigFile(const KeyframeConfigPlan& plan) {
  const std::string top = plan.root ? "root" : "config";
  std::string text = "<?xml version=\"1.0\"?>\n<" + top + ">\n";
  if (plan.hasDefault)
    text += "  <default>\n" + KeyframeConfigActions(plan.defaults) + "  </default>\n";
  for (const KeyframeConfigModel& m : plan.models)
    text += "  <char" + KeyframeConfigAttribute("file", m.file) + ">\n" +
            KeyframeConfigActions(m.actions) + "  </char>\n";
  return text + "</" + top + ">\n";
}

}  // namespace orvix::test
