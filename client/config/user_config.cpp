// Reading and saving config.xml, and the launcher's display variables.
#include "client/config/user_config.h"

#include <tinyxml.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "client/config/local_file.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/kernel_dir.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/xml_file.h"

namespace client::config {
namespace {

using orvix::kernel::LogInfo;

constexpr const char* kWindowedIndex = "RESOLUTION_INDEX_WINDOWED";
constexpr const char* kFullScreenIndex = "RESOLUTION_INDEX_FULLSCREEN";
constexpr const char* kFullScreen = "IS_FULL_SCREEN";

// The launcher's file as the variable store names it: relative to the
// kernel folder.
std::string launcherFileName(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty() || path.front() != '/') return path;
  std::error_code error;
  const fs::path relative = fs::relative(path, q5Kernel_GetKernelDir(), error);
  return error ? path : relative.string();
}

// Loads a document; false when the file cannot be opened or is malformed.
// A failed parse leaves what it read in the document, so a fallback
// starts from an empty one.
bool loadDocument(const std::string& path, TiXmlDocument& document) {
  document.Clear();
  document.ClearError();
  return LoadXML(path.c_str(), document) && !document.Error();
}

}  // namespace

UserConfig& UserConfig::instance() {
  static UserConfig config;
  return config;
}

// "Clear the attributes to normal": a read-only config.xml becomes writable
// so that it can be saved later. Only a regular file inside the local folder
// is touched; a link or a path that leads elsewhere is left alone.
void UserConfig::clearAttributes() const {
  MakeLocalFileWritable("CDlgSystem", configPath(), paths_.localFolder);
}

bool UserConfig::readConfigXML() {
  clearAttributes();
  TiXmlDocument document;
  if (!loadDocument(configPath(), document) &&
      !loadDocument(paths_.engineFolder + "configdef.xml", document)) {
    LogInfo(
        "[CDlgSystem::readConfigXML]Create failed, open /data/config/config.xml|configdef.xml "
        "failed\n");
    return false;
  }
  return readSections(document);
}

bool UserConfig::readSections(const TiXmlDocument& document) const {
  const TiXmlElement* root = document.FirstChildElement("root");
  if (root == nullptr) return false;
  for (const ConfigSection& section : sections_) {
    const TiXmlElement* element = root->FirstChildElement(section.name.c_str());
    if (element != nullptr && section.read) section.read(*element);
  }
  return true;
}

void UserConfig::buildDocument(TiXmlDocument& document) const {
  document.Clear();
  document.InsertEndChild(TiXmlDeclaration("1.0", "utf-8", "yes"));
  TiXmlElement root("root");
  for (const ConfigSection& section : sections_) {
    TiXmlElement element(section.name.c_str());
    if (section.write) section.write(element);
    root.InsertEndChild(element);
  }
  document.InsertEndChild(root);
}

bool UserConfig::saveConfigXML() {
  TiXmlDocument document;
  buildDocument(document);
  clearAttributes();
  const std::string path = configPath();
  // A new local folder may not have its "config" folder yet.
  if (orvix::kernel::q5VFS* files = q5Kernel_GetKernelServer()->GetFileSystem())
    files->ForceCreateDir(paths_.userFolder.c_str());
  if (SaveXML(path.c_str(), document)) return true;
  if (hooks_.addSysLog != nullptr) {
    char line[1024];
    std::snprintf(line, sizeof line, "Save to '%s' failed.", path.c_str());
    hooks_.addSysLog(line);
  }
  return false;
}

LauncherDisplay readLauncherDisplay(const std::string& path, bool readFullScreen) {
  orvix::kernel::CoreConfig file(launcherFileName(path).c_str());
  LauncherDisplay display;
  file.tryGetIntegerVar(kWindowedIndex, &display.windowedModeIndex);
  file.tryGetIntegerVar(kFullScreenIndex, &display.fullScreenModeIndex);
  if (readFullScreen) file.tryGetIntegerVar(kFullScreen, &display.fullScreen);
  return display;
}

bool writeLauncherDisplay(const std::string& path, const LauncherDisplay& display,
                          bool writeFullScreen) {
  orvix::kernel::CoreConfig file(launcherFileName(path).c_str());
  file.setIntegerVar(kWindowedIndex, display.windowedModeIndex);
  file.setIntegerVar(kFullScreenIndex, display.fullScreenModeIndex);
  if (writeFullScreen) file.setIntegerVar(kFullScreen, display.fullScreen);
  if (file.save()) return true;
  LogInfo("[CDlgSystem_DisplayConfig] save %s failed.\r\n", file.fileName().c_str());
  return false;
}

std::string resolutionText(const DisplayMode* modes, int count, int index, int defaultIndex) {
  if (modes == nullptr || count <= 0) return {};
  if (index < 0 || index >= count) index = defaultIndex;
  if (index < 0 || index >= count) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%d*%d", modes[index].width, modes[index].height);
  return text;
}

}  // namespace client::config
