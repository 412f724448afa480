// Usage reports and the installation's id.
#include "launcher/core/usage_report.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "launcher/core/launch_url.h"
#include "orvix/netio/http_download.h"
#include "platform/files.h"
#include "platform/random_source.h"
#include "platform/user_folders.h"

namespace launcher::core {

namespace {

bool isIdText(const std::string& text) {
  if (text.size() != 32) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

std::string UsageReportUrl(const std::string& reportUrl, const std::string& game, int type,
                           int code, const std::string& label, const std::string& installId) {
  return reportUrl + "?game=" + EscapeUrlComponent(game) + "&type=" + std::to_string(type) +
         "&code=" + std::to_string(code) + "&demo=" + EscapeUrlComponent(label) +
         "&mac=" + EscapeUrlComponent(installId);
}

std::string UserInstallIdFile() { return platform::userConfigFolder() + "/ov_launcher/install_id"; }

std::string LoadInstallId(const std::string& idFile) {
  std::ifstream in(idFile);
  std::string stored;
  if (in >> stored && isIdText(stored)) return stored;
  uint8_t bytes[16];
  if (!platform::randomBytes(bytes, sizeof bytes)) return "";
  std::string id;
  char digits[3];
  for (const uint8_t byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", byte);
    id += digits;
  }
  const std::string line = id + "\n";
  if (!platform::makeParentDirs(idFile.c_str()) ||
      !platform::writeWholeFile(idFile.c_str(), line.data(), line.size()))
    return "";
  return id;
}

void UsageReporter::init(const std::string& reportUrl, const std::string& game,
                         const std::string& installId, Fetch fetch) {
  reportUrl_ = reportUrl;
  game_ = game;
  installId_ = installId;
  fetch_ = std::move(fetch);
}

void UsageReporter::send(const char* label, int type, int code) const {
  if (reportUrl_.empty() || !fetch_) return;
  fetch_(UsageReportUrl(reportUrl_, game_, type, code, label, installId_));
}

UsageReporter::Fetch DownloaderReportFetch(uint32_t timeoutMs) {
  return [timeoutMs](const std::string& url) {
    char name[64];
    std::snprintf(name, sizeof name, "/ov_report_%08x.tmp", platform::randomWord());
    orvix::netio::DownloadFileInfo info;
    info.url = url;
    info.savePath = platform::temporaryDirectory() + name;
    info.flags = orvix::netio::DLF_TIMEOUT | orvix::netio::DLF_DELETE_ON_FAIL;
    info.timeoutMs = timeoutMs;
    orvix::netio::HTTPDownloadFile(info);
    platform::removeFile(info.savePath.c_str());
  };
}

}  // namespace launcher::core
