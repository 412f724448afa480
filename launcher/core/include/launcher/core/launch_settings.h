#pragma once
// What the controller takes from the page's parameters, and the launch
// strings it puts into the shared block.
#include <array>
#include <cstdint>
#include <string>

#include "launcher/core/launch_url.h"
#include "launcher/link/link_layout.h"

namespace launcher::core {

struct Colour {
  int red = 0;
  int green = 0;
  int blue = 0;
};

struct LaunchSettings {
  std::string fileList;        // "patchfilelist"
  std::string patchUrl;        // "patchurl"
  uint32_t packedVersion = 0;  // "patchversion"
  std::string targetEnv;       // "targetenv"
  bool skipPatch = false;      // "skippatch"
  std::string downloadUrls;    // "downloadurls"
  bool haveDownloadUrls = false;
  bool notEmbedded = false;                        // "notembedproduct"
  uint32_t neededMegabytes = 0;                    // "needcachespace"
  std::string productId;                           // "productuid"
  Colour background{33, 33, 33};                   // "bgcolor"
  Colour text{200, 200, 200};                      // "textcolor"
  Colour progress{255, 138, 21};                   // "progresscolor"
  std::array<float, 3> stageSeconds{50, 100, 15};  // "loadingdur", milliseconds in the page
  std::string reportUrl;                           // "reporturl"
  bool cacheCurrentDir = false;                    // "cachecurrdir"
};

// Reads the parameters that are present over the settings; an absent one
// leaves its field as it was, and a colour or duration that does not read
// too.
void ApplyParameters(const PageParameters& parameters, LaunchSettings& settings);

// The block's strings: "targetenv" with "not_embed=1;" appended when the
// page asked for a separate window (a ";" put before it when the text is
// not empty and does not end in one), the cache folder, the download list.
launcher::link::LinkStrings LaunchStrings(const LaunchSettings& settings,
                                          const std::string& cacheFolder);

}  // namespace launcher::core
