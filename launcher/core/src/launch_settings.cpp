// The controller's settings from the page's parameters.
#include "launcher/core/launch_settings.h"

#include <cstdio>
#include <cstdlib>

#include "launcher/core/game_file_list.h"

namespace launcher::core {

namespace {

const std::string* find(const PageParameters& parameters, const char* name) {
  const auto it = parameters.find(name);
  return it == parameters.end() ? nullptr : &it->second;
}

long number(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

void readColour(const PageParameters& parameters, const char* name, Colour& out) {
  const std::string* text = find(parameters, name);
  Colour read;
  if (text != nullptr &&
      std::sscanf(text->c_str(), "%d,%d,%d", &read.red, &read.green, &read.blue) == 3)
    out = read;
}

void readDurations(const PageParameters& parameters, std::array<float, 3>& seconds) {
  const std::string* text = find(parameters, "loadingdur");
  int read[3];
  if (text == nullptr || std::sscanf(text->c_str(), "%d,%d,%d", &read[0], &read[1], &read[2]) != 3)
    return;
  for (size_t stage = 0; stage < 3; ++stage)
    if (read[stage] > 0) seconds[stage] = static_cast<float>(read[stage]) / 1000.0f;
}

}  // namespace

void ApplyParameters(const PageParameters& parameters, LaunchSettings& settings) {
  if (const std::string* v = find(parameters, "patchfilelist")) settings.fileList = *v;
  if (const std::string* v = find(parameters, "patchurl")) settings.patchUrl = *v;
  if (const std::string* v = find(parameters, "patchversion"))
    settings.packedVersion = PackVersion(*v);
  if (const std::string* v = find(parameters, "targetenv")) settings.targetEnv = *v;
  if (const std::string* v = find(parameters, "skippatch")) settings.skipPatch = number(*v) != 0;
  if (const std::string* v = find(parameters, "downloadurls")) {
    settings.downloadUrls = *v;
    settings.haveDownloadUrls = !v->empty();
  }
  if (const std::string* v = find(parameters, "notembedproduct"))
    settings.notEmbedded = number(*v) != 0;
  if (const std::string* v = find(parameters, "needcachespace"))
    settings.neededMegabytes = static_cast<uint32_t>(std::strtoul(v->c_str(), nullptr, 10));
  if (const std::string* v = find(parameters, "productuid")) settings.productId = *v;
  if (const std::string* v = find(parameters, "reporturl")) settings.reportUrl = *v;
  if (const std::string* v = find(parameters, "cachecurrdir"))
    settings.cacheCurrentDir = number(*v) != 0;
  readColour(parameters, "bgcolor", settings.background);
  readColour(parameters, "textcolor", settings.text);
  readColour(parameters, "progresscolor", settings.progress);
  readDurations(parameters, settings.stageSeconds);
}

launcher::link::LinkStrings LaunchStrings(const LaunchSettings& settings,
                                          const std::string& cacheFolder) {
  launcher::link::LinkStrings strings{settings.targetEnv, cacheFolder, settings.downloadUrls};
  if (settings.notEmbedded) {
    std::string& parameters = strings.launchParameters;
    if (!parameters.empty() && parameters.back() != ';') parameters += ';';
    parameters += "not_embed=1;";
  }
  return strings;
}

}  // namespace launcher::core
