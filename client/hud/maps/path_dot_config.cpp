// The route dots' look read from "pathdot.xml".
#include "client/hud/maps/path_dot_config.h"

#include <tinyxml.h>

#include <string>

#include "client/data/data_files.h"
#include "orvix/kernel/logger.h"

namespace client::hud {
namespace {

// Reads the look of the route dots from XML on first request and keeps it in one shared object.
// Only the entry with id 0 is used, and type 0 is the only one handed out. Missing attributes are
// logged one by one and do not stop the rest of the entry from being read.
constexpr const char* kFileName = "pathdot.xml";

void missingAttribute(const char* name, int32_t id) {
  orvix::kernel::LogError(
      "[PathDotConfig::loadConfig] pathinfo's attribute <%s> not found! id<%d>\r\n", name, id);
}

void readInteger(const TiXmlElement& element, const char* name, int32_t id, int32_t& field) {
  if (!cvdata::ReadField(element, name, field)) missingAttribute(name, id);
}

void readText(const TiXmlElement& element, const char* name, int32_t id, std::string& field) {
  // Checked first so that a missing attribute leaves the field as it was instead of overwriting
  // it.
  if (element.Attribute(name) == nullptr) {
    missingAttribute(name, id);
    return;
  }
  field = cvdata::AttributeText(element, name);
}

void readEntry(const TiXmlElement& element, int32_t id, PathDotInfo& info) {
  if (!cvdata::AttributeFloat(element, "length", info.length)) missingAttribute("length", id);
  readInteger(element, "width", id, info.width);
  readInteger(element, "height", id, info.height);
  readInteger(element, "destwidth", id, info.destWidth);
  readInteger(element, "destheight", id, info.destHeight);
  readText(element, "style", id, info.style);
  readText(element, "deststyle", id, info.destStyle);
  // Set even when attributes were missing; it says that the entry was found, not that it is
  // complete.
  info.loaded = true;
}

}  // namespace

PathDotInfo PathDotInfoOf(const TiXmlDocument& document) {
  PathDotInfo info;
  const TiXmlElement* root = cvdata::RootOf(document);
  if (root == nullptr) {
    orvix::kernel::LogError("[PathDotConfig::loadConfig]no root item.\r\n");
    return info;
  }
  for (const TiXmlElement* entry = root->FirstChildElement("pathinfo"); entry != nullptr;
       entry = entry->NextSiblingElement("pathinfo")) {
    // Starts at 1 so that an entry without an id is not taken for entry 0.
    int32_t id = 1;
    if (!cvdata::ReadField(*entry, "id", id))
      orvix::kernel::LogError(
          "[PathDotConfig::loadConfig] pathinfo's attribute <id> not found!\r\n");
    if (id == 0) readEntry(*entry, id, info);
  }
  if (!info.loaded)
    orvix::kernel::LogError("[PathDotConfig::loadConfig] pathinfo <%d> not found in config!\r\n",
                            0);
  return info;
}

PathDotConfig& PathDotConfig::instance() {
  static PathDotConfig config;
  return config;
}

void PathDotConfig::forget() { instance() = PathDotConfig(); }

const PathDotInfo* PathDotConfig::getPathDotInfo(int32_t type) {
  if (!read_) loadConfig();
  if (type != 0) {
    orvix::kernel::LogError("[PathDotConfig::getPathDotInfo] invalid type<%d>\r\n", type);
    return nullptr;
  }
  // Points into the shared object and is not null even when loading failed; the fields then hold
  // their defaults.
  return &info_;
}

void PathDotConfig::loadConfig() {
  // Set before the file is opened, so a failed load is not tried again on each call; forget()
  // resets it.
  read_ = true;
  const std::string path = cvdata::DataDirectory() + kFileName;
  TiXmlDocument document;
  if (cvdata::LoadVirtualXml(path.c_str(), document, failures_) != cvdata::ReadResult::Read) {
    orvix::kernel::LogError("[PathDotConfig::loadConfig] open file<%s> failed!\r\n", path.c_str());
    return;
  }
  info_ = PathDotInfoOf(document);
}

}  // namespace client::hud
