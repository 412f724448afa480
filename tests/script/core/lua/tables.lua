-- Tables: constructors, length, table library, traversal, keys of all types.
local function keys(t)
  local list = {}
  for k in pairs(t) do list[#list + 1] = tostring(k) end
  table.sort(list)
  return table.concat(list, ",")
end
local t = {1, 2, 3, x = 1, ["y z"] = 2, [10] = 10, [1.5] = "f", [true] = "b"}
print(#t, keys(t), t[1.5], t[true], t["y z"])
print(#{1, 2, nil}, #{nil}, #{n = 1}, select('#', unpack({1, 2, 3})))
local function three() return 1, 2, 3 end
print(#{three()}, #{three(), three()}, #{(three())}, #{three(), 10})

-- large constructors cross the 50-item batches
local big = {}
local src = {}
for i = 1, 130 do src[#src + 1] = tostring(i) end
big = loadstring("return {" .. table.concat(src, ",") .. "}")()
local sum = 0
for i, v in ipairs(big) do sum = sum + v end
print(#big, sum, big[50], big[51], big[130])

-- numeric keys: integer floats are the same key
local n = {}
n[1] = "one"; n[1.0] = "uno"; n[2^53] = "big"
print(n[1], keys(n))

-- keys at the ends of the integer range (the array part's index check must
-- not overflow for the smallest one)
local edge = {[-2147483648] = "min", [2147483647] = "max", [0] = "zero", 1}
print(edge[-2147483648], edge[2147483647], edge[0], edge[1], edge[-2147483647], rawget(edge, -2147483648))

-- table.insert / remove / concat / sort / maxn / getn
local list = {"c", "a", "b"}
table.insert(list, "d")
table.insert(list, 1, "z")
print(table.concat(list, "-"), table.remove(list), table.remove(list, 1), table.concat(list, "-"))
table.sort(list)
print(table.concat(list, ""), table.maxn({1, 2, [10] = 3}), table.getn({1, 2}))
local nums = {5, 3, 8, 1, 9, 2, 7}
table.sort(nums, function(a, b) return a > b end)
print(table.concat(nums, " "))
local recs = {{n = "b", v = 2}, {n = "a", v = 2}, {n = "c", v = 1}}
table.sort(recs, function(x, y) if x.v ~= y.v then return x.v < y.v end return x.n < y.n end)
print(recs[1].n, recs[2].n, recs[3].n)
print(table.concat({}, ","), table.concat({1, 2, 3}, ", ", 2, 3), table.concat({"a"}, ",", 1, 0))
print(pcall(table.sort, {3, 1, "x"}))
print(table.remove({}), #list)
local words = {}
for w in ("the quick brown fox jumps over the lazy dog"):gmatch("%a+") do words[#words + 1] = w end
table.sort(words)
print(table.concat(words, " "))

-- traversal while clearing fields is allowed
local clear = {}
for i = 1, 20 do clear["k" .. i] = i end
for k in pairs(clear) do clear[k] = nil end
print(next(clear))

-- next / pairs / ipairs behaviour
print(next({}), type(next), ipairs({}) ~= nil)
local arr = {10, 20, 30, nil, 50}
local c = 0
for i, v in ipairs(arr) do c = c + 1 end
print(c)

-- rehash keeps every entry
local grow = {}
for i = 1, 1000 do grow[i] = i; grow["s" .. i] = i end
local total = 0
for k, v in pairs(grow) do total = total + v end
print(total, #grow)
for i = 1, 1000, 2 do grow[i] = nil; grow["s" .. i] = nil end
total = 0
for k, v in pairs(grow) do total = total + v end
print(total)

-- tables as keys, functions as keys
local kt, kf = {}, function() end
local m = {[kt] = "table key", [kf] = "function key"}
print(m[kt], m[kf], m[{}])

-- length of tables with holes at the border of array part
local holes = {}
for i = 1, 8 do holes[i] = i end
holes[8] = nil
print(#holes)
holes[4] = nil
print(#holes == 7 or #holes == 3)

-- unpack ranges
print(unpack({1, 2, 3}, 2), unpack({1, 2, 3}, 2, 3), unpack({}, 1, 2))
print(select('#', unpack({}, 1, 0)), select(-1, 1, 2, 3), select(2, "a", "b", "c"))

-- string keys that look like numbers stay strings
local sk = {["1"] = "string one", [1] = "number one"}
print(sk["1"], sk[1])

-- new keys stored by the machine: a __newindex added to a metatable after a
-- store found none still runs, nil and NaN keys raise their errors, and a
-- new key that makes the table grow lands with its value
local watched = {}
local guarded = setmetatable({}, watched)
guarded.a = 1
watched.__newindex = function(t, k, v) rawset(t, k, v * 10) end
guarded.b = 2
guarded[3] = 3
guarded.a = 4
print(guarded.a, guarded.b, guarded[3])
print(pcall(function() local t = {} t[nil] = 1 end))
print(pcall(function() local t = {} t[0 / 0] = 1 end))
local grown, keys = {}, {}
for i = 1, 100 do grown["g" .. i] = i; grown[i + 0.5] = -i; grown[true] = i end
for k, v in pairs(grown) do keys[#keys + 1] = tostring(k) .. "=" .. tostring(v) end
table.sort(keys)
print(#keys, keys[1], keys[#keys], grown.g50, grown[50.5], grown[true])
-- number keys read and written by the machine: inside and around the array
-- part, fractions, zero, negative, huge and nan keys
local arr = {10, 20, 30}
arr[0], arr[-1], arr[2.5], arr[2^31], arr[4] = "zero", "minus", "half", "huge", 40
arr[2] = 21
print(arr[0], arr[-1], arr[1], arr[2], arr[2.5], arr[3], arr[4], arr[5], arr[2^31], arr[0 / 0], arr[1e300], arr[-0])
