-- Tables with string keys: records read and written by field name, keys
-- made at run time, and a dictionary filled and looked up.
local names = {}
for i = 1, 200 do names[i] = "key" .. i end
local dict = {}
for round = 1, 60 do
  for i = 1, #names do
    local k = names[i]
    dict[k] = (dict[k] or 0) + round
  end
end
local total = 0
for i = 1, 400000 do
  local rec = {name = "n", x = i, y = i + 1, z = 0}
  rec.z = rec.x + rec.y
  rec.name = names[i % 200 + 1]
  total = total + rec.z + dict[rec.name]
end
local fields = {}
for i = 1, 300000 do
  local k = names[i % 200 + 1]
  fields[k] = i
  total = total + fields[k]
end
print(total)
