-- The glow's vertical blur added to the frame (stage 1): the glow
-- weighs colour ratio × blend ratio × 2 (0.7 by default).
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_3_0"
program._sEntry = "main"
program._sSource = [[
float4 vWeight_Offset[15] : register(c0);
float4 vBlendRatio : register(c15);
sampler2D glow : register(s0);
sampler2D frame : register(s1);

float4 main(float2 uv : TEXCOORD0, float2 frameUv : TEXCOORD1) : COLOR0 {
  float4 g = 0.0;
  for (int i = 0; i < 15; ++i)
    g += vWeight_Offset[i].x * tex2D(glow, uv + float2(0.0, vWeight_Offset[i].y));
  float3 c = tex2D(frame, frameUv).rgb + g.rgb * (2.0 * vBlendRatio.x * vBlendRatio.y);
  return float4(saturate(c), 1.0);
}
]]
program:addConstant("vWeight_Offset", -1)
program:addConstant("vBlendRatio", -1)
