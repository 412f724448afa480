// The reader of the emoticon file.
#include "client/dialogs/social/chat_faces.h"

#include <tinyxml.h>

#include <cstdio>

#include "client/data/data_files.h"

namespace client::dialogs {

namespace {

// Reads the emoticon file into a list, in file order, of codes with their icon id, image file,
// rectangle and size. A file without a root gives an empty list.
constexpr const char* kFaceFile = "face.xml";

void readRectangle(const char* text, std::array<float, 4>& uv) {
  if (text == nullptr) return;
  // Read into a temporary, so a text with fewer than four numbers leaves the rectangle's defaults
  // whole.
  std::array<float, 4> read{};
  if (std::sscanf(text, "%f,%f,%f,%f", &read[0], &read[1], &read[2], &read[3]) == 4) uv = read;
}

}  // namespace

std::vector<FaceInfo> ReadFaceFile() {
  std::vector<FaceInfo> faces;
  cvdata::FileFailureLog failures;
  TiXmlDocument document;
  cvdata::LoadDataXml(kFaceFile, document, failures);
  const TiXmlElement* root = cvdata::RootOf(document);
  if (root == nullptr) return faces;
  int iconId = 0;
  for (const TiXmlElement* element = root->FirstChildElement("face"); element != nullptr;
       element = element->NextSiblingElement("face")) {
    // iconId lives outside the loop: a face without an id takes the last one read, even from an
    // entry that was skipped for lacking its code or file.
    element->QueryIntAttribute("id", &iconId);
    const char* code = element->Attribute("str");
    const char* file = element->Attribute("file");
    if (code == nullptr || file == nullptr) continue;
    FaceInfo face;
    face.code = code;
    face.iconId = iconId;
    face.file = file;
    readRectangle(element->Attribute("uv"), face.uv);
    element->QueryIntAttribute("width", &face.width);
    element->QueryIntAttribute("height", &face.height);
    faces.push_back(std::move(face));
  }
  return faces;
}

}  // namespace client::dialogs
