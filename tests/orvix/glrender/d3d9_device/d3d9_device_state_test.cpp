// The Direct3D 9 render device's state on the recording fake: each setter
// reaches Direct3D once per change through its table, invalid values are
// logged and change nothing, and a reset puts the whole shadow back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "d3d9_device_fixture.h"
#include "orvix/glrender/light_desc.h"
#include "orvix/glrender/tex_map.h"

namespace {

using orvix::glrender::ID3D9Device;
using orvix::glrender::LightDesc;
using orvix::test::d3d9::D3D9DeviceOnFake;
using orvix::test::d3d9::FloatStateBits;
using orvix::test::d3d9::RenderStateCall;
using namespace orvix::glrender;

// Drives single setters of the render device over a fake that records each Direct3D call as text,
// then compares those texts, or the log, with what is expected. The device keeps a shadow of its
// state, so a repeated value makes no call and a changed one makes just the calls that differ.
// Tests build their own D3D9DeviceOnFake, which starts with an empty record and default state.
// Where a test needs a starting state first, it clears the record after setting it up, so that
// only the later calls are compared.
struct StateSetterCase {
  const char* name;
  std::function<void(ID3D9Device&)> set;
  std::vector<std::string> expected;
};

TEST(D3D9DeviceState, SettersReachDirect3DOncePerChange) {
  // Expected values show the conversions. An alpha reference of 0.5 becomes 127, since 0.5 * 255 =
  // 127.5 is cut down, not rounded. Fog colour (1, 0.5, 0, 1) packs as ARGB the same way into FF
  // FF 7F 00, and clip plane 2 becomes the bit 1 << 2 = 4.
  const std::vector<StateSetterCase> cases = {
      {"alpha blend",
       [](ID3D9Device& d) { d.EnableAlphaBlend(true, false); },
       {RenderStateCall(D3DRS_ALPHABLENDENABLE, 1)}},
      {"blend function",
       [](ID3D9Device& d) { d.SetBlendFunc(BLENDFUNC_SRCALPHA, BLENDFUNC_INV_SRCALPHA, false); },
       {RenderStateCall(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA),
        RenderStateCall(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA)}},
      {"constant colour factors",
       [](ID3D9Device& d) {
         // Direct3D 9 has a single blend factor colour, so a constant alpha and a constant colour
         // factor both map to the BLENDFACTOR pair.
         d.SetBlendFunc(BLENDFUNC_CONSTALPHA, BLENDFUNC_INV_CONSTCOLOR, false);
       },
       {RenderStateCall(D3DRS_SRCBLEND, D3DBLEND_BLENDFACTOR),
        RenderStateCall(D3DRS_DESTBLEND, D3DBLEND_INVBLENDFACTOR)}},
      {"z function",
       [](ID3D9Device& d) { d.SetZFunc(COMPAREFUNC_GREATER, false); },
       {RenderStateCall(D3DRS_ZFUNC, D3DCMP_GREATER)}},
      {"alpha function",
       [](ID3D9Device& d) { d.SetAlphaFunc(COMPAREFUNC_GREATEREQUAL, 0.5f, false); },
       {RenderStateCall(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL),
        RenderStateCall(D3DRS_ALPHAREF, 127)}},
      {"back stencil ops",
       [](ID3D9Device& d) {
         // With no face chosen the ops go to the back face, which is the CCW set of states. The
         // middle op is KEEP, which the shadow already holds, so two calls are expected and not
         // three.
         d.SetStencilOp(STENCILOP_ZERO, STENCILOP_KEEP, STENCILOP_INCR, false);
       },
       {RenderStateCall(D3DRS_CCW_STENCILFAIL, D3DSTENCILOP_ZERO),
        RenderStateCall(D3DRS_CCW_STENCILPASS, D3DSTENCILOP_INCRSAT)}},
      {"front stencil function",
       [](ID3D9Device& d) {
         // Face 1 is the front one, whose states have no CCW in their names. Choosing a face makes
         // no Direct3D call by itself.
         d.SetActiveStencilFace(1, false);
         // The arguments run function, reference, mask, but the calls are expected as function,
         // mask, reference; the comparison is sensitive to that order.
         d.SetStencilFunc(COMPAREFUNC_EQUAL, 3, 0xFF, false);
       },
       {RenderStateCall(D3DRS_STENCILFUNC, D3DCMP_EQUAL), RenderStateCall(D3DRS_STENCILMASK, 0xFF),
        RenderStateCall(D3DRS_STENCILREF, 3)}},
      {"fill mode",
       [](ID3D9Device& d) { d.SetFillMode(FILLMODE_LINE, false); },
       {RenderStateCall(D3DRS_FILLMODE, D3DFILL_WIREFRAME)}},
      {"fog mode",
       [](ID3D9Device& d) { d.SetFogMode(FOGMODE_LINEAR, false); },
       {RenderStateCall(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR)}},
      {"fog start",
       [](ID3D9Device& d) { d.SetFogStart(10.0f, false); },
       {RenderStateCall(D3DRS_FOGSTART, FloatStateBits(10.0f))}},
      {"fog colour",
       [](ID3D9Device& d) { d.SetFogColor(1.0f, 0.5f, 0.0f, 1.0f, false); },
       {RenderStateCall(D3DRS_FOGCOLOR, 0xFFFF7F00u)}},
      {"clip plane mask",
       [](ID3D9Device& d) { d.EnableClipPlane(2, true); },
       {RenderStateCall(D3DRS_CLIPPLANEENABLE, 4)}},
  };
  for (const StateSetterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new device for each case puts the shadow back at its defaults; otherwise a value left by
    // an earlier case could hide a call or add one.
    D3D9DeviceOnFake setup;
    c.set(*setup.device);
    // The second run must add nothing, so the expected list holds the calls of one run.
    c.set(*setup.device);
    EXPECT_EQ(setup.callsOf("SetRenderState"), c.expected);
  }
}

TEST(D3D9DeviceState, ChangingOnlyTheDestinationFactorMakesOneCall) {
  D3D9DeviceOnFake setup;
  setup.device->SetBlendFunc(BLENDFUNC_SRCALPHA, BLENDFUNC_ONE, false);
  // Drops the two calls that set up the starting factors, leaving the record to the next setter.
  setup.session.fake.ClearCalls();
  // The source factor is unchanged, so its state must not be sent again. The last argument is true
  // this time, and the device must then report a state change.
  setup.device->SetBlendFunc(BLENDFUNC_SRCALPHA, BLENDFUNC_ZERO, true);
  EXPECT_EQ(setup.callsOf("SetRenderState"),
            std::vector<std::string>{RenderStateCall(D3DRS_DESTBLEND, D3DBLEND_ZERO)});
  EXPECT_TRUE(setup.device->HasStateChanged());
}

TEST(D3D9DeviceState, InvalidValuesAreLoggedAndChangeNothing) {
  D3D9DeviceOnFake setup;
  setup.device->SetShadeMode(static_cast<ShadeMode>(5), false);
  setup.device->SetZFunc(static_cast<CompareFunc>(8), false);
  setup.device->SetCullMode(static_cast<CullMode>(3), false);
  // One bad op among three rejects the whole call: the two valid ones are not sent either, and the
  // log line lists all three as numbers.
  setup.device->SetStencilOp(STENCILOP_KEEP, static_cast<StencilOp>(9), STENCILOP_KEEP, false);
  EXPECT_TRUE(setup.calls().empty());
  EXPECT_TRUE(setup.log.contains("[IGLDevice::SetShadeMode] Invalid arguments: 5."));
  EXPECT_TRUE(setup.log.contains("[ID3D9Device::SetZFunc] Invalid arguments: 8."));
  EXPECT_TRUE(setup.log.contains("[ID3D9Device::SetCullMode] Invalid arguments: 3."));
  EXPECT_TRUE(setup.log.contains("[ID3D9Device::SetStencilOp] Invalid arguments: 0, 9, 0."));
}

// Direct3D culls by winding, so the device has to work out the winding from the cull mode and the
// front face together. Culling the front gives CCW at first and CW once the front face is
// inverted; the inversion itself sends the new value.
TEST(D3D9DeviceState, CullModeFollowsTheFrontFace) {
  D3D9DeviceOnFake setup;
  setup.device->SetCullMode(CULLMODE_FRONT, false);
  setup.device->InvertFrontFace();
  setup.device->SetCullMode(CULLMODE_NONE, false);
  setup.device->InvertFrontFace();  // no culling: nothing to re-send
  EXPECT_EQ(setup.stateCalls(D3DRS_CULLMODE),
            (std::vector<std::string>{RenderStateCall(D3DRS_CULLMODE, D3DCULL_CCW),
                                      RenderStateCall(D3DRS_CULLMODE, D3DCULL_CW),
                                      RenderStateCall(D3DRS_CULLMODE, D3DCULL_NONE)}));
}

TEST(D3D9DeviceState, ViewportFlipsWithTheTargetHeight) {
  D3D9DeviceOnFake setup;
  setup.device->SetViewport(0, 0, 800, 600);
  setup.device->SetViewport(0, 0, 800, 600);
  // Callers count y from the bottom of the target and Direct3D from the top. The target is 768
  // high, so y = 768 - 0 - 600 = 168. The repeated viewport is dropped.
  EXPECT_EQ(setup.callsOf("SetViewport"),
            std::vector<std::string>{"SetViewport(0, 168, 800, 600, 0, 1)"});
  int x = -1, y = -1, w = -1, h = -1;
  setup.device->GetViewport(&x, &y, &w, &h);
  // The getter answers in the caller's terms, with y = 0 and not the flipped 168.
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 0, 800, 600}));
}

// The scissor rectangle and the viewport both flip with the target, so a
// partial viewport leaves the rectangle where it was asked for.
TEST(D3D9DeviceState, ScissorRectangleFlipsWithTheTargetHeight) {
  D3D9DeviceOnFake setup;
  setup.device->SetViewport(0, 0, 400, 300);
  // The rectangle is x, y, width, height from the bottom left, while Direct3D takes left, top,
  // right, bottom. Bottom is 768 - 20 = 748, top is 748 - 50 = 698 and right is 10 + 100 = 110.
  // Flipping by the viewport's height of 300 would give 230 to 280 instead.
  const int rect[4] = {10, 20, 100, 50};
  setup.device->SetScissorRect(rect);
  EXPECT_EQ(setup.callsOf("SetScissorRect"),
            std::vector<std::string>{"SetScissorRect(10, 698, 110, 748)"});
  EXPECT_EQ(setup.stateCalls(D3DRS_SCISSORTESTENABLE),
            std::vector<std::string>{RenderStateCall(D3DRS_SCISSORTESTENABLE, 1)});
  // An all-zero rectangle means no scissoring: it turns the test off rather than clipping
  // everything away.
  const int none[4] = {0, 0, 0, 0};
  setup.device->SetScissorRect(none);
  EXPECT_EQ(setup.stateCalls(D3DRS_SCISSORTESTENABLE).back(),
            RenderStateCall(D3DRS_SCISSORTESTENABLE, 0));
}

TEST(D3D9DeviceState, ClipPlaneWithinToleranceIsNotSentAgain) {
  D3D9DeviceOnFake setup;
  setup.device->SetClipPlane(1, 0.0f, 1.0f, 0.0f, -2.0f);
  // Each component is at most 0.00005 from the plane already set, which counts as the same plane.
  setup.device->SetClipPlane(1, 0.00005f, 1.00005f, 0.0f, -2.00005f);
  setup.device->SetClipPlane(6, 1.0f, 0.0f, 0.0f, 0.0f);  // no such plane
  EXPECT_EQ(setup.callsOf("SetClipPlane").size(), 1u);
}

// The factor stays as the slope-scaled bias, with no constant bias.
TEST(D3D9DeviceState, PolygonOffsetKeepsTheFactorAsSlopeBias) {
  D3D9DeviceOnFake setup;
  setup.device->SetPolygonOffset(1.5f);
  const std::vector<std::string> slope = setup.stateCalls(D3DRS_SLOPESCALEDEPTHBIAS);
  // back() on an empty vector is undefined, so the test stops here if no slope was sent.
  ASSERT_FALSE(slope.empty());
  // Render states are DWORDs, so a float travels as its bit pattern: 1.5 is sent as 0x3FC00000.
  EXPECT_EQ(slope.back(), RenderStateCall(D3DRS_SLOPESCALEDEPTHBIAS, FloatStateBits(1.5f)));
  EXPECT_EQ(setup.stateCalls(D3DRS_DEPTHBIAS).back(), RenderStateCall(D3DRS_DEPTHBIAS, 0));
  // Direct3D 9 has no switch for the offset, so turning it off shows as a slope of zero.
  setup.device->EnablePolygonOffset(false);
  EXPECT_EQ(setup.stateCalls(D3DRS_SLOPESCALEDEPTHBIAS).back(),
            RenderStateCall(D3DRS_SLOPESCALEDEPTHBIAS, 0));
}

// The tail of the fake's SetLight line: range, falloff, the three
// attenuation factors, Theta and Phi.
std::string SpotLightCall(float phi, float theta, float falloff) {
  char text[160];
  // The parameters come as phi, theta, falloff but are printed in the reverse order. %g keeps six
  // significant digits, so the 30 degree cone prints as 1.0472.
  std::snprintf(text, sizeof text, "10, %g, 0, 1, 0, %g, %g", falloff, theta, phi);
  return text;
}

// Spot cones come from the entry: Phi is twice the cut-off; an exponent of
// 0 lights the cone evenly, a positive one fades from the axis.
TEST(D3D9DeviceState, SpotLightsGetTheirConeAngles) {
  struct Case {
    float cutoff;
    float exponent;
    std::string cone;
  };
  // The cut-off is measured from the axis and Phi across the whole cone: 2 * 30 degrees = 60
  // degrees, about 1.0472 radians.
  const float phi = 2.0f * 30.0f * 3.14159265358979f / 180.0f;
  // With exponent 0 the inner cone Theta equals Phi, so no fading band is left, and the falloff is
  // 1. With exponent 8 Theta is 0 and the falloff is the exponent itself.
  const std::vector<Case> cases = {{30.0f, 0.0f, SpotLightCall(phi, phi, 1.0f)},
                                   {30.0f, 8.0f, SpotLightCall(phi, 0.0f, 8.0f)}};
  for (const Case& c : cases) {
    D3D9DeviceOnFake setup;
    LightDesc spot;
    spot.type = LIGHT_SPOT;
    spot.spotCutoff = c.cutoff;
    spot.spotExponent = c.exponent;
    const int handle = setup.device->AddLight(&spot);
    ASSERT_EQ(setup.device->EnableLight(handle), 1);
    const std::vector<std::string> lights = setup.callsOf("SetLight");
    ASSERT_EQ(lights.size(), 1u);
    // The closing bracket ties the match to the end of the call, so a longer last number cannot
    // pass as a match.
    EXPECT_NE(lights[0].find(c.cone + ")"), std::string::npos) << lights[0] << " / " << c.cone;
    EXPECT_EQ(setup.callsOf("LightEnable"), std::vector<std::string>{"LightEnable(0, 1)"});
  }
}

// Culling the back with a clockwise front face means culling CCW. That is also Direct3D's own
// default after a reset, yet the device must still send it, exactly once.
TEST(D3D9DeviceState, ResetReappliesCullModeByTheFrontFace) {
  D3D9DeviceOnFake setup;
  setup.device->SetCullMode(CULLMODE_BACK, false);
  setup.device->SetFrontFace(FRONTFACE_CW);
  setup.session.fake.ClearCalls();
  setup.device->OnResetDevice(setup.session.device, setup.backBufferDesc());
  EXPECT_EQ(setup.stateCalls(D3DRS_CULLMODE),
            std::vector<std::string>{RenderStateCall(D3DRS_CULLMODE, D3DCULL_CCW)});
}

// A reset sets every transform to the identity; the device sends its own
// again.
TEST(D3D9DeviceState, ResetSendsTheTransformsAgain) {
  D3D9DeviceOnFake setup;
  const float world[16] = {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1};
  setup.device->SetTransform(TRANSFORM_WORLD, world);
  // This copy of the call's text outlives the clearing below and is compared with the calls made
  // after the reset.
  const std::vector<std::string> sent = setup.callsOf("SetTransform");
  ASSERT_EQ(sent.size(), 1u);
  setup.session.fake.ClearCalls();
  setup.device->OnResetDevice(setup.session.device, setup.backBufferDesc());
  const std::vector<std::string> again = setup.callsOf("SetTransform");
  // One call for each of the kStages stages and three more, whether or not the test changed them.
  EXPECT_EQ(again.size(), 3u + ID3D9Device::kStages);
  EXPECT_NE(std::find(again.begin(), again.end(), sent[0]), again.end());
}

TEST(D3D9DeviceState, TransformsAndTheMatrixStack) {
  D3D9DeviceOnFake setup;
  const float camera[16] = {1, 0, 0, 2, 0, 1, 0, 3, 0, 0, 1, 4, 0, 0, 0, 1};
  setup.device->SetTransform(TRANSFORM_CAMERA, camera);
  setup.device->PushMatrix(TRANSFORM_CAMERA);
  // Replaces the camera between push and pop, so the checks below pass only if the pop really
  // brings the old one back.
  setup.device->SetTransform(TRANSFORM_CAMERA, nullptr);
  setup.device->PopMatrix(TRANSFORM_CAMERA);
  float view[16];
  setup.device->GetTransform(TRANSFORM_VIEW, view);
  EXPECT_FLOAT_EQ(view[12], -2.0f);  // the inverse camera's translation, row-vector layout
  // The popped camera is kept in the layout sent to Direct3D: transposed.
  float restored[16];
  setup.device->GetTransform(TRANSFORM_CAMERA, restored);
  // Index 12 reads camera[(12 % 4) * 4 + 12 / 4] = camera[3], the translation 2.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(restored[i], camera[(i % 4) * 4 + i / 4], 1e-5f) << i;
  setup.session.fake.ClearCalls();
  setup.device->PopMatrix(TRANSFORM_CAMERA);  // empty stack
  EXPECT_TRUE(setup.calls().empty());
  // A null texture matrix on a stage that never had one changes nothing, so no transform goes out.
  setup.device->SetTransform(TRANSFORM_TEXTURE, nullptr);
  EXPECT_TRUE(setup.callsOf("SetTransform").empty());
}

}  // namespace

// Each generation mode on stage 1 picks the stage's coordinate source (and
// the count of coordinates it sends on, where it has one) once per change;
// the first-set source reads the vertex's set 0 as two coordinates, and
// switching generation off gives the stage its own set back.
TEST(D3D9DeviceState, GenerationModesPickTheStagesCoordinates) {
  const auto stage = [](D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    return "SetTextureStageState(" + orvix::test::d3d9::FakeArgs(1, type, value) + ")";
  };
  struct Case {
    TexGenMode mode;
    std::vector<std::string> expected;
  };
  // The lists are exact: only the last two kinds with a count, reflection and the first-set
  // source, also expect transform flags.
  const Case cases[] = {
      {TEXGEN_EYE_LINEAR, {stage(D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION)}},
      {TEXGEN_SPHERE_MAP, {stage(D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_SPHEREMAP)}},
      {TEXGEN_REFLECTION_MAP,
       {stage(D3DTSS_TEXCOORDINDEX, 1 | D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR),
        stage(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT3)}},
      {TEXGEN_NORMAL_MAP, {stage(D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL)}},
      {static_cast<TexGenMode>(TEXCOORD_USETEX1),
       {stage(D3DTSS_TEXCOORDINDEX, 0), stage(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    D3D9DeviceOnFake setup;
    // The generation setters take no stage and act on the active layer, so stage 1 has to be
    // chosen first.
    setup.device->ActivateTextureLayer(1);
    setup.session.fake.ClearCalls();
    setup.device->SetTextureGenMode(TEXCOORD_S, c.mode, true);
    setup.device->SetTextureGenMode(TEXCOORD_S, c.mode, true);
    EXPECT_EQ(setup.callsOf("SetTextureStageState"), c.expected);
    EXPECT_TRUE(setup.device->HasStateChanged());
    // The first-set source is cast in from another enumeration, and the setter must accept it
    // without logging.
    EXPECT_FALSE(setup.log.contains("SetTextureGenMode"));
    setup.session.fake.ClearCalls();
    // Only the coordinate index is expected to change here; the transform flags get no call, even
    // after a mode that set them.
    setup.device->SetTextureGenMode(TEXCOORD_S, TEXGEN_OFF, false);
    EXPECT_EQ(setup.callsOf("SetTextureStageState"),
              std::vector<std::string>{stage(D3DTSS_TEXCOORDINDEX, 1)});
  }
}
