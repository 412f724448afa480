#pragma once
// The sample tree's page as the start worker's tests read it: the settings
// of its launch link, and the download settings put back after a test.
#include <gtest/gtest.h>

#include <string>

#include "launcher/core/launch_settings.h"
#include "launcher/core/launch_url.h"
#include "orvix/netio/connection_pool.h"
#include "orvix/netio/http_download.h"
#include "support/temp_dir.h"

namespace orvix::test {

// The settings of the launch link of the page in the tree.
inline launcher::core::LaunchSettings SamplePageSettings(const TempDir& tree) {
  const std::string page = tree.read("www/launcher/index.html");
  const size_t start = page.find("href=\"") + 6;
  launcher::core::PageParameters parameters;
  EXPECT_TRUE(launcher::core::ParseLaunchQuery(page.substr(start, page.find('"', start) - start),
                                               parameters));
  launcher::core::LaunchSettings settings;
  launcher::core::ApplyParameters(parameters, settings);
  return settings;
}

// The download sites and connection count as a test found them.
inline void ResetSampleDownloads() {
  orvix::netio::SetDownloadSites("");
  orvix::netio::SetDownloadOption("ConnectionCountPerSite", "2");
}

}  // namespace orvix::test
