-- Objects with methods reached through metatables: __index tables two
-- levels deep, an __index function, and methods that call each other.
local Point = {}
Point.__index = Point
function Point.new(x, y) return setmetatable({x = x, y = y}, Point) end
function Point:len2() return self.x * self.x + self.y * self.y end
function Point:moved(dx, dy) self.x = self.x + dx; self.y = self.y + dy; return self end
local Named = setmetatable({}, {__index = Point})
Named.__index = Named
function Named.new(name, x, y)
  local p = Point.new(x, y)
  p.name = name
  return setmetatable(p, Named)
end
function Named:score() return self:len2() + #self.name end
local Lazy = setmetatable({}, {__index = function(_, k) return k == "bonus" and 1 or nil end})
local total = 0
local p, n = Point.new(1, 2), Named.new("abc", 3, 4)
for i = 1, 500000 do
  p:moved(1, -1)
  total = total + p:len2() % 7 + n:score() % 5 + Lazy.bonus
end
print(total)
