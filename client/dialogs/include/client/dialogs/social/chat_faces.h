#pragma once
// The emoticons of "face.xml" (configuration folder): each "face" element
// of "root" with its code text, icon id, image file, texture rectangle and
// size. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace client::dialogs {

struct FaceInfo {
  std::string code;  // "str"
  int32_t iconId = 0;
  std::string file;
  std::array<float, 4> uv{0.0f, 0.0f, 1.0f, 1.0f};  // left, top, right, bottom
  int32_t width = 32;
  int32_t height = 32;
};

// The faces in file order. An element without "str" or "file" is skipped;
// one without "id" keeps the previous element's; "uv" is "%f,%f,%f,%f".
// A missing file or root gives none.
std::vector<FaceInfo> ReadFaceFile();

}  // namespace client::dialogs
