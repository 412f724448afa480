#pragma once
// Reports of a game start's steps to the page's report address, one GET
// each. In place of a hardware address the "mac" field carries a random id
// of this installation, kept in the user's configuration folder.
#include <cstdint>
#include <functional>
#include <string>

namespace launcher::core {

// "<url>?game=%s&type=%d&code=%d&demo=%s&mac=%s" with escaped values.
std::string UsageReportUrl(const std::string& reportUrl, const std::string& game, int type,
                           int code, const std::string& label, const std::string& installId);

// The id in the file (32 hex digits), made and stored on first use; "" when
// it can neither be read nor stored.
std::string LoadInstallId(const std::string& idFile);
// <XDG config home>/ov_launcher/install_id
std::string UserInstallIdFile();

class UsageReporter {
 public:
  // fetch(url) runs one GET with a time-out and ignores the answer.
  using Fetch = std::function<void(const std::string& url)>;

  void init(const std::string& reportUrl, const std::string& game, const std::string& installId,
            Fetch fetch);
  // Sends nothing without a report address.
  void send(const char* label, int type, int code) const;

 private:
  std::string reportUrl_;
  std::string game_;
  std::string installId_;
  Fetch fetch_;
};

// How long a report may wait for the server's answer.
constexpr uint32_t kReportTimeoutMs = 10000;

// A fetch through the HTTP downloader: GET with the time-out into a
// temporary file that is removed again.
UsageReporter::Fetch DownloaderReportFetch(uint32_t timeoutMs = kReportTimeoutMs);

}  // namespace launcher::core
