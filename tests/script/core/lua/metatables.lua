-- Metatables and every metamethod event.
local V = {}
V.__index = V
local function vec(x, y) return setmetatable({x = x, y = y}, V) end
V.__add = function(a, b) return vec(a.x + b.x, a.y + b.y) end
V.__sub = function(a, b) return vec(a.x - b.x, a.y - b.y) end
V.__mul = function(a, b) if type(b) == "number" then return vec(a.x * b, a.y * b) end return a.x * b.x + a.y * b.y end
V.__div = function(a, b) return vec(a.x / b, a.y / b) end
V.__mod = function(a, b) return vec(a.x % b, a.y % b) end
V.__pow = function(a, b) return vec(a.x ^ b, a.y ^ b) end
V.__unm = function(a) return vec(-a.x, -a.y) end
V.__len = function(a) return 2 end
V.__concat = function(a, b)
  local function s(v) return type(v) == "table" and ("(" .. v.x .. "," .. v.y .. ")") or tostring(v) end
  return s(a) .. s(b)
end
V.__eq = function(a, b) return a.x == b.x and a.y == b.y end
V.__lt = function(a, b) return a.x < b.x end
V.__le = function(a, b) return a.x <= b.x end
V.__call = function(self, k) return self[k] end
V.__tostring = function(a) return "vec(" .. a.x .. "," .. a.y .. ")" end
function V:length2() return self * self end

local a, b = vec(1, 2), vec(3, 4)
print(tostring(a + b), tostring(a - b), a * b, tostring(a * 2), tostring(b / 2), tostring(b % 2), tostring(a ^ 2), tostring(-a))
print(#a, a .. b, a .. "!", "!" .. a, 1 .. a)
print(a == vec(1, 2), a ~= b, a < b, a <= b, a > b, a >= b, a("x"), a:length2())
print(rawequal(a, vec(1, 2)), rawlen and "has rawlen" or "no rawlen", rawget(a, "length2"))

-- __eq is only used between two tables with the same metamethod
local other = setmetatable({x = 1, y = 2}, {__eq = function() return true end})
print(a == other, other == a, a == 1)

-- __index as table chain and as function; __newindex as table and function
local base = {greet = function() return "hi" end}
local mid = setmetatable({}, {__index = base})
local top = setmetatable({}, {__index = mid})
print(top.greet(), top.missing)
local log = {}
local proxy = setmetatable({}, {
  __index = function(t, k) log[#log + 1] = "get " .. tostring(k); return k .. "!" end,
  __newindex = function(t, k, v) log[#log + 1] = "set " .. tostring(k); rawset(t, k, v) end,
})
print(proxy.foo, proxy.bar)
proxy.foo = 1
proxy.foo = 2   -- raw field now, no metamethod
print(proxy.foo, table.concat(log, ","))
local store = {}
local redirect = setmetatable({}, {__newindex = store})
redirect.a = 10
print(rawget(redirect, "a"), store.a)

-- metatable protection
local locked = setmetatable({}, {__metatable = "locked"})
print(getmetatable(locked), pcall(setmetatable, locked, {}))

-- string metatable
print(("abc"):upper(), getmetatable("").__index == string, #getmetatable("").__index.rep("ab", 3))

-- __index loop detection
local loop = setmetatable({}, {})
getmetatable(loop).__index = loop
print(pcall(function() return loop.x end))

-- __lt mixing types errors, __le falls back to not __lt
local onlyLt = {__lt = function(x, y) return x.v < y.v end}
local p, q = setmetatable({v = 1}, onlyLt), setmetatable({v = 2}, onlyLt)
print(p < q, p <= q, q <= p)
print(pcall(function() return p < 1 end))
print(pcall(function() return {} < {} end))

-- arithmetic metamethods on strings coerced to numbers do not apply
print(pcall(function() return {} + 1 end))
print(pcall(function() return "a" + 1 end))
print("10" + 1, "3" * "4", 10 .. "")

-- __concat with numbers on either side
local c = setmetatable({}, {__concat = function(x, y) return "cat" end})
print(c .. 1, 1 .. c, c .. c)

-- __call with extra arguments and varargs results
local callable = setmetatable({}, {__call = function(self, ...) return select('#', ...), ... end})
print(callable(1, nil, 3))

-- __tostring used by print and tostring, __gc does not run here
local named = setmetatable({}, {__tostring = function() return "I am named" end})
print(named, tostring(named))

-- rawset / rawget bypass
local guarded = setmetatable({}, {__newindex = function() error("no writes") end, __index = function() return "dflt" end})
rawset(guarded, "k", "v")
print(guarded.k, guarded.other, rawget(guarded, "other"), pcall(function() guarded.z = 1 end))

-- inheritance via setmetatable chains with methods
local Animal = {}
Animal.__index = Animal
function Animal.new(name) return setmetatable({name = name}, Animal) end
function Animal:speak() return self.name .. " makes a sound" end
local Dog = setmetatable({}, {__index = Animal})
Dog.__index = Dog
function Dog.new(name) local d = Animal.new(name); return setmetatable(d, Dog) end
function Dog:speak() return self.name .. " barks; " .. Animal.speak(self) end
print(Dog.new("Rex"):speak(), Animal.new("Cat"):speak())
