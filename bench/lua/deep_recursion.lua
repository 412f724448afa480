-- Deep and branching recursion with several arguments: the call and return
-- path dominates.
local function tak(x, y, z)
  if y >= x then return z end
  return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y))
end
local function depth(n) if n == 0 then return 0 end return 1 + depth(n - 1) end
local is_even, is_odd
function is_even(n) if n == 0 then return true end return is_odd(n - 1) end
function is_odd(n) if n == 0 then return false end return is_even(n - 1) end
local function sum_tree(d) if d == 0 then return 1 end return sum_tree(d - 1) + sum_tree(d - 1) + 1 end
local s = 0
for _ = 1, 200 do s = s + depth(5000) end
print(tak(24, 16, 8), s, is_even(100001), sum_tree(20))
