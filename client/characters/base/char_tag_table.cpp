// The process-wide table of "chartag.xml": colour definitions and tag
// elements.
#include <tinyxml.h>

#include <memory>

#include "client/characters/char_tag_config.h"
#include "client/data/data_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/xml_text.h"

namespace client::characters {

namespace {

// Holds the colours and tag elements read from one XML document in a single process-wide table,
// indexed by id. Text goes through loadCharTagConfigText, which parses it and passes the document
// to readCharTagConfig; that function fills the table and sets the loaded flag last. The lookups
// give out references and pointers into the table, so what they return belongs to it. Reading
// again overwrites the ids it meets and keeps the others, unless resetCharTagConfig is called
// first.
struct CharTagTable {
  NameColorDef colours[kNameColorDefCount] = {};
  std::unique_ptr<TiXmlElement> tags[kCharTagCount];
  bool loaded = false;
};

CharTagTable& table() {
  static CharTagTable instance;
  return instance;
}

// The values a "fontcolor" element leaves out are those of the element
// before it.
struct FontColourValues {
  int32_t id = -1;
  int32_t rgb[3] = {-1, -1, -1};
  int32_t outline[3] = {0, 0, 0};
};

void readTag(const TiXmlElement& element) {
  int32_t id = 0;
  if (!cvdata::ReadField(element, "id", id)) return;
  // The unsigned comparison covers both ends of the range: an id of -1 becomes 4294967295 and is
  // refused.
  if (static_cast<uint32_t>(id) >= static_cast<uint32_t>(kCharTagCount)) return;
  // The table needs its own copy because the document that owns the element is destroyed when
  // loadCharTagConfigText returns. A later tag with the same id replaces the earlier one.
  table().tags[id].reset(static_cast<TiXmlElement*>(element.Clone()));
}

void readFontColour(const TiXmlElement& element, FontColourValues& values) {
  static const char* const kText[3] = {"r", "g", "b"};
  static const char* const kOutline[3] = {"r1", "g1", "b1"};
  cvdata::ReadField(element, "id", values.id);
  for (int i = 0; i < 3; ++i) {
    cvdata::ReadField(element, kText[i], values.rgb[i]);
    cvdata::ReadField(element, kOutline[i], values.outline[i]);
  }
  // The check follows the reads on purpose: an element with an id out of range stores no colour,
  // but its values still carry over to the next element.
  if (static_cast<uint32_t>(values.id) >= static_cast<uint32_t>(kNameColorDefCount)) return;
  NameColorDef& def = table().colours[values.id];
  for (int i = 0; i < 3; ++i) {
    // Components from 0 to 255 become 0 to 1, so 51 is stored as 0.2.
    def.text[i] = static_cast<float>(static_cast<double>(values.rgb[i]) / 255.0);
    def.outline[i] = static_cast<float>(static_cast<double>(values.outline[i]) / 255.0);
  }
  def.text[3] = def.outline[3] = 1.0f;
}

}  // namespace

bool readCharTagConfig(const TiXmlDocument& document) {
  const TiXmlElement* root = cvdata::RootOf(document);
  if (root == nullptr) return false;
  for (const TiXmlElement* tag = root->FirstChildElement("tag"); tag != nullptr;
       tag = tag->NextSiblingElement("tag"))
    readTag(*tag);
  // One set of values lives through the whole loop to carry them from element to element, and it
  // starts afresh for each document.
  FontColourValues values;
  for (const TiXmlElement* colour = root->FirstChildElement("fontcolor"); colour != nullptr;
       colour = colour->NextSiblingElement("fontcolor"))
    readFontColour(*colour, values);
  table().loaded = true;
  return true;
}

bool loadCharTagConfigText(std::string_view text) {
  TiXmlDocument document;
  if (!orvix::kernel::ParseXmlText(document, text, "chartag.xml")) {
    // A refused text returns false like any other failure, but without this parse error line.
    if (!orvix::kernel::XmlTextRefused(document))
      orvix::kernel::LogError("[LoadXML]chartag.xml: %s, line: %d, col: %d\r\n",
                              document.ErrorDesc(), document.ErrorRow(), document.ErrorCol());
    return false;
  }
  return readCharTagConfig(document);
}

bool charTagConfigLoaded() { return table().loaded; }

void resetCharTagConfig() {
  CharTagTable& t = table();
  for (NameColorDef& def : t.colours) def = NameColorDef{};
  // This deletes the elements, so a pointer obtained from charTagElement must not be used after a
  // reset.
  for (auto& tag : t.tags) tag.reset();
  t.loaded = false;
}

const NameColorDef& nameColorDef(int32_t id) {
  static const NameColorDef kNone{};
  // An id out of range gets a zeroed definition, so callers have a valid reference in every case.
  if (static_cast<uint32_t>(id) >= static_cast<uint32_t>(kNameColorDefCount)) return kNone;
  return table().colours[id];
}

const TiXmlElement* charTagElement(int32_t id) {
  if (static_cast<uint32_t>(id) >= static_cast<uint32_t>(kCharTagCount)) return nullptr;
  return table().tags[id].get();
}

}  // namespace client::characters
