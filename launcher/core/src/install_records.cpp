// Reading and writing the install records.
#include "launcher/core/install_records.h"

#include <tinyxml.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "launcher/core/cache_folder.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/xml_text.h"
#include "platform/files.h"
#include "platform/random_source.h"
#include "platform/user_folders.h"

namespace launcher::core {

namespace {

// A record names a product folder and an absolute path without control
// characters; others cannot have been written by a launcher.
bool usableRecord(const std::string& product, const std::string& path) {
  if (!IsPlainProductId(product) || path.empty() || path[0] != '/') return false;
  for (const char c : path)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

bool ParseInstallRecords(const std::string& text, InstallRecords& out) {
  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, text, "the install records");
  const TiXmlElement* root = document.RootElement();
  if (document.Error() || root == nullptr || root->ValueStr() != "root") return false;
  for (const TiXmlElement* app = root->FirstChildElement("app"); app != nullptr;
       app = app->NextSiblingElement("app")) {
    const char* product = app->Attribute("productuid");
    const char* path = app->Attribute("path");
    if (product != nullptr && path != nullptr && usableRecord(product, path)) out[product] = path;
  }
  return true;
}

std::string FormatInstallRecords(const InstallRecords& records) {
  TiXmlDocument document;
  auto* root = new TiXmlElement("root");  // the document owns its nodes
  document.LinkEndChild(root);
  for (const auto& [product, path] : records) {
    auto* app = new TiXmlElement("app");
    app->SetAttribute("productuid", product);
    app->SetAttribute("path", path);
    root->LinkEndChild(app);
  }
  TiXmlPrinter printer;
  printer.SetIndent("    ");
  document.Accept(&printer);
  return printer.Str();
}

InstallRecordFiles InstallRecordFiles::ForUser(const std::string& launcherFolder) {
  InstallRecordFiles files;
  files.besideLauncher = launcherFolder + "/config.xml";
  for (const std::string& folder : platform::systemConfigFolders())
    files.systemFiles.push_back(folder + "/ov_launcher/config.xml");
  files.userFile = platform::userConfigFolder() + "/ov_launcher/config.xml";
  return files;
}

namespace {

void readInto(const std::string& path, InstallRecords& records) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return;
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (text.empty()) return;
  if (!ParseInstallRecords(text, records))
    orvix::kernel::LogError("[LoadInstallRecords] %s does not read.\r\n", path.c_str());
}

}  // namespace

std::string CurrentDirInstallPath(const std::string& launcherFolder) {
  std::string folder = launcherFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return "";
  std::string name = folder.substr(slash + 1);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name != "system") return "";
  return folder.substr(0, slash + 1);
}

InstallRecords LoadInstallRecords(const InstallRecordFiles& files) {
  InstallRecords records;
  readInto(files.besideLauncher, records);
  // The first system folder is the most important, so it is read last.
  for (auto it = files.systemFiles.rbegin(); it != files.systemFiles.rend(); ++it)
    readInto(*it, records);
  readInto(files.userFile, records);
  return records;
}

bool SaveInstallRecords(const InstallRecordFiles& files, const InstallRecords& records) {
  const std::string text = FormatInstallRecords(records);
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%08x", platform::randomWord());
  const std::string temporary = files.userFile + suffix;
  const bool written = platform::makeParentDirs(files.userFile.c_str()) &&
                       platform::writeWholeFile(temporary.c_str(), text.data(), text.size()) &&
                       platform::movePath(temporary.c_str(), files.userFile.c_str());
  if (!written) {
    platform::removeFile(temporary.c_str());
    orvix::kernel::LogError("[SaveInstallRecords] %s cannot be written.\r\n",
                            files.userFile.c_str());
  }
  return written;
}

}  // namespace launcher::core
