-- Many small function calls passing arguments and taking results: fixed
-- arguments, several results, varargs, calls through globals and upvalues.
local function add3(a, b, c) return a + b + c end
local function swap(a, b) return b, a end
local function minmax(a, b) if a < b then return a, b end return b, a end
local function count(...) return select("#", ...) end
local function first(...) local a = ... return a end
function global_twice(x) return x * 2 end
local total = 0
for i = 1, 1000000 do
  local x, y = swap(i, i + 1)
  local lo, hi = minmax(x, y)
  total = total + add3(lo, hi, 1) + count(x, y, lo) + first(i, x)
  total = total + global_twice(i) - math.floor(0.5)
end
print(total)
