// The Direct3D 9 render device's checks that read only its answers, never
// the recording fake's call log, hold on a device of the fake and on a
// device of the layer over OpenGL alike: one table of cases over both.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "d3d9_device/d3d9_device.h"
#include "d3d9_device/d3d9_gpu_program.h"
#include "d3d9_device/d3d9_layer.h"
#include "orvix/basic/image_fixtures.h"
#include "orvix/basic/q5_image.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "platform/d3d9/gl/d3d9_gl.h"
#include "platform/window/window.h"
#include "support/capture_appender.h"
#include "support/d3d9_fake/fake_session.h"
#include "support/shader_fixtures.h"
#include "texture/d3d9_texture.h"

namespace orvix::test::d3d9_both {

using namespace orvix::glrender;
using orvix::test::Bytes;
namespace fx = orvix::test::shader_fixtures;
namespace pw = platform::window;

// The render device on a Direct3D 9 device of either kind, made and
// reset as the core makes it.
class Session {
 public:
  virtual ~Session() = default;
  virtual const char* name() const = 0;
  ID3D9Device& device() { return *device_; }

 protected:
  void start(IDirect3DDevice9* direct3d) {
    D3DSURFACE_DESC desc{};
    IDirect3DSurface9* back = nullptr;
    if (SUCCEEDED(direct3d->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) {
      back->GetDesc(&desc);
      back->Release();
    }
    device_ = std::make_unique<ID3D9Device>();
    EXPECT_EQ(device_->OnCreateDevice(direct3d, desc), D3D_OK) << name();
    EXPECT_EQ(device_->OnResetDevice(direct3d, desc), D3D_OK) << name();
  }
  std::unique_ptr<ID3D9Device> device_;
};

class FakeSession : public Session {
 public:
  FakeSession() { start(fake_.device); }
  ~FakeSession() override { device_.reset(); }
  const char* name() const override { return "fake"; }

 private:
  orvix::test::d3d9::FakeDeviceSession fake_{1024, 768};
};

class LayerSession : public Session {
 public:
  LayerSession() {
    window_ = pw::Window::create("both", 0, 0, 64, 64, pw::kOpenGL | pw::kBorderless);
    EXPECT_NE(window_, nullptr) << pw::lastError();
    if (window_ == nullptr) return;
    // The translator behind the layer's shaders, as the display installs it.
    InstallDirect3D9Layer();
    direct3d_ = platform::d3d9::gl::CreateDirect3D9OverGL(D3D_SDK_VERSION);
    EXPECT_NE(direct3d_, nullptr);
    if (direct3d_ == nullptr) return;
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window_->nativeId();
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    EXPECT_EQ(
        direct3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_->nativeId(),
                                D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &direct3dDevice_),
        D3D_OK);
    if (direct3dDevice_ != nullptr) start(direct3dDevice_);
  }
  ~LayerSession() override {
    device_.reset();
    if (direct3dDevice_ != nullptr) direct3dDevice_->Release();
    if (direct3d_ != nullptr) direct3d_->Release();
    window_.reset();
  }
  const char* name() const override { return "layer"; }

 private:
  std::unique_ptr<pw::Window> window_;
  IDirect3D9* direct3d_ = nullptr;
  IDirect3DDevice9* direct3dDevice_ = nullptr;
};

void WriteFile(const char* path, const Bytes& bytes) {
  orvix::kernel::q5File* file = q5Kernel_OpenFile(path, 2);
  ASSERT_NE(file, nullptr) << path;
  q5Kernel_WriteFile(file, bytes.data(), static_cast<uint32_t>(bytes.size()));
  q5Kernel_CloseFile(file);
}

Bytes Rgb(uint32_t width, uint32_t height) {
  Bytes rgb(size_t(width) * height * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7);
  return rgb;
}

IShaderPass* ForeignPassCreator(IRenderDevice*) { return nullptr; }

struct Case {
  const char* name;
  std::function<void(ID3D9Device& device, CaptureAppender& log)> run;
};

// The texture a file makes through the device, kept by the caller.
ID3D9Texture* LoadFile(ID3D9Device& device, const char* path, AutoRef<ITexture>& keep) {
  keep = device.LoadTextureFile(nullptr, path, TEXTURE_2D, -1, 0);
  return dynamic_cast<ID3D9Texture*>(keep.get());
}

const Case kCases[] = {
    {"an unnamed shader gets a temporary name",
     [](ID3D9Device& device, CaptureAppender&) {
       IShader* shader = device.AllocShader(nullptr);
       ASSERT_NE(shader, nullptr);
       EXPECT_EQ(std::string(shader->GetName()).rfind("$TMP", 0), 0u);
       EXPECT_EQ(std::string(shader->GetName()).size(), 12u);
       device.FreeShader(shader);
     }},
    {"the device makes its own pass, whatever pass maker the process has",
     [](ID3D9Device& device, CaptureAppender&) {
       SetShaderPassCreator(&ForeignPassCreator);
       IShaderPass* pass = device.AllocShaderPass();
       SetShaderPassCreator(nullptr);
       EXPECT_NE(dynamic_cast<ID3D9ShaderPass*>(pass), nullptr);
       device.SetShaderPass(pass);
       device.FreeShaderPass(pass);
       EXPECT_EQ(device.GetShaderPass(), nullptr);
     }},
    {"a BMP file loads through D3DX",
     [](ID3D9Device& device, CaptureAppender&) {
       WriteFile("/d3dboth/plain.bmp", orvix::test::WriteBmp(Rgb(8, 4), 8, 4));
       AutoRef<ITexture> keep;
       ID3D9Texture* texture = LoadFile(device, "/d3dboth/plain.bmp", keep);
       ASSERT_NE(texture, nullptr);
       ASSERT_NE(texture->GetD3DTexture(), nullptr);
       EXPECT_EQ(texture->GetWidth(), 8u);
       EXPECT_EQ(texture->GetHeight(), 4u);
     }},
    {"a DDS file of the same name is preferred",
     [](ID3D9Device& device, CaptureAppender&) {
       WriteFile("/d3dboth/twin.bmp", orvix::test::WriteBmp(Rgb(8, 8), 8, 8));
       WriteFile("/d3dboth/twin.dds",
                 orvix::test::WriteDds(8, 8, orvix::test::kDdsDXT1, Bytes(4 * 8, 0x55)));
       AutoRef<ITexture> keep;
       ID3D9Texture* texture = LoadFile(device, "/d3dboth/twin.bmp", keep);
       ASSERT_NE(texture, nullptr);
       ASSERT_NE(texture->GetD3DTexture(), nullptr);
       EXPECT_EQ(texture->GetD3DFormat(), D3DFMT_DXT1);
     }},
    {"a missing file leaves the texture empty and binding white",
     [](ID3D9Device& device, CaptureAppender&) {
       AutoRef<ITexture> keep;
       ID3D9Texture* texture = LoadFile(device, "/d3dboth/none.png", keep);
       ASSERT_NE(texture, nullptr);
       EXPECT_EQ(texture->GetD3DTexture(), nullptr);
       EXPECT_EQ(texture->getState(), 4u);
       EXPECT_TRUE(texture->Bind());
     }},
    {"high-level constants resolve through the constant table",
     [](ID3D9Device& device, CaptureAppender& log) {
       device.SetObjectName("$RenderDevice");
       const std::string source = std::string(fx::kHlslPsLerp) +
                                  "float4 Unused : register(c7);\n"
                                  "float4 Second4 : register(c1);\n";
       auto program = std::make_unique<D3D9_GPUProgram2>();
       program->setFileName("test.ps.lua");
       program->type = 1;
       program->syntaxCode = "hlsl";
       program->profile = "ps_2_0";
       program->entry = "main";
       program->source = source.c_str();
       program->addConstant("Unused", 1);
       program->addConstant("Blend", 2);
       program->addConstant("Second", 3);
       EXPECT_TRUE(program->Compile());
       EXPECT_EQ(program->getConstant("Unused"), nullptr);
       EXPECT_TRUE(log.contains("[D3D9_GPUProgram2::loadToDevice]Unused not used by shader"));
       const GPUProgramConstant* blend = program->getConstant("Blend");
       const GPUProgramConstant* sampler = program->getConstant("Second");
       ASSERT_NE(blend, nullptr);
       ASSERT_NE(sampler, nullptr);
       EXPECT_EQ((std::vector<int>{blend->registerSet, blend->registerIndex, blend->registerCount}),
                 (std::vector<int>{2, 0, 1}));
       EXPECT_EQ((std::vector<int>{sampler->registerSet, sampler->registerIndex, sampler->block}),
                 (std::vector<int>{3, 1, -1}));
       EXPECT_NE(program->ConstantTable(), nullptr);
       EXPECT_EQ(program->GetConstantCount(), 1);
       program.reset();
       device.SetObjectName(nullptr);
     }},
};

TEST(D3D9DeviceOnBothDevices, ChecksOfTheDevicesAnswersHoldOnTheFakeAndOnTheLayer) {
  q5Kernel_GetKernelServer()->Initialize();  // false when already done
  ASSERT_TRUE(RegisterRenderClasses());
  orvix::basic::RegisterImageClasses();
  orvix::kernel::ResLoader::instance().setAsyncLoad(false);
  q5Kernel_CreateDirectory("/d3dboth");
  const std::function<std::unique_ptr<Session>()> makers[] = {
      [] { return std::unique_ptr<Session>(new FakeSession); },
      [] { return std::unique_ptr<Session>(new LayerSession); },
  };
  for (const auto& make : makers) {
    for (const Case& c : kCases) {
      CaptureAppender log;
      std::unique_ptr<Session> session = make();
      SCOPED_TRACE(std::string(session->name()) + ": " + c.name);
      c.run(session->device(), log);
    }
  }
  orvix::kernel::ResLoader::instance().setAsyncLoad(true);
}

}  // namespace orvix::test::d3d9_both
