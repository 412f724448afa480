// Reading and writing the four sections of config.xml.
#include "client/config/config_document.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/xml_text.h"
#include "platform/codepage.h"

namespace client::config {
namespace {

using orvix::kernel::LogInfo;

}  // namespace

bool parseInteger(const char* text, int& out) {
  if (text == nullptr) return false;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  if (end == text) return false;
  while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end))) ++end;
  if (*end != '\0') return false;
  out = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
  return true;
}

std::string convertText(const std::string& text, int from, int to, size_t maxUnits, bool* cut) {
  if (cut != nullptr) *cut = false;
  if (text.empty()) return text;
  const int length = static_cast<int>(text.size());
  int wideSize = platform::codePageToUtf16(from, text.data(), length, nullptr, 0);
  if (wideSize <= 0) return text;
  std::u16string wide(static_cast<size_t>(wideSize), u'\0');
  platform::codePageToUtf16(from, text.data(), length, wide.data(), wideSize);
  if (wide.size() > maxUnits) {
    size_t keep = maxUnits;
    // A surrogate pair is one character: it stays whole or goes whole.
    if (keep > 0 && wide[keep - 1] >= 0xD800 && wide[keep - 1] <= 0xDBFF) --keep;
    wide.resize(keep);
    wideSize = static_cast<int>(keep);
    if (cut != nullptr) *cut = true;
    if (keep == 0) return {};
  }
  const int size = platform::utf16ToCodePage(to, wide.data(), wideSize, nullptr, 0);
  if (size <= 0) return text;
  std::string out(static_cast<size_t>(size), '\0');
  platform::utf16ToCodePage(to, wide.data(), wideSize, out.data(), size);
  return out;
}

namespace {

// The element's integer attribute "id" when it lies in 0..count-1; other
// ids are logged and give -1.
int elementId(const TiXmlElement& element, int count, const char* section) {
  const char* text = element.Attribute("id");
  int id = -1;
  if (parseInteger(text, id) && id >= 0 && id < count) return id;
  LogInfo("[CDlgSystem::readConfigXML] %s: id \"%s\" outside 0..%d, element ignored.\r\n", section,
          text != nullptr ? text : "", count - 1);
  return -1;
}

// The account is text of the document like the chat texts: left in a
// foreign encoding, it would be written into the UTF-8 document as bytes
// that make the next reading fail.
void readGameConfig(const TiXmlElement& section, UserSettings& settings, int fromCodePage,
                    int internalCodePage) {
  const TiXmlElement* account = section.FirstChildElement("account");
  const char* value = account != nullptr ? account->Attribute("value") : nullptr;
  if (value != nullptr && *value != '\0')
    settings.account = convertText(value, fromCodePage, internalCodePage);
}

void readChatConfig(const TiXmlElement& section, UserSettings& settings, int fromCodePage,
                    int internalCodePage) {
  for (const TiXmlElement* chat = section.FirstChildElement("chat"); chat != nullptr;
       chat = chat->NextSiblingElement("chat")) {
    const int id = elementId(*chat, kChatTextCount, "chat");
    const char* value = chat->Attribute("value");
    if (id < 0 || value == nullptr) continue;
    settings.chatTexts[id] = convertText(value, fromCodePage, internalCodePage);
  }
}

void readSoundConfig(const TiXmlElement& section, UserSettings& settings) {
  for (const TiXmlElement* sound = section.FirstChildElement("sound"); sound != nullptr;
       sound = sound->NextSiblingElement("sound")) {
    const int id = elementId(*sound, kSoundValueCount, "sound");
    if (id < 0) continue;
    int value = 0;
    if (parseInteger(sound->Attribute("value"), value))
      settings.sound[id] = value;
    else
      LogInfo("[CDlgSystem::readConfigXML] sound %d: value is not a number, kept.\r\n", id);
  }
}

void readDisplayConfig(const TiXmlElement& section, UserSettings& settings) {
  for (int i = 0; i < kDisplayOptionCount; ++i) {
    const char* text = section.Attribute(kDisplayOptions[i].name);
    if (text == nullptr) continue;
    int value = 0;
    if (parseInteger(text, value))
      settings.setDisplayValue(i, value);
    else
      LogInfo("[CDlgSystem::readConfigXML] displayconfig: \"%s\" is not a number, kept.\r\n",
              kDisplayOptions[i].name);
  }
}

TiXmlElement section(const char* name) { return TiXmlElement(name); }

// <name id="id" value="value" />
TiXmlElement idElement(const char* name, int id, const char* value) {
  TiXmlElement element(name);
  element.SetAttribute("id", id);
  element.SetAttribute("value", value);
  return element;
}

}  // namespace

int documentCodePage(const TiXmlDocument& document) {
  const TiXmlNode* first = document.FirstChild();
  const TiXmlDeclaration* declaration = first != nullptr ? first->ToDeclaration() : nullptr;
  const char* encoding = declaration != nullptr ? declaration->Encoding() : nullptr;
  if (encoding == nullptr || *encoding == '\0') return platform::CodePageUtf8;
  std::string name = encoding;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name == "utf-8" || name == "utf8") return platform::CodePageUtf8;
  if (name == "gb2312" || name == "gbk" || name == "936") return platform::CodePageGbk;
  if (name == "big5") return 950;
  return 0;
}

bool readConfigDocument(const TiXmlDocument& document, UserSettings& settings,
                        int internalCodePage) {
  const TiXmlElement* root = document.FirstChildElement("root");
  if (root == nullptr) return false;
  int codePage = documentCodePage(document);
  if (codePage == 0) {
    LogInfo("[CDlgSystem::readConfigXML] unknown encoding, chat texts read as internal text.\r\n");
    codePage = internalCodePage;
  }
  if (const TiXmlElement* game = root->FirstChildElement("gameconfig"))
    readGameConfig(*game, settings, codePage, internalCodePage);
  if (const TiXmlElement* chat = root->FirstChildElement("chatconfig"))
    readChatConfig(*chat, settings, codePage, internalCodePage);
  if (const TiXmlElement* sound = root->FirstChildElement("soundconfig"))
    readSoundConfig(*sound, settings);
  if (const TiXmlElement* display = root->FirstChildElement("displayconfig"))
    readDisplayConfig(*display, settings);
  return true;
}

bool readConfigText(std::string_view text, UserSettings& settings, int internalCodePage) {
  TiXmlDocument document;
  if (!orvix::kernel::ParseXmlText(document, text)) return false;
  return readConfigDocument(document, settings, internalCodePage);
}

void buildConfigDocument(const UserSettings& settings, int internalCodePage,
                         TiXmlDocument& document) {
  document.Clear();
  document.InsertEndChild(TiXmlDeclaration("1.0", "utf-8", "yes"));
  TiXmlElement root("root");

  TiXmlElement game = section("gameconfig");
  TiXmlElement account("account");
  if (!settings.account.empty())
    account.SetAttribute(
        "value", convertText(settings.account, internalCodePage, platform::CodePageUtf8).c_str());
  game.InsertEndChild(account);
  root.InsertEndChild(game);

  TiXmlElement chat = section("chatconfig");
  for (int id = 0; id < kChatTextCount; ++id)
    chat.InsertEndChild(idElement(
        "chat", id,
        convertText(settings.chatTexts[id], internalCodePage, platform::CodePageUtf8).c_str()));
  root.InsertEndChild(chat);

  TiXmlElement sound = section("soundconfig");
  for (int id = 0; id < kSoundValueCount; ++id)
    sound.InsertEndChild(
        idElement("sound", id, std::to_string(settings.soundValueToWrite(id)).c_str()));
  root.InsertEndChild(sound);

  TiXmlElement display = section("displayconfig");
  for (int i = 0; i < kDisplayOptionCount; ++i)
    display.SetAttribute(kDisplayOptions[i].name, settings.display[i]);
  root.InsertEndChild(display);

  document.InsertEndChild(root);
}

std::string writeConfigText(const UserSettings& settings, int internalCodePage) {
  TiXmlDocument document;
  buildConfigDocument(settings, internalCodePage, document);
  TiXmlPrinter printer;
  document.Accept(&printer);
  return printer.CStr();
}

}  // namespace client::config
