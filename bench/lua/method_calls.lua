-- Method calls through metatables (__index chains of classes).
local Base = {}
Base.__index = Base
function Base.new(x) return setmetatable({x = x}, Base) end
function Base:get() return self.x end
function Base:add(d) self.x = self.x + d end
local Derived = setmetatable({}, {__index = Base})
Derived.__index = Derived
function Derived.new(x) return setmetatable({x = x, y = 1}, Derived) end
function Derived:both() return self:get() + self.y end
local vec = setmetatable({}, {__add = function(a, b) return a end})
local objs = {}
for i = 1, 100 do objs[i] = (i % 2 == 0) and Base.new(i) or Derived.new(i) end
local total = 0
for round = 1, 120000 do
  for i = 1, 100, 3 do
    local o = objs[i]
    o:add(1)
    total = total + o:get()
  end
  local d = objs[1]
  total = total + d:both()
  local _ = vec + vec
end
print(total)
