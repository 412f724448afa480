#pragma once
// GPU program texts that the shader tests, their draw tests and the
// translation benchmark share: Direct3D 9 assembly and HLSL.
namespace orvix::test::shader_fixtures {

// clang-format off
inline constexpr const char* kVsLighting =
    "vs_2_0\n"
    "dcl_position v0\n"
    "dcl_normal v1\n"
    "m4x4 oPos, v0, c0\n"
    "dp3 r0.x, v1, c4\n"
    "max r0.x, r0.x, c5.x\n"
    "mul oD0, r0.x, c6\n";

inline constexpr const char* kVsTexldl =
    "vs_3_0\n"
    "dcl_position v0\n"
    "dcl_texcoord0 v1\n"
    "dcl_position o0\n"
    "dcl_texcoord0 o1\n"
    "dcl_2d s0\n"
    "texldl r0, v1, s0\n"
    "mov o0, v0\n"
    "mov o1, r0\n";

// Lerps two samplers by c0.x, modulated by the diffuse colour.
inline constexpr const char* kPsLerp =
    "ps_2_0\n"
    "dcl t0.xy\n"
    "dcl v0\n"
    "dcl_2d s0\n"
    "dcl_2d s1\n"
    "texld r0, t0, s0\n"
    "texld r1, t0, s1\n"
    "lrp r2, c0.x, r1, r0\n"
    "mul r2, r2, v0\n"
    "mov oC0, r2\n";

inline constexpr const char* kPs11Lerp =
    "ps_1_1\n"
    "tex t0\n"
    "tex t1\n"
    "mul r0, t0, v0\n"
    "lrp r0, c0, r0, t1\n";

inline constexpr const char* kPs11Cnd =
    "ps_1_1\n"
    "def c0, 1, 0, 0, 1\n"
    "def c1, 0, 0, 1, 1\n"
    "mov r0.a, v0.a\n"
    "cnd r0, r0.a, c0, c1\n";

inline constexpr const char* kPs13Texbem =
    "ps_1_3\n"
    "tex t0\n"
    "texbem t1, t0\n"
    "mov r0, t1\n";

inline constexpr const char* kPs13Texm3x2 =
    "ps_1_3\n"
    "tex t0\n"
    "texm3x2pad t1, t0\n"
    "texm3x2tex t2, t0\n"
    "mov r0, t2\n";

inline constexpr const char* kPsTexkillCmp =
    "ps_2_0\n"
    "dcl t0\n"
    "dcl v0\n"
    "texkill t0\n"
    "cmp r0, v0.x, c0, c1\n"
    "mov oC0, r0\n";

inline constexpr const char* kPs2xGradients =
    "ps_2_x\n"
    "dcl t0.xy\n"
    "dcl_2d s0\n"
    "dsx r0, t0\n"
    "dsy r1, t0\n"
    "texldd r2, t0, s0, r0, r1\n"
    "mov oC0, r2\n";

inline constexpr const char* kPs3IfElse =
    "ps_3_0\n"
    "dcl_texcoord0 v0\n"
    "if_gt v0.x, c0.x\n"
    "mov oC0, c1\n"
    "else\n"
    "mov oC0, c2\n"
    "endif\n";

inline constexpr const char* kVsMovaRelative =
    "vs_2_0\n"
    "dcl_position v0\n"
    "dcl_blendindices v1\n"
    "mova a0.x, v1.x\n"
    "mov r0, c[a0.x + 10]\n"
    "add oPos, v0, r0\n";

inline constexpr const char* kVsLoopRelative =
    "vs_3_0\n"
    "dcl_position v0\n"
    "dcl_position o0\n"
    "defi i0, 3, 0, 1, 0\n"
    "mov r0, c0\n"
    "loop aL, i0\n"
    "add r0, r0, c[aL + 5]\n"
    "endloop\n"
    "add o0, v0, r0\n";

inline constexpr const char* kVs11Skinning =
    "vs_1_1\n"
    "dcl_position v0\n"
    "dcl_blendindices v1\n"
    "mul r1, v1.x, c9.x\n"
    "mov a0.x, r1.x\n"
    "m4x3 r0.xyz, v0, c[a0.x + 10]\n"
    "mov r0.w, v0.w\n"
    "m4x4 oPos, r0, c0\n";

// A skinned vertex program: a macro gives the bone count.
inline constexpr const char* kHlslSkinned =
    "float4x4 WorldViewProjection : register(c0);\n"
    "float4 LightDirection : register(c4);\n"
    "float4x3 Bones[BONES] : register(c10);\n"
    "struct VsIn { float4 position : POSITION; float3 normal : NORMAL;\n"
    "              float4 indices : BLENDINDICES; float4 weights : BLENDWEIGHT; };\n"
    "struct VsOut { float4 position : POSITION; float4 colour : COLOR0; };\n"
    "VsOut main(VsIn input) {\n"
    "  VsOut output;\n"
    "  int4 index = D3DCOLORtoUBYTE4(input.indices);\n"
    "  float3 position = 0;\n"
    "  float3 normal = 0;\n"
    "  for (int bone = 0; bone < BONES; ++bone) {\n"
    "    position += mul(input.position, Bones[index[bone]]) * input.weights[bone];\n"
    "    normal += mul(input.normal, (float3x3)Bones[index[bone]]) * input.weights[bone];\n"
    "  }\n"
    "  output.position = mul(float4(position, 1), WorldViewProjection);\n"
    "  output.colour = saturate(dot(normalize(normal), LightDirection.xyz));\n"
    "  return output;\n"
    "}\n";

inline constexpr const char* kHlslPsLerp =
    "sampler2D First : register(s0);\n"
    "sampler2D Second : register(s1);\n"
    "float4 Blend : register(c0);\n"
    "float4 main(float2 uv : TEXCOORD0) : COLOR0 {\n"
    "  return lerp(tex2D(First, uv), tex2D(Second, uv), Blend.x);\n"
    "}\n";

inline constexpr const char* kHlslVsOutParameters =
    "float4x4 Transform;\n"
    "float4 Tint;\n"
    "void main(float4 position : POSITION, float2 uv : TEXCOORD0,\n"
    "          out float4 outPosition : POSITION, out float4 colour : COLOR0,\n"
    "          out float2 outUv : TEXCOORD0, out float fog : FOG) {\n"
    "  outPosition = mul(position, Transform);\n"
    "  colour = Tint;\n"
    "  outUv = uv;\n"
    "  fog = outPosition.z;\n"
    "}\n";

inline constexpr const char* kHlslPositionReturn =
    "float4 main(float4 position : POSITION) : POSITION { return position; }\n";

inline constexpr const char* kHlslPixelSystemValues =
    "float4 main(float2 pixel : VPOS, float face : VFACE, out float depth : DEPTH) : COLOR0 {\n"
    "  depth = 0.5;\n"
    "  return float4(frac(pixel / 2), face > 0 ? 1 : 0, 1);\n"
    "}\n";

inline constexpr const char* kHlslMrt =
    "struct PsOut { float4 first : COLOR0; float4 second : COLOR1; };\n"
    "PsOut main(float4 colour : COLOR0) {\n"
    "  PsOut output;\n"
    "  output.first = colour;\n"
    "  output.second = colour.bgra;\n"
    "  return output;\n"
    "}\n";

inline constexpr const char* kHlslMixedRegisters =
    "float4 Explicit : register(c3);\n"
    "float4 Implicit;\n"
    "float4 Later : register(c0);\n"
    "float4 main(float4 colour : COLOR0) : COLOR0 { return colour * Explicit + Implicit + Later; }\n";

inline constexpr const char* kHlslIncludes =
    "#include \"common.fxh\"\n"
    "float4 main(float4 colour : COLOR0) : COLOR0 { return Scale(colour) * FACTOR; }\n";

inline constexpr const char* kHlslIntrinsics =
    "sampler2D Map : register(s0);\n"
    "samplerCUBE Sky : register(s1);\n"
    "float4 main(float4 uv : TEXCOORD0, float3 n : TEXCOORD1) : COLOR0 {\n"
    "  half4 sum = tex2Dproj(Map, uv) + tex2Dbias(Map, uv) + tex2Dlod(Map, uv);\n"
    "  sum += tex2Dgrad(Map, uv.xy, ddx(uv.xy), ddy(uv.xy)) + texCUBE(Sky, n);\n"
    "  sum += lit(n.x, n.y, n.z);\n"
    "  clip(uv.w);\n"
    "  return sum * fmod(uv.x, 2) + frac(uv);\n"
    "}\n";

// Programs of the draw tests, which compute their colours: a pass-through
// vertex program with the position as texture coordinate, and pixel
// programs over c0 red, c1 blue and c2 the blend (0.25 gives 191, 0, 64).
inline constexpr const char* kAsmPassVertex = "vs_2_0\ndcl_position v0\nmov oPos, v0\nmov oT0, v0\n";
inline constexpr const char* kAsm11PassVertex = "vs_1_1\ndcl_position v0\nmov oPos, v0\nmov oT0, v0\n";
inline constexpr const char* kHlslPassVertex =
    "struct VsOut { float4 position : POSITION; float2 uv : TEXCOORD0; };\n"
    "VsOut main(float4 position : POSITION) {\n"
    "  VsOut output;\n"
    "  output.position = position;\n"
    "  output.uv = position.xy;\n"
    "  return output;\n"
    "}\n";
// c0 red, c1 blue, c2 the blend in every component: 0.25 gives (191, 0, 64).
inline constexpr const char* kAsmLerpPixel = "ps_2_0\nlrp r0, c2.x, c1, c0\nmov oC0, r0\n";
inline constexpr const char* kAsm11LerpPixel = "ps_1_1\nlrp r0, c2, c1, c0\n";
inline constexpr const char* kHlslLerpPixel =
    "float4 First : register(c0);\n"
    "float4 Second : register(c1);\n"
    "float4 Blend : register(c2);\n"
    "float4 main() : COLOR0 { return lerp(First, Second, Blend.x); }\n";
// The varying from the vertex program: x is -1..1 across the quad, so the
// right of x = 0.25 (c2.y) takes c1 and the rest c0.
inline constexpr const char* kAsmBranchPixel =
    "ps_3_0\ndcl_texcoord0 v0\nif_gt v0.x, c2.y\nmov oC0, c1\nelse\nmov oC0, c0\nendif\n";
inline constexpr const char* kHlslBranchPixel =
    "float4 First : register(c0);\n"
    "float4 Second : register(c1);\n"
    "float4 main(float2 uv : TEXCOORD0) : COLOR0 { return uv.x > 0 ? Second : First; }\n";

// Boolean constants that the program defines itself: b0 (false) overrides
// the uploaded b0 (true) and leaves blue from c1, b1 (true) puts c2.x into
// green.
inline constexpr const char* kAsmDefbPixel =
    "ps_3_0\ndefb b0, false\ndefb b1, true\nif b0\nmov r0, c0\nelse\nmov r0, c1\nendif\n"
    "if b1\nmov r0.y, c2.x\nendif\nmov oC0, r0\n";
// b0 (true) passes the position; the other branch would collapse the quad.
inline constexpr const char* kAsmDefbVertex =
    "vs_3_0\ndcl_position v0\ndcl_position o0\ndefb b0, true\nif b0\nmov o0, v0\nelse\n"
    "mov o0, -v0.w\nendif\n";

// i0 repeats an add of c1 to c0; b0 puts c2.x into blue.
inline constexpr const char* kAsmIntBoolPixel =
    "ps_3_0\nmov r0, c0\nrep i0\nadd r0, r0, c1\nendrep\nif b0\nmov r0.z, c2.x\nendif\n"
    "mov oC0, r0\n";
inline constexpr const char* kHlslIntBoolPixel =
    "float4 Base : register(c0);\n"
    "float4 Step : register(c1);\n"
    "float4 Blue : register(c2);\n"
    "int Repeats : register(i0);\n"
    "bool Flag;\n"
    "float4 main() : COLOR0 {\n"
    "  float4 r = Base;\n"
    "  for (int k = 0; k < Repeats; ++k) r += Step;\n"
    "  if (Flag) r.z = Blue.x;\n"
    "  return r;\n"
    "}\n";
// clang-format on

}  // namespace orvix::test::shader_fixtures
