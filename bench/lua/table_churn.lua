-- Tables created, filled, read and dropped: array part, hash part, removal.
local total = 0
for round = 1, 240 do
  local t = {}
  for i = 1, 5000 do t[i] = i * 2 end
  for i = 1, 5000 do total = total + t[i] end
  local h = {}
  for i = 1, 3000 do h["k" .. (i % 500)] = i end
  for k, v in pairs(h) do total = total + v end
  for i = 1, 500 do h["k" .. i] = nil end
  local list = {}
  for i = 1, 2000 do list[#list + 1] = {i, i + 1} end
  for i = #list, 1, -1 do total = total + list[i][2]; list[i] = nil end
  table.insert(t, 1, 0)
  table.remove(t, 1)
end
print(total)
