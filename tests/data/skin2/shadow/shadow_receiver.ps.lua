-- The shadow receiver's pixel program of the screen checks: the cascade-0
-- map coordinates (v downwards) read cascade 0's map where they fall inside
-- it; elsewhere the cascade mapping takes them into cascade 1's map, and
-- beyond that into cascade 2's. The ground shows a grey of 0.8 where the
-- map read holds nothing and a quarter of it where a caster covered it (the
-- casters write 1 into its red).
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_2_0"
program._sEntry = "main"
program._sSource = [[
float4 mCascade[2];
sampler2D nearMap : register(s0);
sampler2D middleMap : register(s1);
sampler2D farMap : register(s2);

float inside(float2 uv) {
  return step(0.0, uv.x) * step(uv.x, 1.0) * step(0.0, uv.y) * step(uv.y, 1.0);
}

float4 main(float4 shadow : TEXCOORD0) : COLOR0 {
  float2 ndc = shadow.xy / shadow.w;
  float2 cascade0 = float2(ndc.x * 0.5 + 0.5, 0.5 - ndc.y * 0.5);
  float2 cascade1 = cascade0 * mCascade[0].xy + mCascade[0].zw;
  float2 cascade2 = cascade0 * mCascade[1].xy + mCascade[1].zw;
  float near = inside(cascade0);
  float middle = (1.0 - near) * inside(cascade1);
  float far = 1.0 - near - middle;
  float cover = near * tex2D(nearMap, cascade0).r + middle * tex2D(middleMap, cascade1).r +
                far * tex2D(farMap, cascade2).r;
  return float4(0.8, 0.8, 0.8, 1.0) * (1.0 - 0.75 * cover);
}
]]
program:addConstant("mCascade", 111)
