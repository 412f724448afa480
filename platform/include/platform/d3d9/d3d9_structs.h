/*
 * Defines the plain records that carry requests to the Direct3D 9 object and device and answers
 * back, plus small constexpr helpers for shader versions and declaration ends. The records have no
 * default member initializers, so a local one holds indeterminate values until it is zeroed with
 * {} or filled. Creation uses the present parameters and behaviour flags, capability queries fill
 * D3DCAPS9, and locks and descriptions return the layout needed to reach the data.
 */
#pragma once
// The records of the Direct3D 9 interface that the device fills or reads:
// present parameters, capabilities, surface and buffer descriptions, locks,
// viewport, material, light, vertex elements, adapter identifier and display
// mode, with the device-creation constants they use.
#include "platform/d3d9/d3d9_formats.h"
#include "platform/d3d9/d3d9_states.h"

// clang-format off
enum D3DDEVTYPE : uint32_t {
  D3DDEVTYPE_HAL = 1,
  D3DDEVTYPE_REF = 2,
  D3DDEVTYPE_SW = 3,
  D3DDEVTYPE_NULLREF = 4,
};

// Behaviour flags of CreateDevice.
constexpr DWORD D3DCREATE_FPU_PRESERVE = 0x2;
constexpr DWORD D3DCREATE_MULTITHREADED = 0x4;
constexpr DWORD D3DCREATE_PUREDEVICE = 0x10;
// Software, hardware and mixed vertex processing exclude one another: device creation takes
// exactly one of these three, joined by OR with the other flags.
constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
constexpr DWORD D3DCREATE_MIXED_VERTEXPROCESSING = 0x80;
constexpr DWORD D3DCREATE_DISABLE_DRIVER_MANAGEMENT = 0x100;

// From 2 to 16 the value equals the number of samples, so a count can be cast directly. 0 and 1
// are special: 1 means non-maskable, not one sample, and leaves the choice to the quality level.
enum D3DMULTISAMPLE_TYPE : uint32_t {
  D3DMULTISAMPLE_NONE = 0,
  D3DMULTISAMPLE_NONMASKABLE = 1,
  D3DMULTISAMPLE_2_SAMPLES = 2,
  D3DMULTISAMPLE_3_SAMPLES = 3,
  D3DMULTISAMPLE_4_SAMPLES = 4,
  D3DMULTISAMPLE_5_SAMPLES = 5,
  D3DMULTISAMPLE_6_SAMPLES = 6,
  D3DMULTISAMPLE_7_SAMPLES = 7,
  D3DMULTISAMPLE_8_SAMPLES = 8,
  D3DMULTISAMPLE_9_SAMPLES = 9,
  D3DMULTISAMPLE_10_SAMPLES = 10,
  D3DMULTISAMPLE_11_SAMPLES = 11,
  D3DMULTISAMPLE_12_SAMPLES = 12,
  D3DMULTISAMPLE_13_SAMPLES = 13,
  D3DMULTISAMPLE_14_SAMPLES = 14,
  D3DMULTISAMPLE_15_SAMPLES = 15,
  D3DMULTISAMPLE_16_SAMPLES = 16,
};

enum D3DSWAPEFFECT : uint32_t {
  D3DSWAPEFFECT_DISCARD = 1,
  D3DSWAPEFFECT_FLIP = 2,
  D3DSWAPEFFECT_COPY = 3,
};

enum D3DBACKBUFFER_TYPE : uint32_t { D3DBACKBUFFER_TYPE_MONO = 0 };

// The intervals are bits, not counts: THREE is 0x4 and FOUR is 0x8, so that they can be tested
// against D3DCAPS9::PresentationIntervals. DEFAULT is 0 and cannot be tested that way.
constexpr UINT D3DPRESENT_INTERVAL_DEFAULT = 0x0;
constexpr UINT D3DPRESENT_INTERVAL_ONE = 0x1;
constexpr UINT D3DPRESENT_INTERVAL_TWO = 0x2;
constexpr UINT D3DPRESENT_INTERVAL_THREE = 0x4;
constexpr UINT D3DPRESENT_INTERVAL_FOUR = 0x8;
constexpr UINT D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

constexpr DWORD D3DPRESENTFLAG_LOCKABLE_BACKBUFFER = 0x1;
constexpr DWORD D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL = 0x2;

// Capability bits read by the device.
constexpr DWORD D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x10000;
constexpr DWORD D3DPTEXTURECAPS_MIPMAP = 0x4000;
constexpr DWORD D3DPMISCCAPS_COLORWRITEENABLE = 0x80;
constexpr DWORD D3DVS20CAPS_PREDICATION = 0x1;
constexpr DWORD D3DPS20CAPS_ARBITRARYSWIZZLE = 0x1;
constexpr DWORD D3DPS20CAPS_GRADIENTINSTRUCTIONS = 0x2;
constexpr DWORD D3DPS20CAPS_PREDICATION = 0x4;
constexpr DWORD D3DPS20CAPS_NODEPENDENTREADLIMIT = 0x8;
constexpr DWORD D3DPS20CAPS_NOTEXINSTRUCTIONLIMIT = 0x10;
// clang-format on

constexpr DWORD D3DVS_VERSION(DWORD major, DWORD minor) {
  // Puts the vertex shader tag in the upper half: version 3.0 gives 0xFFFE0300. The arguments are
  // not masked, so a minor above 255 would spill into the major byte.
  return 0xFFFE0000u | (major << 8) | minor;
}
constexpr DWORD D3DPS_VERSION(DWORD major, DWORD minor) {
  // The tag differs from the vertex one, so compare versions only within one kind: pixel 2.0
  // (0xFFFF0200) is numerically greater than vertex 3.0 (0xFFFE0300).
  return 0xFFFF0000u | (major << 8) | minor;
}
// The mask drops the tag, so this works for vertex and pixel versions alike: 0xFFFF0300 shifted by
// 8 is 0xFFFF03, and its low byte is 3.
constexpr DWORD D3DSHADER_VERSION_MAJOR(DWORD version) { return (version >> 8) & 0xFF; }
constexpr DWORD D3DSHADER_VERSION_MINOR(DWORD version) { return version & 0xFF; }

// Passed by non-const pointer to CreateDevice and Reset, so the callee may write back values it
// settled on, such as a back buffer size left at 0 in windowed mode.
struct D3DPRESENT_PARAMETERS {
  UINT BackBufferWidth;
  UINT BackBufferHeight;
  D3DFORMAT BackBufferFormat;
  UINT BackBufferCount;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  DWORD MultiSampleQuality;
  D3DSWAPEFFECT SwapEffect;
  HWND hDeviceWindow;
  BOOL Windowed;
  BOOL EnableAutoDepthStencil;
  // Counts only when EnableAutoDepthStencil is set.
  D3DFORMAT AutoDepthStencilFormat;
  DWORD Flags;
  // Must be 0 in windowed mode, where the desktop sets the rate.
  UINT FullScreen_RefreshRateInHz;
  UINT PresentationInterval;
};

struct D3DVSHADERCAPS2_0 {
  DWORD Caps;
  INT DynamicFlowControlDepth;
  INT NumTemps;
  INT StaticFlowControlDepth;
};

struct D3DPSHADERCAPS2_0 {
  DWORD Caps;
  INT DynamicFlowControlDepth;
  INT NumTemps;
  INT StaticFlowControlDepth;
  INT NumInstructionSlots;
};

// The capabilities of a device type on an adapter: the fields the engine
// reads.
struct D3DCAPS9 {
  D3DDEVTYPE DeviceType;
  UINT AdapterOrdinal;
  DWORD Caps;
  DWORD Caps2;
  DWORD Caps3;
  DWORD PresentationIntervals;
  DWORD CursorCaps;
  DWORD DevCaps;
  DWORD PrimitiveMiscCaps;
  DWORD RasterCaps;
  DWORD ZCmpCaps;
  DWORD SrcBlendCaps;
  DWORD DestBlendCaps;
  DWORD AlphaCmpCaps;
  DWORD ShadeCaps;
  DWORD TextureCaps;
  DWORD TextureFilterCaps;
  DWORD CubeTextureFilterCaps;
  DWORD TextureAddressCaps;
  DWORD MaxTextureWidth;
  DWORD MaxTextureHeight;
  DWORD MaxVolumeExtent;
  DWORD MaxTextureAspectRatio;
  DWORD MaxAnisotropy;
  DWORD StencilCaps;
  DWORD TextureOpCaps;
  DWORD MaxTextureBlendStages;
  DWORD MaxSimultaneousTextures;
  DWORD VertexProcessingCaps;
  DWORD MaxActiveLights;
  DWORD MaxUserClipPlanes;
  DWORD MaxVertexBlendMatrices;
  DWORD MaxVertexBlendMatrixIndex;
  float MaxPointSize;
  DWORD MaxPrimitiveCount;
  DWORD MaxVertexIndex;
  DWORD MaxStreams;
  DWORD MaxStreamStride;
  // Holds a tagged version as D3DVS_VERSION builds it, so test it with >= against that function's
  // result, not against a bare number such as 3.
  DWORD VertexShaderVersion;
  DWORD MaxVertexShaderConst;
  DWORD PixelShaderVersion;
  float PixelShader1xMaxValue;
  DWORD DevCaps2;
  DWORD NumSimultaneousRTs;
  D3DVSHADERCAPS2_0 VS20Caps;
  D3DPSHADERCAPS2_0 PS20Caps;
  DWORD MaxVShaderInstructionsExecuted;
  DWORD MaxPShaderInstructionsExecuted;
};

struct D3DSURFACE_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  DWORD MultiSampleQuality;
  UINT Width;
  UINT Height;
};

struct D3DVERTEXBUFFER_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  // Bytes, not a number of vertices; divide by the stride to get that.
  UINT Size;
  // 0 when the buffer was made without a vertex format code, as when a vertex declaration
  // describes the layout.
  DWORD FVF;
};

struct D3DINDEXBUFFER_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  UINT Size;
};

// A locked rectangle: bytes from one row to the next, and the first texel.
// For block formats a row is a row of 4 x 4 blocks.
struct D3DLOCKED_RECT {
  // Step by this value rather than by width times texel size, as rows may be padded. With Pitch
  // 1024 and 4-byte texels, column 3 of row 2 lies at 2 * 1024 + 3 * 4 = 2060 bytes from pBits.
  INT Pitch;
  void* pBits;
};

struct D3DVIEWPORT9 {
  DWORD X;
  DWORD Y;
  DWORD Width;
  DWORD Height;
  // The depth range that projected z is mapped to, normally 0 to 1.
  float MinZ;
  float MaxZ;
};

struct D3DMATERIAL9 {
  D3DCOLORVALUE Diffuse;
  D3DCOLORVALUE Ambient;
  D3DCOLORVALUE Specular;
  D3DCOLORVALUE Emissive;
  // The exponent of the specular highlight: a higher value gives a smaller, sharper spot.
  float Power;
};

struct D3DLIGHT9 {
  D3DLIGHTTYPE Type;
  D3DCOLORVALUE Diffuse;
  D3DCOLORVALUE Specular;
  D3DCOLORVALUE Ambient;
  D3DVECTOR Position;
  D3DVECTOR Direction;
  float Range;
  float Falloff;
  // The three factors divide the light by A0 + A1 * d + A2 * d * d at distance d: with 1, 0 and
  // 0.25 a distance of 2 leaves half. All three at 0 would divide by zero.
  float Attenuation0;
  float Attenuation1;
  float Attenuation2;
  float Theta;  // inner cone angle, radians
  float Phi;    // outer cone angle, radians
};

// Describes one vertex component: where it lies (stream, byte offset), how it is stored, and which
// shader input it feeds (usage with its index). Type and Usage are bytes, so enum values need a
// cast when they are not constants.
struct D3DVERTEXELEMENT9 {
  WORD Stream;
  WORD Offset;
  BYTE Type;  // D3DDECLTYPE
  BYTE Method;
  BYTE Usage;  // D3DDECLUSAGE
  BYTE UsageIndex;
};
// The element that ends a declaration.
constexpr D3DVERTEXELEMENT9 D3DDECL_END() {
  // The stream number 0xFF marks the end, so no real element may pair it with the unused type.
  return D3DVERTEXELEMENT9{0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0};
}
constexpr bool IsD3DDeclEnd(const D3DVERTEXELEMENT9& element) {
  // Tests only the two marking fields and ignores the rest. A loop must test before it uses an
  // element, since the marker itself describes no data.
  return element.Stream == 0xFF && element.Type == D3DDECLTYPE_UNUSED;
}

constexpr uint32_t MAX_DEVICE_IDENTIFIER_STRING = 512;

// The text fields are fixed arrays, so a writer must cut longer names and leave room for the
// terminating zero: at most 511 characters for Driver and Description, 31 for DeviceName.
struct D3DADAPTER_IDENTIFIER9 {
  char Driver[MAX_DEVICE_IDENTIFIER_STRING];
  char Description[MAX_DEVICE_IDENTIFIER_STRING];
  char DeviceName[32];
  // One 64-bit number holding four 16-bit parts, the most significant first; shift and mask to
  // show them.
  int64_t DriverVersion;
  DWORD VendorId;
  DWORD DeviceId;
  DWORD SubSysId;
  DWORD Revision;
  GUID DeviceIdentifier;
  DWORD WHQLLevel;
};

struct D3DDISPLAYMODE {
  UINT Width;
  UINT Height;
  UINT RefreshRate;
  D3DFORMAT Format;
};
