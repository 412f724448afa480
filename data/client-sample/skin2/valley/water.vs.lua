-- The valley lake's vertex program: places the surface and hands its clip
-- position on, from which the pixel program finds the screen's point in
-- the reflection.
local program = orvix_load.gpuprogram2
program._nType = 0
program._sSyntaxCode = "hlsl"
program._sProfile = "vs_2_0"
program._sEntry = "main"
program._sSource = [[
float4 mWorldViewProj[4];

struct Output {
  float4 position : POSITION0;
  float4 clip : TEXCOORD0;
};

Output main(float3 position : POSITION0) {
  float4 p = float4(position, 1.0);
  Output vertexOut;
  vertexOut.position = float4(dot(p, mWorldViewProj[0]), dot(p, mWorldViewProj[1]),
                              dot(p, mWorldViewProj[2]), dot(p, mWorldViewProj[3]));
  vertexOut.clip = vertexOut.position;
  return vertexOut;
}
]]
program:addConstant("mWorldViewProj", 22)
