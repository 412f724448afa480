// The portrait image table of "portrait.xml".
#include "client/hud/portraits/portrait_images.h"

#include <tinyxml.h>

#include <string>
#include <unordered_map>

#include "client/data/data_files.h"
#include "orvix/engine/config.h"
#include "orvix/kernel/logger.h"

namespace client::hud {

namespace {

struct PortraitTable {
  PortraitImage fallback = {"/data/image/icon/portrait/portrait.png", 0, 0, 40, 40};
  std::unordered_map<int32_t, PortraitImage> entries;
  // The file is read once per run: a missing or rootless file is not
  // tried again at every lookup.
  bool read = false;
};

PortraitTable& table() {
  static PortraitTable kept;
  return kept;
}

// The attributes present replace the image's; absent ones keep it.
void readImage(const TiXmlElement& element, PortraitImage& image) {
  if (const char* file = element.Attribute("file")) image.file = file;
  element.QueryIntAttribute("left", &image.left);
  element.QueryIntAttribute("top", &image.top);
  element.QueryIntAttribute("width", &image.width);
  element.QueryIntAttribute("height", &image.height);
}

void readTable(PortraitTable& into) {
  const std::string path = orvix::engine::Config::instance().getConfigPath() + "portrait.xml";
  TiXmlDocument document;
  cvdata::FileFailureLog quiet;
  if (cvdata::LoadVirtualXml(path.c_str(), document, quiet) != cvdata::ReadResult::Read) {
    orvix::kernel::LogInfo("[CDlgPortraitUser::GetPortraintIcon]Create failed, open %s failed\r\n",
                           path.c_str());
    return;
  }
  const TiXmlElement* root = cvdata::RootOf(document);
  if (root == nullptr) {
    orvix::kernel::LogInfo("[CDlgPortraitUser::GetPortraintIcon]no root item. \n");
    return;
  }
  if (const TiXmlElement* fallback = root->FirstChildElement("default")) {
    if (const TiXmlElement* image = fallback->FirstChildElement("image"))
      readImage(*image, into.fallback);
  }
  // Each entry starts from the numbers of the one before it; the file
  // name is the entry's own (empty when it names none).
  PortraitImage previous = into.fallback;
  for (const TiXmlElement* entry = root->FirstChildElement("portrait"); entry != nullptr;
       entry = entry->NextSiblingElement("portrait")) {
    int32_t id = 0;
    entry->QueryIntAttribute("id", &id);
    previous.file.clear();
    readImage(*entry, previous);
    into.entries[id] = previous;
  }
}

}  // namespace

const PortraitImage& PortraitImageOf(int32_t portraitId) {
  PortraitTable& kept = table();
  if (!kept.read) {
    kept.read = true;
    readTable(kept);
  }
  const auto found = kept.entries.find(portraitId);
  return found != kept.entries.end() ? found->second : kept.fallback;
}

void ForgetPortraitImages() { table() = PortraitTable(); }

}  // namespace client::hud
