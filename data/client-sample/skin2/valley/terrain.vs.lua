-- The valley terrain's vertex program: places the tile, spreads its
-- coverage maps across it (the tile's constants "a" and "p"), the light
-- map across the whole terrain ("l"), and fades to the fog with the depth
-- (the fog's density, start, end and the reciprocal of their distance).
local program = orvix_load.gpuprogram2
program._nType = 0
program._sSyntaxCode = "hlsl"
program._sProfile = "vs_2_0"
program._sEntry = "main"
program._sSource = [[
float4 mWorldViewProj[4];
float4 aTile;
float4 pOrigin;
float4 lTerrain;
float4 fFog;

struct Output {
  float4 position : POSITION0;
  float2 cover : TEXCOORD0;
  float2 light : TEXCOORD1;
  float fog : TEXCOORD2;
};

Output main(float3 position : POSITION0) {
  float4 p = float4(position, 1.0);
  Output vertexOut;
  vertexOut.position = float4(dot(p, mWorldViewProj[0]), dot(p, mWorldViewProj[1]),
                              dot(p, mWorldViewProj[2]), dot(p, mWorldViewProj[3]));
  vertexOut.cover = (position.xz - pOrigin.xz) * aTile.xy;
  vertexOut.light = position.xz * lTerrain.xy;
  // No fog range (the device's fog unset): no fog.
  vertexOut.fog = fFog.w > 0.0 ? saturate((fFog.z - vertexOut.position.w) * fFog.w) : 1.0;
  return vertexOut;
}
]]
program:addConstant("mWorldViewProj", 22)
program:addConstant("aTile", 115)
program:addConstant("pOrigin", 115)
program:addConstant("lTerrain", 115)
program:addConstant("fFog", 28)
