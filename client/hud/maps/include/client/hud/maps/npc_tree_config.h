#pragma once
// The world map's NPC folders from "npctree.xml" in the data folder: root
// "root", elements "npctree" with "index", "show" and "caption", each with
// "type" children of "id" and "show" (missing integers count as 0). A
// folder of index above 0 shown (show 1) takes its shown types of id 1 and
// above (a later folder wins a type); a folder that took a type keeps its
// caption ("N/A" when missing). Main thread only.
#include <cstdint>
#include <map>
#include <string>

class TiXmlDocument;

namespace client::hud {

struct NpcTreeConfig {
  std::map<int32_t, std::string> folderCaptions;  // folder index -> caption
  std::map<int32_t, int32_t> typeToFolder;        // NPC type -> folder index
};

// The folders of a document; no root and a folder without "index" write
// their Error lines.
NpcTreeConfig NpcTreeConfigOf(const TiXmlDocument& document);
// The folders of the data folder's "npctree.xml"; a file that cannot be
// read writes its Error line and gives none.
NpcTreeConfig LoadNpcTreeConfig();

}  // namespace client::hud
