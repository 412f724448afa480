// The world map's NPC folders read from "npctree.xml".
#include "client/hud/maps/npc_tree_config.h"

#include <tinyxml.h>

#include "client/data/data_files.h"
#include "orvix/kernel/logger.h"

namespace client::hud {
namespace {

// Turns the folder elements of an XML document into two maps, NPC type to folder index and folder
// index to caption. Loading the file and reading the document are separate steps, and either one
// failing logs an error and yields an empty config.
int32_t integerOr0(const TiXmlElement& element, const char* name) {
  return cvdata::FieldOr<int32_t>(element, name, 0);
}

void readFolder(const TiXmlElement& folder, int32_t index, NpcTreeConfig& config) {
  bool took = false;
  for (const TiXmlElement* type = folder.FirstChildElement("type"); type != nullptr;
       type = type->NextSiblingElement("type")) {
    const int32_t id = integerOr0(*type, "id");
    if (id < 1 || integerOr0(*type, "show") != 1) continue;
    // A type listed in several folders ends up in the last one read.
    config.typeToFolder[id] = index;
    took = true;
  }
  // A folder without a single shown type gets no caption entry, so it never appears among the
  // captions.
  if (!took) return;
  const char* caption = folder.Attribute("caption");
  config.folderCaptions[index] = caption != nullptr ? caption : "N/A";
}

}  // namespace

NpcTreeConfig NpcTreeConfigOf(const TiXmlDocument& document) {
  NpcTreeConfig config;
  const TiXmlElement* root = cvdata::RootOf(document);
  if (root == nullptr) {
    orvix::kernel::LogError("[CDlgMap::loadNPCTreeConfig]no root item.\r\n");
    return config;
  }
  for (const TiXmlElement* folder = root->FirstChildElement("npctree"); folder != nullptr;
       folder = folder->NextSiblingElement("npctree")) {
    int32_t index = 0;
    if (!cvdata::ReadField(*folder, "index", index)) {
      orvix::kernel::LogError("[CDlgMap::loadNPCTreeConfig] index not found!\r\n");
      continue;
    }
    // Index 0 is refused because the map's folder lookup returns 0 for a type that is in no
    // folder.
    if (index > 0 && integerOr0(*folder, "show") == 1) readFolder(*folder, index, config);
  }
  return config;
}

NpcTreeConfig LoadNpcTreeConfig() {
  cvdata::FileFailureLog failures;
  const std::string path = cvdata::DataDirectory() + "npctree.xml";
  TiXmlDocument document;
  if (cvdata::LoadVirtualXml(path.c_str(), document, failures) != cvdata::ReadResult::Read) {
    orvix::kernel::LogError("[CDlgMap::loadNPCTreeConfig] open file<%s> failed!\r\n", path.c_str());
    return {};
  }
  return NpcTreeConfigOf(document);
}

}  // namespace client::hud
