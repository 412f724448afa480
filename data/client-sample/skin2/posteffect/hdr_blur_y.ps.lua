-- The HDR glow's vertical blur over the frame (stage 1): the frame
-- toned by the luminance parameter over the mean brightness (stage 2),
-- plus the glow times the bloom parameter.
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_3_0"
program._sEntry = "main"
program._sSource = [[
float4 vWeight_Offset[15] : register(c0);
float4 vBlendParam : register(c15);
sampler2D glow : register(s0);
sampler2D frame : register(s1);
sampler2D brightness : register(s2);

float4 main(float2 uv : TEXCOORD0, float2 frameUv : TEXCOORD1) : COLOR0 {
  float4 g = 0.0;
  for (int i = 0; i < 15; ++i)
    g += vWeight_Offset[i].x * tex2D(glow, uv + float2(0.0, vWeight_Offset[i].y));
  float mean = tex2D(brightness, float2(0.5, 0.5)).r;
  float3 c = tex2D(frame, frameUv).rgb * saturate(vBlendParam.x * 0.5 / (mean + 0.25));
  return float4(saturate(c + g.rgb * vBlendParam.y), 1.0);
}
]]
program:addConstant("vWeight_Offset", -1)
program:addConstant("vBlendParam", -1)
