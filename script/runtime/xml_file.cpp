/*
 * Moves XML documents between the virtual file system and TinyXML, with OpenedScriptFile closing
 * the file on each way out. LoadXML returns true once the file has opened, even when parsing
 * fails, so callers must look for a root element.
 */
#include "script/xml_file.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/xml_text.h"
#include "script_file_read.h"

using orvix::script::OpenedScriptFile;

bool LoadXML(const char* path, TiXmlDocument& document) {
  if (path == nullptr) return false;
  OpenedScriptFile file(path, orvix::script::kScriptOpenRead | orvix::script::kScriptOpenText);
  if (!file) return false;
  std::string text;
  file.readAll(text);
  if (orvix::kernel::ParseXmlText(document, text, path)) return true;
  // What the reader built before its error is not the file: the caller
  // finds no root, as for an empty file.
  document.Clear();
  if (!orvix::kernel::XmlTextRefused(document))
    orvix::kernel::LogError("[LoadXML]%s: %s, line: %d, col: %d\r\n", path, document.ErrorDesc(),
                            document.ErrorRow(), document.ErrorCol());
  return true;
}

// Gives 65001 for UTF-8, 936 for GB2312 and 0 when nothing matches. Only the first node is tried
// as the declaration.
int getXmlEncodingCodePage(const TiXmlDocument& document) {
  const TiXmlNode* first = document.FirstChild();
  const TiXmlDeclaration* declaration = first != nullptr ? first->ToDeclaration() : nullptr;
  if (declaration == nullptr || declaration->Encoding() == nullptr) return 0;
  std::string encoding = declaration->Encoding();
  // Lowercasing makes the search ignore case, so "UTF-8" matches. The unsigned char parameter
  // keeps tolower from receiving a negative value.
  std::transform(encoding.begin(), encoding.end(), encoding.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (encoding.find("utf-8") != std::string::npos) return 65001;
  if (encoding.find("gb2312") != std::string::npos) return 936;
  if (encoding.find("936") != std::string::npos) return 936;
  return 0;
}

bool SaveXML(const char* path, const TiXmlDocument& document) {
  if (path == nullptr) return false;
  OpenedScriptFile file(path, orvix::script::kScriptOpenWrite | orvix::script::kScriptOpenText);
  if (!file) return false;
  static const unsigned char kUtf8Mark[3] = {0xEF, 0xBB, 0xBF};
  bool ok = true;
  // The mark must precede the text.
  if (getXmlEncodingCodePage(document) == 65001) ok = file.write(kUtf8Mark, sizeof kUtf8Mark);
  TiXmlPrinter printer;
  document.Accept(&printer);
  // The write stands before ok, so the document is written even if the mark failed, yet the result
  // is false.
  return file.write(printer.CStr(), static_cast<uint32_t>(printer.Size())) && ok;
}
