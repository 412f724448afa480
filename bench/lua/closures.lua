-- Creating and calling closures with shared upvalues.
local function make_counter(start)
  local n = start
  return function(step) n = n + step; return n end
end
local total = 0
for i = 1, 2000000 do
  local c = make_counter(i)
  total = total + c(1) + c(2)
end
local adders = {}
for i = 1, 100 do adders[i] = function(x) return x + i end end
for r = 1, 100000 do
  for i = 1, 100, 7 do total = total + adders[i](r) end
end
print(total)
