// SceneResource: a scene file read and parsed by the resource loader.
#include "orvix/engine/scene_resource.h"

#include <atomic>
#include <string>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/xml_text.h"

namespace orvix::engine {

namespace {

// Turns a source stream into an XML document: loadFromSource passes the buffer to parseText, which
// fills document_ and, on success, takes a new loadStamp_ from this shared counter. A missing
// stream or buffer is parsed as empty text and still counts as loaded.
std::atomic<uint32_t> g_sceneLoadStamp{0};

}  // namespace

bool SceneResource::loadFromSource() {
  if (!q5Resource::loadFromSource()) return false;
  orvix::kernel::FileStream* stream = getSourceStream();
  if (stream == nullptr || stream->getBuffer() == nullptr) return parseText({});
  return parseText(
      std::string_view(reinterpret_cast<const char*>(stream->getBuffer()), stream->size()));
}

bool SceneResource::parseText(std::string_view text) {
  document_.Clear();
  text = text.substr(0, text.find('\0'));
  if (!orvix::kernel::ParseXmlText(document_, text, getFileName()) && !text.empty()) {
    // This return skips both the log line and the Clear, so document_ keeps what the parser left
    // in it.
    if (orvix::kernel::XmlTextRefused(document_)) return false;
    orvix::kernel::LogError("[SceneResource::loadFromSource]%s is not XML: %s\r\n", getFileName(),
                            document_.ErrorDesc());
    document_.Clear();
    return false;
  }
  // fetch_add returns the value before the addition, so the first successful parse gets stamp 1; a
  // failed parse leaves loadStamp_ unchanged.
  loadStamp_ = g_sceneLoadStamp.fetch_add(1, std::memory_order_relaxed) + 1;
  return true;
}

SceneResource::SceneResource_ScriptInterface&
SceneResource::SceneResource_ScriptInterface::instance() {
  static SceneResource_ScriptInterface table;
  return table;
}

SceneResource::SceneResource_ScriptInterface::SceneResource_ScriptInterface()
    : ScriptInterfaceTable(&orvix::kernel::q5Object::q5Object_ScriptInterface::Instance()) {}

}  // namespace orvix::engine
