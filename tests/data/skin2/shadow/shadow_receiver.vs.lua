-- The shadow receiver's vertex program of the screen checks: the position
-- through world × view × projection, and the position through the shadow
-- map matrix of cascade 0 (its projection × light view × the batch's
-- world) handed on as the first texture coordinate.
local program = orvix_load.gpuprogram2
program._nType = 0
program._sSyntaxCode = "hlsl"
program._sProfile = "vs_2_0"
program._sEntry = "main"
program._sSource = [[
float4 mWorldViewProj[4];
float4 mShadow[4];

struct Output {
  float4 position : POSITION0;
  float4 shadow : TEXCOORD0;
};

Output main(float3 position : POSITION0) {
  float4 p = float4(position, 1.0);
  Output vertexOut;
  vertexOut.position = float4(dot(p, mWorldViewProj[0]), dot(p, mWorldViewProj[1]),
                              dot(p, mWorldViewProj[2]), dot(p, mWorldViewProj[3]));
  vertexOut.shadow = float4(dot(p, mShadow[0]), dot(p, mShadow[1]), dot(p, mShadow[2]),
                            dot(p, mShadow[3]));
  return vertexOut;
}
]]
program:addConstant("mWorldViewProj", 22)
program:addConstant("mShadow", 110)
