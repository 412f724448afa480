#pragma once
// The post effects' screen fixture: one window and OpenGL device for the
// suite (or the Direct3D 9 device on the layer, opened by the display, for
// PostEffectScreenOnDirect3D9) with the sample's materials and programs
// (data/client-sample), a picture of known pixels drawn over the window
// texel for texel, effects added and prepared until loaded, and the window
// read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "gl_device/gl_device.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/effects/post_effect_classes.h"
#include "orvix/engine/effects/post_effect_queue.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/material/material_script.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/view_scripts.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/gl_window.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/window_request.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/resource.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/lua_util.h"
#include "support/capture_appender.h"

namespace orvix::test {

namespace gl = orvix::glrender;
using orvix::engine::PostEffectQueue;

constexpr int kSide = 256;
using Picture = std::vector<uint8_t>;  // RGBA rows from the top

// One window and device for the suite: the programs the materials load
// are resources of the process and stay with the context they were made
// on.
class PostEffectScreen : public ::testing::Test {
 public:
  static void SetUpTestSuite() { OpenSuite(false); }
  static void OpenSuite(bool direct3D9) {
    direct3D9_ = direct3D9;
    q5Kernel_GetKernelServer()->Initialize();
    gl::RegisterRenderClasses();
    orvix::basic::RegisterImageClasses();
    orvix::engine::Skin2::registerClass();
    orvix::engine::registerPostEffectClasses();
    orvix::engine::registerEngineObjectTypes();
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    cacheCapacity_ = orvix::kernel::q5Resource::cacheCapacity();
    gl::g_FrameTick = 1;
    gl::WindowRequest request;
    request.width = kSide;
    request.height = kSide;
    if (direct3D9) {
      wasDirect3D9_ = gl::useDirect3D9;
      gl::useDirect3D9 = 1;
      display_ = new gl::q5RenderGL;
      opened_ = display_->OpenDisplay(kSide, kSide, 32, 24, 8, 0, "post effects", true, 0);
      if (!opened_) return;
      device = display_->GetRenderDevice().get();
      device->BeginFrame();
    } else {
      window_ = new gl::IGLWindow;
      opened_ = window_->Open("post effects", &request, true, 0);
      if (!opened_) return;
      auto* made = new gl::IGLDevice;
      made->addRef();
      made->SetObjectName("$RenderDevice");
      device = made;
    }
    orvix::engine::InstallGPUProgramScripts();
    for (const char* folder : {"/skin2", "/sample"}) q5Kernel_CreateDirectory(folder);
    mounted_ =
        q5Kernel_MountVFS("/skin2", orvix::kernel::VFS_TYPE_PHYSICS, ORVIX_SAMPLE_DATA "/skin2") &&
        q5Kernel_MountVFS("/sample", orvix::kernel::VFS_TYPE_PHYSICS, ORVIX_SAMPLE_DATA "/script");
    orvix::engine::registerEngineScripts();  // its own template is not in the sample's folder
    mounted_ = mounted_ && LuaUtil::DoFile("/sample/s2t_entry.lua");
  }
  static void TearDownTestSuite() {
    orvix::engine::releaseSharedRenderDatas();
    // Released programs stay parked under their file's path, and the next
    // suite's device would find this device's ones there: they go while
    // their device is still open.
    orvix::kernel::q5Resource::clearCache();
    orvix::kernel::q5Resource::setCacheSize(cacheCapacity_);
    for (const char* folder : {"/skin2", "/sample"})
      q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS(folder);
    if (display_ != nullptr) {
      if (device != nullptr) device->EndFrame();
      device = nullptr;
      display_->CloseDisplay();
      delete display_;
      display_ = nullptr;
      gl::useDirect3D9 = wasDirect3D9_;
    }
    if (device != nullptr) {
      device->SetObjectName(nullptr);
      delete device;
      device = nullptr;
    }
    if (window_ != nullptr && opened_) window_->Close();
    delete window_;
    window_ = nullptr;
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
  }
  void SetUp() override {
    ASSERT_TRUE(opened_);
    ASSERT_TRUE(mounted_);
    device->SetViewport(0, 0, kSide, kSide);
    device->EnableZTest(false, false);
    device->SetCullMode(gl::CULLMODE_NONE, false);
    queue = std::make_unique<PostEffectQueue>();
    camera.setPerspective(1.5707964f, 1.0f, 0.5f, 110.0f);
    camera.setViewport(0, 0, kSide, kSide);
    collector._mainCamera = &camera;
    queue->beginFrame(&collector);
  }
  void TearDown() override {
    queue.reset();
    picture_ = nullptr;
    collector._mainCamera = nullptr;
  }

  // Draws the picture over the window texel for texel (with the queue's
  // own plain copy of a texture).
  void drawPicture(const Picture& picture) {
    picture_ = device->CreateTexture("$picture", picture.data(), kSide, kSide, 0, 0,
                                     gl::TEXTURE_2D | gl::TEXTURE_NOMIPMAP);
    ASSERT_TRUE(picture_);
    device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    device->Clear(true, true, false);
    ASSERT_TRUE(queue->begin(device, false));
    queue->setRenderTarget(nullptr, nullptr, 0.5f);
    queue->setTexture(0, picture_.get(), nullptr);
    queue->applyCopyState();
    queue->drawQuad(nullptr);
    queue->restore();
  }
  // Adds the effect and prepares frames until it is loaded (its programs
  // compile on the first ones).
  void addLoaded(const char* effect) {
    queue->addPostEffect(effect);
    for (int frame = 0; frame < 50 && !queue->effects().back()->isLoaded(); ++frame)
      queue->prepare(device);
    ASSERT_TRUE(queue->effects().back()->isLoaded()) << effect;
  }
  // Draws the picture's part inside the rectangle again over the same part
  // of the window, writing the depth (z + 1) / 2 whatever was there.
  void drawPictureDepth(const PostEffectQueue::Rect& rect, float z) {
    ASSERT_TRUE(picture_);
    ASSERT_TRUE(queue->begin(device, false));
    queue->setRenderTarget(nullptr, &rect, z);
    queue->setTexture(0, picture_.get(), &rect);
    queue->applyCopyState();
    device->EnableZTest(true, true);
    device->SetZFunc(gl::COMPAREFUNC_ALWAYS, true);
    device->EnableZWrite(true, true);
    queue->drawQuad(nullptr);
    device->EnableZWrite(false, true);
    device->EnableZTest(false, true);
    queue->restore();
  }
  // The first depth read makes the scene depth, which the ReadDepth
  // material waits for; frames are prepared until the queue has made its
  // depth texture.
  void prepareDepth() {
    queue->readDepth(device);
    for (int frame = 0; frame < 50 && queue->getDepthTexture() == nullptr; ++frame)
      queue->prepare(device);
    ASSERT_NE(queue->getDepthTexture(), nullptr);
  }
  // The window's pixels, rows from the top (the Direct3D 9 device reads
  // them top row first already).
  Picture readBack() {
    Picture rows(kSide * kSide * 4);
    Picture read(kSide * kSide * 4);
    EXPECT_TRUE(device->ReadColorBuffer(0, 0, kSide, kSide, static_cast<gl::PixelFormat>(0),
                                        static_cast<gl::PixelType>(5), read.data()));
    if (gl::GetRenderConfig()->topLeftPixelOrigin != 0) return read;
    for (int y = 0; y < kSide; ++y)
      std::copy_n(&read[(kSide - 1 - y) * kSide * 4], kSide * 4, &rows[y * kSide * 4]);
    return rows;
  }
  // The quad depth that lands at a window depth (0 near, 1 far): OpenGL's
  // depth range maps -1 to 1, Direct3D 9's 0 to 1.
  static float quadDepth(float windowDepth) {
    return direct3D9_ ? windowDepth : windowDepth * 2 - 1;
  }
  static const uint8_t* at(const Picture& picture, int x, int y) {
    return &picture[(y * kSide + x) * 4];
  }
  // Every pixel differs from its four neighbours: a one-pixel checkerboard
  // of two colour ramps.
  static Picture checkerboard() {
    Picture picture(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        uint8_t* p = &picture[(y * kSide + x) * 4];
        const bool odd = ((x + y) & 1) != 0;
        p[0] = static_cast<uint8_t>(odd ? x : 255 - y);
        p[1] = static_cast<uint8_t>(odd ? 40 + (y & 127) : 200 - (x & 127));
        p[2] = static_cast<uint8_t>(odd ? 230 : 20 + ((x * 3 + y) & 63));
        p[3] = 255;
      }
    return picture;
  }
  static Picture filled(uint8_t grey) {
    Picture picture(kSide * kSide * 4, grey);
    for (size_t i = 3; i < picture.size(); i += 4) picture[i] = 255;
    return picture;
  }
  static int brightness(const Picture& picture, int x, int y) {
    const uint8_t* p = at(picture, x, y);
    return p[0] + p[1] + p[2];
  }

  static inline gl::IRenderDevice* device = nullptr;
  std::unique_ptr<PostEffectQueue> queue;
  orvix::engine::PassCamera camera;
  orvix::engine::RenderCollector collector;
  CaptureAppender log;

 private:
  static inline gl::IGLWindow* window_ = nullptr;
  static inline gl::q5RenderGL* display_ = nullptr;
  static inline bool direct3D9_ = false;
  static inline uint8_t wasDirect3D9_ = 0;
  static inline bool opened_ = false;
  static inline bool mounted_ = false;
  static inline bool wasAsync_ = true;
  static inline int32_t cacheCapacity_ = 0;
  orvix::utils::AutoRef<gl::ITexture> picture_;
};

}  // namespace orvix::test

namespace orvix::test {

// The same checks on the Direct3D 9 device over the layer.
class PostEffectScreenOnDirect3D9 : public PostEffectScreen {
 protected:
  static void SetUpTestSuite() { OpenSuite(true); }
};

}  // namespace orvix::test
