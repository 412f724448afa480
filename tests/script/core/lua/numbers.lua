-- Numbers: formatting, conversions, math library, edge values.
local values = {0, -0, 1, -1, 0.1, 1 / 3, 100, 1e14, 1e15, 1e100, 2^31, 2^32, 2^53, -2^63, 123456789012345,
  1e-5, 5e-324, 1.7976931348623157e308, math.huge, -math.huge, 3.14159265358979}
for _, v in ipairs(values) do io.write(tostring(v), " ") end
print()
local nan = 0 / 0
print(nan ~= nan, nan == nan, tostring(nan) == tostring(0/0), math.huge > 1e308, -math.huge < -1e308)
print(math.floor(3.7), math.floor(-3.7), math.ceil(3.2), math.ceil(-3.2), math.abs(-4), math.max(3, 9, 1), math.min(3, 9, 1))
print(math.fmod(7, 3), math.fmod(-7, 3), math.modf(3.7), math.modf(-3.7), math.sqrt(16), math.pow(2, 10), math.exp(0), math.log(1))
print(math.log10(1000), math.sin(0), math.cos(0), math.tan(0), math.floor(math.pi * 1000), math.deg(math.pi), math.rad(180))
print(math.frexp(8), math.ldexp(0.5, 4), math.asin(1) * 2 == math.pi, math.atan2(1, 1) * 4 == math.pi)
print(5 % 3, -5 % 3, 5 % -3, -5 % -3, 5.5 % 2, -5.5 % 2, 5 % math.huge, -5 % math.huge)
print(2 ^ 0.5, 2 ^ -2, (-8) ^ (1 / 3) ~= (-8) ^ (1 / 3), 0 ^ 0, 10 / 0 == math.huge, -10 / 0 == -math.huge)
print(1e308 * 10 == math.huge, 2^1024 == math.huge, tostring(-(0/0)) == tostring(0/0) or "nan sign differs")

-- string to number conversions
local inputs = {"10", "0x10", "0X1f", "1e3", "  7  ", "1.", ".5", "5.", "1e", "abc", "", " ", "0x", "1 2", "inf", "nan", "-0x10", "+5", "- 5", "1e400", "\t8\n"}
for _, s in ipairs(inputs) do io.write(tostring(tonumber(s)), "|") end
print()
print(tonumber("10", 16), tonumber("zz", 36), tonumber("ZZ", 36), tonumber("102", 2), tonumber("7fffffff", 16), tonumber("-ff", 16))
print(pcall(tonumber, "10", 1), pcall(tonumber, "10", 37))
print("10" + 0, "0x10" + 0, "1e1" * 1, pcall(function() return "1e" + 0 end))

-- arithmetic edge cases and precedence
print(2^3^2, -2^2, not 1 == 2, 1 .. 2 == "12", 2 * 3 % 4, 7 - 3 - 2, 64 / 4 / 2)
print(math.max(-0, 0), 1/math.max(-0.0, 0.0) > 0 or "neg zero", 3 % -0 ~= 3 % -0)

-- string.format of numbers
print(string.format("%5.2f|%-8.3e|%g|%g|%g|%.0f|%x", 3.14159, 1234.5, 1e20, 1e-5, 100000, 2.5, 255))
print(string.format("%d %d %d", 3.0, -3.9, 2^31), string.format("%.20f", 0.1), string.format("%.14g", 2^63))
print(string.format("%5.1s|%.3d|%+d|% d|%#x|%#o", "abc", 5, 5, 5, 255, 8))

-- for loop with float steps accumulates like the reference
local steps = {}
for x = 0, 1, 0.1 do steps[#steps + 1] = string.format("%.17g", x) end
print(#steps, steps[#steps])
local count = 0
for x = 1, 0, -0.25 do count = count + 1 end
print(count)
for i = math.huge, math.huge do print("huge loop", i) break end

-- integer conversions used by the libraries
print(string.rep("a", 2.9), ("abcdef"):sub(2.7, 4.2), select(2.5, "a", "b", "c"))
print(math.random() >= 0, math.random(5) <= 5, math.random(3, 4) >= 3)
math.randomseed(42)
local r1 = math.random(1000)
math.randomseed(42)
print(r1 == math.random(1000))
print(pcall(math.random, 2, 1))

-- numbers turned into text by concatenation, tostring and string keys: the
-- integers written in full, the edges where "%.14g" starts an exponent, the
-- sign of a zero made at run time, fractions, huge and invalid values
local zero = 0
local texts = {}
for _, v in ipairs({0, -zero, 7, -7, 42.0, 1e13, 1e14 - 1, -(1e14 - 1), 1e14, -1e14, 1e14 + 1, 2^53, -2^53,
    2^63, -2^63, 0.5, -0.5, 1e14 - 0.5, 12345678901234.5, 1 / 3, 1e-300, math.huge, -math.huge}) do
  texts[#texts + 1] = v .. "|" .. tostring(v)
end
print(table.concat(texts, " "))
local keyed = {}
for i = -3, 3 do keyed["k" .. i] = i; keyed["k" .. i / 2] = i end
local keys = {}
for k in pairs(keyed) do keys[#keys + 1] = k end
table.sort(keys)
print(table.concat(keys, ","), (0 / 0 .. "") == tostring(0 / 0))
