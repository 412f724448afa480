// Report uploads over FTP (libcurl, passive mode).
#include "orvix/crash/ftp_upload.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "orvix/kernel/logger.h"

namespace orvix::crash {
namespace {

constexpr long kTimeoutMs = 120000;

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using Curl = std::unique_ptr<CURL, CurlDeleter>;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string escaped(CURL* curl, const std::string& text) {
  char* escapedText = curl_easy_escape(curl, text.c_str(), static_cast<int>(text.size()));
  std::string result = escapedText != nullptr ? escapedText : "";
  curl_free(escapedText);
  return result;
}

// ftp://host:port/ and the directory's segments, each escaped, ending in "/".
std::string folderUrl(CURL* curl, const FtpTarget& target) {
  std::string url = "ftp://" + target.host + ":" + std::to_string(target.port) + "/";
  size_t start = 0;
  while (start < target.directory.size()) {
    size_t end = target.directory.find_first_of("/\\", start);
    if (end == std::string::npos) end = target.directory.size();
    if (end > start) url += escaped(curl, target.directory.substr(start, end - start)) + "/";
    start = end + 1;
  }
  return url;
}

// A session with the credentials; the folder is reached by changing into
// each of its parts, and made where missing.
Curl session(const FtpTarget& target) {
  Curl curl(curl_easy_init());
  if (!curl) return curl;
  curl_easy_setopt(curl.get(), CURLOPT_USERNAME, target.user.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PASSWORD, target.password.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_FTP_CREATE_MISSING_DIRS,
                   static_cast<long>(CURLFTP_CREATE_DIR));
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, kTimeoutMs);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, kTimeoutMs);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  return curl;
}

// Logs in and enters the folder (made when missing): a request for the
// folder's listing without its body.
CURLcode enterFolder(CURL* curl, const std::string& url) {
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  return curl_easy_perform(curl);
}

std::string fileName(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  if (name.size() > 259) name.resize(259);
  return name;
}

bool putFile(CURL* curl, const std::string& folder, const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  const std::string url = folder + escaped(curl, fileName(path));
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_READDATA, file.get());
  curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
  if (code != CURLE_OK)
    kernel::LogInfo("[Dump::sendDumpInfoFtp] FtpPutFileA(%s)  failed, errorcode(0x%x)\r\n",
                    path.c_str(), static_cast<unsigned>(code));
  return code == CURLE_OK;
}

}  // namespace

std::optional<FtpTarget> ParseFtpSetting(const std::string& setting) {
  const size_t colon = setting.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const size_t at = setting.find('@', colon + 1);
  if (at == std::string::npos) return std::nullopt;
  FtpTarget target;
  target.user = setting.substr(0, colon);
  target.password = setting.substr(colon + 1, at - colon - 1);
  // The host ends at the first "/" (a directory follows, perhaps with its
  // port) or ":" (the port follows).
  const std::string place = setting.substr(at + 1);
  const size_t hostEnd = place.find_first_of("/:");
  target.host = place.substr(0, hostEnd);
  size_t portColon = hostEnd;
  if (hostEnd != std::string::npos && place[hostEnd] == '/') {
    portColon = place.find(':', hostEnd + 1);
    target.directory = place.substr(
        hostEnd + 1, portColon == std::string::npos ? std::string::npos : portColon - hostEnd - 1);
  }
  if (portColon != std::string::npos) target.port = std::atoi(place.c_str() + portColon + 1);
  return target;
}

bool sendDumpInfoFtp(const FtpTarget& target, const std::vector<std::string>& files) {
  static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  Curl curl = started ? session(target) : Curl();
  if (!curl) {
    kernel::LogInfo("[Dump::sendDumpInfoFtp] InternetOpenA failed\r\n");
    return false;
  }
  FtpTarget loginFolder = target;
  loginFolder.directory.clear();
  const CURLcode connected = enterFolder(curl.get(), folderUrl(curl.get(), loginFolder));
  if (connected != CURLE_OK) {
    kernel::LogInfo("[Dump::sendDumpInfoFtp] InternetConnect %s:%d failed\r\n", target.host.c_str(),
                    target.port);
    return false;
  }
  const std::string folder = folderUrl(curl.get(), target);
  if (!target.directory.empty() && enterFolder(curl.get(), folder) != CURLE_OK) {
    kernel::LogInfo("[Dump::sendDumpInfoFtp] FtpSetCurrentDirectory(%s)  failed\r\n",
                    target.directory.c_str());
    return false;
  }
  for (const std::string& path : files) putFile(curl.get(), folder, path);
  return true;
}

}  // namespace orvix::crash
