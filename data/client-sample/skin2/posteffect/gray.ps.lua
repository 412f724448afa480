-- Grey: the luminance of the frame (0.299, 0.587, 0.114) in every channel.
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_3_0"
program._sEntry = "main"
program._sSource = [[
sampler2D frame : register(s0);

float4 main(float2 uv : TEXCOORD0) : COLOR0 {
  float4 c = tex2D(frame, uv);
  float l = dot(c.rgb, float3(0.299, 0.587, 0.114));
  return float4(l, l, l, c.a);
}
]]
