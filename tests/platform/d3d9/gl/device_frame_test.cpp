// The layer's device: the back buffer at the window's size, clears bounded
// by viewport and scissor, the flip at Present only, the swap interval,
// Reset and its refusal while default-pool resources live, the loss hook,
// and objects of other devices.
#include <cstdlib>
#include <memory>

#include "layer_fixture.h"
#include "platform/window/x11_embed.h"
#include "support/x_screen.h"

namespace orvix::test {
namespace {

using LayerFrames = LayerTest;

TEST_F(LayerFrames, TheBackBufferTakesTheWindowsSizeForZero) {
  // The creation call writes the size it chose back into the caller's parameters, so these are
  // checked as well as the surface itself.
  EXPECT_EQ(parameters.BackBufferWidth, static_cast<UINT>(kSize));
  EXPECT_EQ(parameters.BackBufferHeight, static_cast<UINT>(kSize));
  IDirect3DSurface9* back = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  D3DSURFACE_DESC desc{};
  ASSERT_EQ(back->GetDesc(&desc), D3D_OK);
  EXPECT_EQ(desc.Width, static_cast<UINT>(kSize));
  EXPECT_EQ(desc.Height, static_cast<UINT>(kSize));
  EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(desc.Usage, D3DUSAGE_RENDERTARGET);
  // GetBackBuffer hands out a reference, as GetDepthStencilSurface does below, and the test has to
  // give each one back.
  back->Release();
  IDirect3DSurface9* depth = nullptr;
  ASSERT_EQ(device->GetDepthStencilSurface(&depth), D3D_OK);
  ASSERT_EQ(depth->GetDesc(&desc), D3D_OK);
  EXPECT_EQ(desc.Format, D3DFMT_D24S8);
  depth->Release();
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
}

TEST_F(LayerFrames, ClearFillsTheViewportAndTheScissorRectangle) {
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                          0xFF000080u, 1.0f, 0),
            D3D_OK);
  // Covers columns 8 to 39 and rows 4 to 19. The pixels checked below are its first and last
  // corner and the nearest neighbours on the left, right and bottom, where an error of one would
  // show.
  D3DVIEWPORT9 viewport{8, 4, 32, 16, 0, 1};
  ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
  // Passing no rectangles means the viewport, not the whole target, so the blue from the first
  // clear survives around it.
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), D3D_OK);
  std::vector<uint32_t> pixels = readTarget();
  EXPECT_EQ(pixel(pixels, 8, 4), 0xFF0000u);
  EXPECT_EQ(pixel(pixels, 39, 19), 0xFF0000u);
  EXPECT_EQ(pixel(pixels, 7, 4), 0x000080u);
  EXPECT_EQ(pixel(pixels, 40, 19), 0x000080u);
  EXPECT_EQ(pixel(pixels, 8, 20), 0x000080u);
  // With the scissor test on, only the overlap; rectangles are cut to both.
  RECT scissor{0, 0, 12, 64};
  device->SetScissorRect(&scissor);
  device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0), D3D_OK);
  // Right and bottom are exclusive, so this asks for rows 10 and 11 over the full width. Viewport
  // and scissor cut it to columns 8 to 11.
  const D3DRECT rect{0, 10, 64, 12};
  ASSERT_EQ(device->Clear(1, &rect, D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0), D3D_OK);
  pixels = readTarget();
  EXPECT_EQ(pixel(pixels, 8, 4), 0x00FF00u);
  EXPECT_EQ(pixel(pixels, 11, 9), 0x00FF00u);
  // Column 12 is the first one past the scissor and keeps the red of the viewport clear.
  EXPECT_EQ(pixel(pixels, 12, 4), 0xFF0000u);
  EXPECT_EQ(pixel(pixels, 9, 10), 0xFFFFFFu);
  EXPECT_EQ(pixel(pixels, 12, 10), 0xFF0000u);
  // Column 7 is inside both the scissor and the rectangle but left of the viewport, so it is still
  // the first blue.
  EXPECT_EQ(pixel(pixels, 7, 10), 0x000080u);
}

TEST_F(LayerFrames, ClearRefusesDepthWithoutASurface) {
  // Detaches the depth surface the device was created with; a null surface is a valid argument
  // here.
  ASSERT_EQ(device->SetDepthStencilSurface(nullptr), D3D_OK);
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  // The refusal has to say why in the log, so the wording checked here is part of what the layer
  // promises.
  EXPECT_TRUE(log.contains("without a depth-stencil surface"));
}

// Rows keep Direct3D's order in the target, and read back top first;
// Present alone turns them for the window.
TEST_F(LayerFrames, PresentShowsTheTopRowsAtTheTop) {
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), D3D_OK);
  // The colour differs between top and bottom, since a uniform image would look the same upside
  // down.
  const D3DRECT top{0, 0, kSize, 16};
  ASSERT_EQ(device->Clear(1, &top, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), D3D_OK);
  const std::vector<uint32_t> pixels = readTarget();
  EXPECT_EQ(pixel(pixels, 5, 0), 0xFF0000u);
  EXPECT_EQ(pixel(pixels, 5, 15), 0xFF0000u);
  EXPECT_EQ(pixel(pixels, 5, 16), 0x0000FFu);
  window->show();
  ASSERT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
  // The next lines read the pixels from the X screen, so what was presented has to have reached
  // the server first.
  pw::syncWithServer(*window);
  EXPECT_EQ(screenPixel(window->nativeId(), 5, 2), 0xFF0000);
  // Red fills rows 0 to 15. Were the image shown upside down, red would sit in rows 48 to 63, and
  // both this check and the one at row 2 would fail.
  EXPECT_EQ(screenPixel(window->nativeId(), 5, 60), 0x0000FF);
}

// Present with a destination window shows the back buffer on that GL
// window of the program, and the device then draws and presents on its
// own window as before; a window that is not a GL window of the program
// is refused.
TEST_F(LayerFrames, PresentShowsTheBackBufferOnAnotherGLWindow) {
  std::unique_ptr<pw::Window> other =
      pw::Window::create("other", 80, 0, kSize, kSize, pw::kOpenGL | pw::kBorderless);
  ASSERT_NE(other, nullptr) << pw::lastError();
  // Made without the kOpenGL flag, this window is the one Present must refuse below. The offsets
  // 80 and 160 exceed the width of 64, so the two extra windows do not cover each other and their
  // pixels can be read from the screen.
  std::unique_ptr<pw::Window> plain =
      pw::Window::create("plain", 160, 0, kSize, kSize, pw::kBorderless);
  ASSERT_NE(plain, nullptr) << pw::lastError();
  window->show();
  other->show();
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), D3D_OK);
  const D3DRECT top{0, 0, kSize, 16};
  ASSERT_EQ(device->Clear(1, &top, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), D3D_OK);
  // The third argument overrides the destination for this one call; 0, as used elsewhere, means
  // the device's own window.
  ASSERT_EQ(device->Present(nullptr, nullptr, other->nativeId(), nullptr), D3D_OK) << log.text();
  pw::syncWithServer(*other);
  EXPECT_EQ(screenPixel(other->nativeId(), 5, 2), 0xFF0000);
  EXPECT_EQ(screenPixel(other->nativeId(), 5, 60), 0x0000FF);

  // Back on its own window.
  ASSERT_EQ(drawScreen(D3DPT_TRIANGLESTRIP, screenQuad(0, 0, kSize, kSize, 0xFF00FF00u), 2),
            D3D_OK);
  EXPECT_EQ(pixel(readTarget(), 30, 30), 0x00FF00u);
  ASSERT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
  pw::syncWithServer(*window);
  EXPECT_EQ(screenPixel(window->nativeId(), 30, 30), 0x00FF00);
  // The other window still shows its earlier image, so the later Present went to the device's own
  // window alone.
  EXPECT_EQ(screenPixel(other->nativeId(), 5, 2), 0xFF0000);

  for (const HWND refused : {static_cast<HWND>(plain->nativeId()), static_cast<HWND>(0x7FFFFFF)}) {
    // Emptied for each window, so the message has to come from this very call and not from the
    // previous turn of the loop.
    log.clear();
    EXPECT_EQ(device->Present(nullptr, nullptr, refused, nullptr), D3DERR_INVALIDCALL);
    EXPECT_TRUE(log.contains("no GL window of this program")) << log.text();
  }
  // The refusals leave the device usable: they are not treated as a loss.
  EXPECT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
}

TEST_F(LayerFrames, ResetRefusesWhileDefaultPoolResourcesLive) {
  IDirect3DVertexBuffer9* live = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, 0,
                                       D3DPOOL_DEFAULT, &live, nullptr),
            D3D_OK);
  // This buffer stays alive through the successful Reset below, which shows that managed resources
  // do not block it.
  IDirect3DVertexBuffer9* managed = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &managed, nullptr), D3D_OK);
  D3DPRESENT_PARAMETERS next = DefaultParameters(window->nativeId());
  // Width and height differ from each other and from the old size, so a swapped or stale value
  // would be noticed.
  next.BackBufferWidth = 32;
  next.BackBufferHeight = 48;
  EXPECT_EQ(device->Reset(&next), D3DERR_INVALIDCALL);
  EXPECT_TRUE(log.contains("default-pool resources are still alive")) << log.text();
  live->Release();
  // The refused call did not spoil the device: once the default-pool buffer is gone, the same
  // parameters are accepted.
  ASSERT_EQ(device->Reset(&next), D3D_OK) << log.text();
  managed->Release();
  IDirect3DSurface9* back = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  D3DSURFACE_DESC desc{};
  back->GetDesc(&desc);
  back->Release();
  EXPECT_EQ(desc.Width, 32u);
  EXPECT_EQ(desc.Height, 48u);
  // The state is back at its defaults, the viewport the new back buffer.
  D3DVIEWPORT9 viewport{};
  device->GetViewport(&viewport);
  EXPECT_EQ(viewport.Width, 32u);
  EXPECT_EQ(viewport.Height, 48u);
  // Starts as 0 so that the TRUE expected below can only come from the call.
  DWORD lighting = 0;
  device->GetRenderState(D3DRS_LIGHTING, &lighting);
  EXPECT_EQ(lighting, static_cast<DWORD>(TRUE));
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0), D3D_OK);
  const std::vector<uint32_t> pixels = readTarget();
  ASSERT_EQ(pixels.size(), 32u * 48u);
  // The last pixel of the new size, 32 by 48, is reached by the clear, so the viewport covers the
  // whole new back buffer.
  EXPECT_EQ(pixel(pixels, 31, 47), 0x00FF00u);
}

// A Reset that fails leaves the device waiting for one that succeeds: calls
// are refused, never run without a back buffer.
TEST_F(LayerFrames, AFailedResetWaitsForAnother) {
  D3DPRESENT_PARAMETERS wrong = DefaultParameters(window->nativeId());
  // A 16-bit back buffer format is what makes this Reset fail.
  wrong.BackBufferFormat = D3DFMT_R5G6B5;
  EXPECT_EQ(device->Reset(&wrong), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(drawScreen(D3DPT_TRIANGLESTRIP, screenQuad(0, 0, 8, 8, 0xFFFFFFFFu), 2),
            D3DERR_INVALIDCALL);
  // Present answers with the loss code where the other calls answer INVALIDCALL, so a frame loop
  // that watches Present learns that it has to reset.
  EXPECT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3DERR_DEVICELOST);
  // Both getters are expected to fail, so no reference is handed out and nothing is released.
  IDirect3DSurface9* surface = nullptr;
  EXPECT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->GetRenderTarget(0, &surface), D3DERR_INVALIDCALL);
  D3DVIEWPORT9 viewport{0, 0, 8, 8, 0, 1};
  EXPECT_EQ(device->SetViewport(&viewport), D3DERR_INVALIDCALL);
  D3DPRESENT_PARAMETERS right = DefaultParameters(window->nativeId());
  // The failed attempt must not be final: correct parameters bring the device back, and the clear
  // and read below prove that it has a working back buffer again.
  ASSERT_EQ(device->Reset(&right), D3D_OK) << log.text();
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0), D3D_OK);
  EXPECT_EQ(pixel(readTarget(), 3, 3), 0x00FF00u);
}

// The test hook's loss: Present reports it, the cooperative level asks for
// a reset until there is one, and the device then draws again.
TEST_F(LayerFrames, AForcedLossLastsUntilReset) {
  ASSERT_TRUE(d3dgl::ForceDeviceLoss(device));
  // Clear still succeeds during a forced loss, unlike after a failed Reset, because the loss is
  // reported by Present and TestCooperativeLevel.
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), D3D_OK);
  EXPECT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  // Asked a second time because reporting the loss once must not end it; Reset does that.
  EXPECT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3DERR_DEVICELOST);
  D3DPRESENT_PARAMETERS next = DefaultParameters(window->nativeId());
  ASSERT_EQ(device->Reset(&next), D3D_OK);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  // Reset puts the render states back to their defaults, lighting to TRUE among them, so it is
  // switched off again before drawing.
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  // Depth is cleared too, since the draw after a Reset may be depth tested and must not depend on
  // what the buffer held.
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0),
            D3D_OK);
  ASSERT_EQ(drawScreen(D3DPT_TRIANGLESTRIP, screenQuad(0, 0, 32, 32, 0xFFFF0000u), 2), D3D_OK);
  EXPECT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
  EXPECT_EQ(pixel(readTarget(), 10, 10), 0xFF0000u);
}

TEST_F(LayerFrames, ObjectsOfAnotherDeviceAreRefused) {
  auto otherWindow = pw::Window::create("other", 0, 0, 32, 32, pw::kOpenGL | pw::kBorderless);
  ASSERT_NE(otherWindow, nullptr);
  D3DPRESENT_PARAMETERS otherParameters = DefaultParameters(otherWindow->nativeId());
  IDirect3DDevice9* other = nullptr;
  // The second device comes from the same Direct3D object but has a window of its own, so its
  // resources differ from the fixture's in their owner alone.
  ASSERT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, otherWindow->nativeId(), 0, &otherParameters,
                                   &other),
            D3D_OK);
  IDirect3DVertexBuffer9* foreign = nullptr;
  ASSERT_EQ(other->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &foreign, nullptr), D3D_OK);
  IDirect3DSurface9* foreignTarget = nullptr;
  ASSERT_EQ(other->GetRenderTarget(0, &foreignTarget), D3D_OK);
  // Setting up the second device may have logged something; emptied here, the log holds the two
  // refusals alone.
  log.clear();
  EXPECT_EQ(device->SetStreamSource(0, foreign, 0, 16), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetRenderTarget(0, foreignTarget), D3DERR_INVALIDCALL);
  EXPECT_TRUE(log.contains("another or a released device")) << log.text();
  // Given back before the device goes, so that the managed buffer is the one object left to
  // outlive it. The final Release then has to return 0, which means that the buffer does not count
  // as a reference on its device.
  foreignTarget->Release();
  // A buffer that outlives its device keeps its memory and is still
  // refused, never reached through the device it had.
  EXPECT_EQ(other->Release(), 0u);
  void* data = nullptr;
  // A size of 0 locks the whole buffer. It works with the device gone because the contents live in
  // the buffer's own memory.
  EXPECT_EQ(foreign->Lock(0, 0, &data, 0), D3D_OK);
  EXPECT_EQ(foreign->Unlock(), D3D_OK);
  // Asked again because the owner no longer exists: the check has to tell a foreign buffer without
  // touching the released device.
  EXPECT_EQ(device->SetStreamSource(0, foreign, 0, 16), D3DERR_INVALIDCALL);
  foreign->Release();
}

// A lockable depth surface locks a copy of its depth values, top row
// first; the others do not lock.
TEST_F(LayerFrames, LockableDepthSurfacesReadBack) {
  IDirect3DSurface9* depth = nullptr;
  ASSERT_EQ(device->CreateDepthStencilSurface(kSize, kSize, D3DFMT_D16_LOCKABLE,
                                              D3DMULTISAMPLE_NONE, 0, FALSE, &depth, nullptr),
            D3D_OK);
  ASSERT_EQ(device->SetDepthStencilSurface(depth), D3D_OK);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.5f, 0), D3D_OK);
  // The top four rows are set to 1.0 and the rest stays at 0.5, so the first value in the locked
  // memory shows whether the copy starts at the top.
  const D3DRECT top{0, 0, kSize, 4};
  ASSERT_EQ(device->Clear(1, &top, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(depth->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK) << log.text();
  // Two bytes for each depth value and no padding: 64 * 2 = 128.
  EXPECT_EQ(locked.Pitch, kSize * 2);
  uint16_t first = 0, middle = 0;
  std::memcpy(&first, locked.pBits, 2);
  // Skips 32 rows and then 64 bytes, that is 32 values of two bytes, which is row 32, column 32.
  std::memcpy(&middle, static_cast<uint8_t*>(locked.pBits) + 32 * locked.Pitch + 64, 2);
  EXPECT_EQ(first, 0xFFFF);
  // 0.5 * 65535 is 32767.5, so both 0x7FFF and 0x8000 are right, depending on the rounding.
  EXPECT_LE(std::abs(static_cast<int>(middle) - 0x7FFF), 1);
  EXPECT_EQ(depth->UnlockRect(), D3D_OK);
  // Detached from the device first, so that the Release after it gives up a surface no longer in
  // use.
  ASSERT_EQ(device->SetDepthStencilSurface(nullptr), D3D_OK);
  depth->Release();
  IDirect3DSurface9* plain = nullptr;
  ASSERT_EQ(device->CreateDepthStencilSurface(kSize, kSize, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0,
                                              FALSE, &plain, nullptr),
            D3D_OK);
  EXPECT_EQ(plain->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
  plain->Release();
}

TEST_F(LayerFrames, GetRenderTargetDataRefusesAnotherFormatOrSize) {
  IDirect3DSurface9* target = nullptr;
  ASSERT_EQ(device->GetRenderTarget(0, &target), D3D_OK);
  // Each case departs from the 64 by 64 X8R8G8B8 target in one respect: format, height or width.
  // A8R8G8B8 has the same texel size, so comparing sizes in bytes would not be enough to refuse
  // it.
  const struct {
    UINT width, height;
    D3DFORMAT format;
  } cases[] = {
      {kSize, kSize, D3DFMT_A8R8G8B8}, {kSize, 32, D3DFMT_X8R8G8B8}, {32, kSize, D3DFMT_X8R8G8B8}};
  for (const auto& c : cases) {
    IDirect3DSurface9* copy = nullptr;
    // The copies are in system memory, as GetRenderTargetData requires of its destination, so the
    // pool cannot be the reason for the refusal.
    ASSERT_EQ(device->CreateOffscreenPlainSurface(c.width, c.height, c.format, D3DPOOL_SYSTEMMEM,
                                                  &copy, nullptr),
              D3D_OK);
    EXPECT_EQ(device->GetRenderTargetData(target, copy), D3DERR_INVALIDCALL);
    copy->Release();
  }
  EXPECT_TRUE(log.contains("differ in format or size"));
  target->Release();
}

}  // namespace
}  // namespace orvix::test
