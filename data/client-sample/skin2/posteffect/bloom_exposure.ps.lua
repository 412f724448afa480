-- The glow's bright pass: the frame times the exposure, what the exposure
-- lifts above full white stretched to the whole range. Only a channel
-- above 1 / exposure (213 of 255 at the default 1.2) glows: the bright
-- parts of the picture, while the colours below stay as they are.
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_3_0"
program._sEntry = "main"
program._sSource = [[
float4 fExposureParam : register(c0);
sampler2D frame : register(s0);

float4 main(float2 uv : TEXCOORD0) : COLOR0 {
  float3 c = tex2D(frame, uv).rgb * fExposureParam.x;
  return float4(saturate((c - 1.0) / 0.2), 1.0);
}
]]
program:addConstant("fExposureParam", -1)
