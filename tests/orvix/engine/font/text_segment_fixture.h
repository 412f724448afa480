#pragma once
// The text segment tests' world: the font tests' fonts, the texel-keeping
// recording device as "$RenderDevice", the text material stand-ins in the
// script state, fonts found by name through the segment's font lookup, and
// a collector with a 640 x 480 camera that records what it is handed.
#include <lua.h>

#include <map>
#include <string>
#include <vector>

#include "font_fixture.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/font/ntextsegment.h"
#include "orvix/engine/material/material_script.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "support/texel_device.h"
#include "support/text_skin_scripts.h"

namespace orvix::test {

using orvix::engine::Ntextsegment;
using orvix::engine::RenderDatasGlyph;

// Records each batch instead of queueing it.
class SegmentCollector : public orvix::engine::RenderCollector {
 public:
  struct Added {
    int bucket;
    orvix::engine::RenderDatas* data;
    orvix::math::Matrix44f world, model;
    orvix::engine::Node* node;
    orvix::engine::Skin2* skin;
  };
  std::vector<Added> added;
  orvix::engine::PassCamera camera;

  SegmentCollector() {
    camera.setViewport(0, 0, 640, 480);
    _mainCamera = &camera;
  }
  ~SegmentCollector() override { _mainCamera = nullptr; }
  void addSkin2RenderDatas(orvix::glrender::IRenderDevice*, int bucket,
                           orvix::engine::RenderDatas* data, const orvix::math::Matrix44f& world,
                           const orvix::math::Matrix44f& model, orvix::engine::Node* node,
                           orvix::engine::Skin2* skin, int) override {
    added.push_back({bucket, data, world, model, node, skin});
  }
};

// The fonts the segment finds by name.
inline std::map<std::string, orvix::font::FontHandle>& SegmentFonts() {
  static std::map<std::string, orvix::font::FontHandle> fonts;
  return fonts;
}

// The segment class in the object factory, which also destroys what it
// made when the last reference goes.
inline void RegisterSegmentClass() {
  q5Kernel_RegisterObjectType("Ntextsegment", &orvix::engine::createEngineObject<Ntextsegment>,
                              &orvix::engine::destroyEngineObject<Ntextsegment>,
                              &Ntextsegment::Ntextsegment_ScriptInterface::instance());
}

// A new segment from the factory.
inline AutoRef<Ntextsegment> NewSegment() {
  return AutoRef<Ntextsegment>(q5Kernel_CreateObject("Ntextsegment"));
}

// The segment class, the material classes in the script state with the
// text material stand-ins, and fonts found by name in SegmentFonts; false
// when the stand-ins do not load.
inline bool InstallSegmentWorld() {
  orvix::engine::Skin2::registerClass();
  RegisterSegmentClass();
  static const bool registered = [] {
    lua_State* L = LuaManager::getInstance()->getMainState();
    orvix::script::regMathTypes(L);
    orvix::engine::registerSkin2Interface(L);
    return true;
  }();
  (void)registered;
  SegmentFonts().clear();
  orvix::engine::SetTextFontLookup([](const char* name) -> orvix::font::FontHandle {
    auto found = SegmentFonts().find(name != nullptr ? name : "");
    return found == SegmentFonts().end() ? nullptr : found->second;
  });
  return LuaManager::getInstance()->DoString(kTextSkinScripts);
}

class TextSegmentTest : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    device_ = TexelDevice::publish();
    ASSERT_TRUE(device_);
    ASSERT_TRUE(InstallSegmentWorld());
  }
  void TearDown() override {
    orvix::engine::SetTextFontLookup(nullptr);
    orvix::engine::SetTextScaleSource(nullptr);
    SegmentFonts().clear();
    orvix::font::TextMapRegistry::instance().clearPages();
    if (device_) device_->unpublish();
    device_ = nullptr;
    FontTest::TearDown();
  }

  // A DejaVu Sans font of the size and effect, known to the segments by
  // the name.
  static orvix::font::FontHandle font(const char* name, int size,
                                      const orvix::font::FontSubfamily* sub = nullptr) {
    orvix::font::FontHandle handle = create("DejaVuSans.ttf", size, sub);
    SegmentFonts()[name] = handle;
    return handle;
  }
  // A segment with the font of that name, text and position.
  static AutoRef<Ntextsegment> segment(const char* fontName, const std::u16string& text, int x = 0,
                                       int y = 0) {
    AutoRef<Ntextsegment> node = NewSegment();
    node->setFontName(fontName);
    node->setWideText(text);
    node->setPosition(x, y);
    return node;
  }
  // A global of the script state, as text.
  static std::string script(const std::string& expression) {
    const std::string text = "probe_text = tostring(" + expression + ")";
    if (!LuaManager::getInstance()->DoString(text.c_str())) return "<error>";
    lua_State* L = LuaManager::getInstance()->getMainState();
    lua_getglobal(L, "probe_text");
    const std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "<none>";
    lua_pop(L, 1);
    return value;
  }
  static int pagesInUse(const Ntextsegment& node) {
    int count = 0;
    for (const auto& page : node.glyphPages()) count += page->idle ? 0 : 1;
    return count;
  }

  AutoRef<TexelDevice> device_;
};

}  // namespace orvix::test
