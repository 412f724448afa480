-- Arithmetic in tight numeric loops.
local sum, x = 0, 0.5
for i = 1, 12000000 do
  sum = sum + i % 7 * 2 - i / 3
  x = x * 1.0000001 + 0.25
end
local count = 0
local i = 0
while i < 2000000 do i = i + 1; if i % 3 == 0 then count = count + 1 end end
print(string.format("%.3f %.3f %d", sum, x, count))
