-- Inverted colours: 1 minus each colour channel of the frame.
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_3_0"
program._sEntry = "main"
program._sSource = [[
sampler2D frame : register(s0);

float4 main(float2 uv : TEXCOORD0) : COLOR0 {
  float4 c = tex2D(frame, uv);
  return float4(1.0 - c.rgb, c.a);
}
]]
