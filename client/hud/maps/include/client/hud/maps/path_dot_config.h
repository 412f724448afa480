#pragma once
// The look of the route dots from "pathdot.xml" in the data folder: the
// distance between dots in screen pixels of the dot map, the sizes and the
// images of the route dots and of the destination dot. One process-wide
// table of one entry (path type 0), read on the first request and kept;
// a missing file or entry leaves the defaults (10 px, 5 x 5, "path_hint").
// Main thread only.
#include <cstdint>
#include <string>

#include "client/data/data_files.h"

class TiXmlDocument;

namespace client::hud {

struct PathDotInfo {
  float length = 10.0f;  // between route dots, in screen pixels
  int32_t width = 5;
  int32_t height = 5;
  std::string style = "path_hint";
  int32_t destWidth = 5;
  int32_t destHeight = 5;
  std::string destStyle = "path_hint";
  bool loaded = false;  // a "pathinfo" of id 0 filled the entry
};

// The entry of a "pathdot.xml" document: root "root", elements "pathinfo"
// with "id" (1 when missing) and the attributes of the entry; only id 0 is
// read. Each missing part writes its Error line; the defaults stay.
PathDotInfo PathDotInfoOf(const TiXmlDocument& document);

class PathDotConfig {
 public:
  static PathDotConfig& instance();

  // The entry of a path type, the file read on the first request; null,
  // with an Error line, for any type but 0.
  const PathDotInfo* getPathDotInfo(int32_t type);

  // The table emptied, so the next request reads the file again (tests).
  static void forget();

 private:
  void loadConfig();

  PathDotInfo info_;
  bool read_ = false;
  cvdata::FileFailureLog failures_;
};

}  // namespace client::hud
