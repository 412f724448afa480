-- The dark map: black wherever the quad behind the scene reaches (the
-- sky); the rest of the cleared output stays white.
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_3_0"
program._sEntry = "main"
program._sSource = [[
float4 main() : COLOR0 { return float4(0.0, 0.0, 0.0, 1.0); }
]]
