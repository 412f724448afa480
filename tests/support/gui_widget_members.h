#pragma once
// The members of the script class "GUIWidget" as a Lua table, for the tests
// and the fuzz target that run every member against every widget class.
// Running the text defines MEMBERS, one row per member, and
// checkNeutral(handle, class, label), which runs every member that does
// not apply to the handle and lists the answers that are not neutral,
// checkReadBack(handle, class, label), which sets every property of the
// class and lists those that do not read back, and
// neutralAnswer(answer, neutral).
// Needs "Vector4i" in the state.

namespace orvix::test {

// Every member: the class it belongs to ('*' for all), how it is used, the
// value a setter or the arguments a method is given, and the neutral answer
// of a handle that names no widget of that class. Colour and rectangle
// records are compared field by field.
inline constexpr const char* kGuiWidgetMembers = R"lua(
local R = function(x, y, z, w) return Vector4i(x, y, z, w) end
MEMBERS = {
  {'SetOwnerDlgPromptDirty', '*', 'call', {true}, nil},
  {'IsValid', '*', 'call', {}, false},
  {'GetName', '*', 'call', {}, ''},
  {'Caption', '*', 'prop', 'text', ''},
  {'Prompt', '*', 'prop', 'tip', ''},
  {'ExInfo', '*', 'prop', 'info', ''},
  {'Style', '*', 'prop', 'default', ''},
  {'Font', '*', 'prop', 'labelfont', ''},
  {'Color', '*', 'prop', 0x11223344, 0},
  {'ColorRGB', '*', 'prop', 0x112233, 0},
  {'OutlineColor', '*', 'prop', 0x55667788, 0},
  {'Show', '*', 'prop', true, false},
  {'Enable', '*', 'prop', true, false},
  {'AcceptDrag', '*', 'prop', true, false},
  {'WindowZ', '*', 'prop', 4, 0},
  {'CapAlignH', '*', 'prop', 1, 0},
  {'CapAlignV', '*', 'prop', 1, 0},
  {'Border', '*', 'prop', R(1, 2, 3, 4), R(0, 0, 0, 0)},
  {'ClipRegion', '*', 'prop', R(1, 2, 3, 4), R(0, 0, 0, 0)},
  {'Priority', '*', 'prop', 9, 0},
  {'GetHyperText', '*', 'call', {}, ''},
  {'GetCtrlRect', '*', 'call', {}, nil},
  {'GetCtrlAlign', '*', 'call', {}, nil},
  {'SetCtrlRect', '*', 'call', {R(1, 2, 3, 4), R(0, 0, 0, 0)}, nil},
  {'ResetCtrlRect', '*', 'call', {}, false},
  {'SetImage', '*', 'call', {'a.dds', 0, 0, 8, 8}, false},
  {'Client2Screen', '*', 'call', {R(5, 6, 0, 0)}, nil},
  {'Screen2Client', '*', 'call', {R(5, 6, 0, 0)}, nil},
  {'setWidgetColor', '*', 'call', {R(1, 2, 3, 4), 6}, nil},
  {'getWidgetColor', '*', 'call', {0}, R(0, 0, 0, 0)},
  {'fAngel', '*', 'prop', 1.5, 0},
  {'GetScreenRect', '*', 'call', {R(0, 0, 0, 0)}, nil},
  {'setAlpha', '*', 'call', {10}, nil},
  {'setWidgetAlpha', '*', 'call', {10}, nil},
  {'Shader', '*', 'prop', 'GUI', ''},
  {'Window_ShowScrollBar', 'window', 'call', {true}, nil},
  {'Window_GetScrollBar', 'window', 'call', {}, 'empty'},
  {'Window_AutoScroll', 'window', 'prop', true, false},
  {'Window_CanvasX', 'window', 'prop', 7, 0},
  {'Window_CanvasY', 'window', 'prop', 7, 0},
  {'CheckBox_Checked', 'checkbox', 'prop', true, false},
  {'CheckBox_AutoCheck', 'checkbox', 'prop', true, false},
  {'ListBox_Select', 'listbox', 'prop', 0, 0},
  {'ListBox_SetSelectNoScroll', 'listbox', 'call', {0}, nil},
  {'ListBox_GetItemCount', 'listbox', 'call', {}, 0},
  {'ListBox_AddItem', 'listbox', 'call', {'row'}, nil},
  {'ListBox_DelItem', 'listbox', 'call', {0}, nil},
  {'ListBox_ChangeItem', 'listbox', 'call', {0, 'row'}, nil},
  {'ListBox_InsertItem', 'listbox', 'call', {0, 'row'}, nil},
  {'ListBox_ClearItem', 'listbox', 'call', {}, nil},
  {'ListBox_SelectCap', 'listbox', 'call', {}, ''},
  {'ListBox_GetText', 'listbox', 'call', {0}, ''},
  {'ListBox_SetScrollBarOn', 'listbox', 'call', {true}, nil},
  {'ListBox_GetScrollBar', 'listbox', 'call', {}, 'empty'},
  {'ListBox_SetScrollPos', 'listbox', 'call', {0}, nil},
  {'ListBox_AutoChangeSelColor', 'listbox', 'prop', true, false},
  {'ListBox_SelColor', 'listbox', 'prop', R(1, 2, 3, 4), R(0, 0, 0, 0)},
  {'ListBox_UnselColor', 'listbox', 'prop', R(1, 2, 3, 4), R(0, 0, 0, 0)},
  {'ListBox_SelStyle', 'listbox', 'prop', 'selected', ''},
  {'ListBox_SetItemColor', 'listbox', 'call', {0, R(1, 2, 3, 4)}, nil},
  {'ListBox_GetItemColor', 'listbox', 'call', {0}, R(0, 0, 0, 0)},
  {'Edit_MultiLine', 'edit', 'prop', true, false},
  {'Edit_AutoReturn', 'edit', 'prop', true, false},
  {'Edit_MaxLength', 'edit', 'prop', 5, 0},
  {'Edit_MaxBytes', 'edit', 'prop', 5, 0},
  {'Edit_SelectAll', 'edit', 'call', {true}, nil},
  {'Edit_ShowScrollBar', 'edit', 'call', {true}, nil},
  {'Edit_GetScrollBar', 'edit', 'call', {}, 'empty'},
  {'Edit_SetEditMode', 'edit', 'call', {1}, nil},
  {'Edit_Focus', '*', 'prop', true, false},
  {'Edit_SetTestChangeLuaCallback', 'edit', 'call', {function() end}, nil},
  {'EditLog_AutoScroll', 'editlog', 'prop', true, false},
  {'EditLog_ShowScrollBar', 'editlog', 'call', {true}, nil},
  {'EditLog_GetScrollBar', 'editlog', 'call', {}, 'empty'},
  {'EditLog_AddLine', 'editlog', 'call', {'line'}, nil},
  {'EditLog_MaxLine', 'editlog', 'prop', 5, 0},
  {'EditLog_AutoWordwrap', 'editlog', 'prop', true, false},
  {'EditLog_CanvasX', 'editlog', 'prop', 7, 0},
  {'EditLog_CanvasY', 'editlog', 'prop', 7, 0},
  {'EditLog_LinesWidth', 'editlog', 'read', nil, 0},
  {'EditLog_LinesHeight', 'editlog', 'read', nil, 0},
  {'ScrollBar_Position', 'scrollbar', 'prop', 1, 0},
  {'ScrollBar_Max', 'scrollbar', 'prop', 5, 0},
  {'Cell_CanDrag', 'cell', 'prop', true, false},
  {'Cell_IsLocked', 'cell', 'call', {0}, true},
  {'Cell_Lock', 'cell', 'call', {0, true, false}, nil},
  {'Cell_LockAll', 'cell', 'call', {true, false}, nil},
  {'Cell_IsItemCanDrag', 'cell', 'call', {0}, false},
  {'Cell_SetItemCanDrag', 'cell', 'call', {0, true}, nil},
  {'Cell_ItemCount', 'cell', 'prop', 4, 0},
  {'Cell_Row', 'cell', 'read', nil, 0},
  {'Cell_Col', 'cell', 'read', nil, 0},
  {'Cell_ItemWidth', 'cell', 'prop', 4, 0},
  {'Cell_ItemHeight', 'cell', 'prop', 4, 0},
  {'Cell_RowSpacing', 'cell', 'prop', 4, 0},
  {'Cell_ColSpacing', 'cell', 'prop', 4, 0},
  {'Cell_FrameWidth', 'cell', 'prop', 4, 0},
  {'Cell_FrameHeight', 'cell', 'prop', 4, 0},
  {'Cell_ShowScrollBar', 'cell', 'call', {true}, nil},
  {'Cell_GetScrollBar', 'cell', 'call', {}, 'empty'},
  {'Cell_ShowSelect', 'cell', 'prop', true, false},
  {'Cell_Select', 'cell', 'prop', 1, 0},
  {'Cell_SetItem', 'cell', 'call', {0, 3}, nil},
  {'Cell_RemoveItem', 'cell', 'call', {0}, nil},
  {'Cell_ClearItem', 'cell', 'call', {}, nil},
  {'Cell_SetItemTextLT', 'cell', 'call', {0, 'a'}, nil},
  {'Cell_SetItemTextRT', 'cell', 'call', {0, 'a'}, nil},
  {'Cell_SetItemTextRB', 'cell', 'call', {0, 'a'}, nil},
  {'Cell_GetItem', 'cell', 'call', {0}, 'empty'},
  {'Cell_GetIcon', 'cell', 'call', {0}, 'empty'},
  {'Cell_SetShine', 'cell', 'call', {0, true}, nil},
  {'Cell_CooldownStart', 'cell', 'call', {0, 2.0, 1.0}, nil},
  {'Cell_CooldownEnd', 'cell', 'call', {0}, nil},
  {'Cell_CooldownClear', 'cell', 'call', {}, nil},
  {'Progressbar_setMax', 'progressbar', 'call', {50}, nil},
  {'Progressbar_setMin', 'progressbar', 'call', {0}, nil},
  {'Progressbar_setPosition', 'progressbar', 'call', {10}, nil},
  {'Progressbar_getMax', 'progressbar', 'call', {}, 0},
  {'Progressbar_getPosition', 'progressbar', 'call', {}, 0},
  {'Dotmap_SetMap', 'dotmap', 'call', {'map.dds', 0, 0, 1, 1}, false},
  {'Dotmap_SetCamera', 'dotmap', 'call', {0, 0, 1, 1}, false},
  {'Dotmap_AddDot', 'dotmap', 'call', {1, 0.5, 0.5, 4, 4, 'dot.dds', 'tip'}, 'empty'},
  {'Dotmap_DelDot', 'dotmap', 'call', {1}, false},
  {'Dotmap_SetDotPosition', 'dotmap', 'call', {1, 0.5, 0.5}, nil},
}

-- Whether an answer is the member's neutral one.
function neutralAnswer(answer, neutral)
  if neutral == 'empty' then
    return type(answer) == 'userdata' and not answer:IsValid()
  end
  if type(neutral) == 'userdata' then
    return type(answer) == 'userdata' and answer.x == neutral.x and answer.y == neutral.y and
           answer.z == neutral.z and answer.w == neutral.w
  end
  return answer == neutral
end

-- Runs every member that does not apply to the handle (a handle of class
-- `class`, or nil for an empty or destroyed one) and notes each answer
-- that is not neutral, and each setter whose value then reads back.
function checkNeutral(handle, class, label)
  local faults = {}
  for _, m in ipairs(MEMBERS) do
    local name, owner, use, value, neutral = m[1], m[2], m[3], m[4], m[5]
    local applies = class ~= nil and (owner == '*' or owner == class)
    if not applies then
      local ok, answer = pcall(function()
        if use == 'prop' then
          handle[name] = value
          return handle[name]
        elseif use == 'read' then
          return handle[name]
        end
        return handle[name](handle, unpack(value))
      end)
      if not ok then
        faults[#faults + 1] = label .. '.' .. name .. ' failed: ' .. tostring(answer)
      elseif not neutralAnswer(answer, neutral) then
        faults[#faults + 1] = label .. '.' .. name .. ' answered ' .. tostring(answer)
      end
    end
  end
  return table.concat(faults, '\n')
end

-- Sets every property of `class` on the handle to the row's value and
-- notes each one that does not read the value back.
function checkReadBack(handle, class, label)
  local faults = {}
  for _, m in ipairs(MEMBERS) do
    local name, owner, use, value = m[1], m[2], m[3], m[4]
    if owner == class and use == 'prop' then
      local ok, answer = pcall(function()
        handle[name] = value
        return handle[name]
      end)
      if not ok then
        faults[#faults + 1] = label .. '.' .. name .. ' failed: ' .. tostring(answer)
      elseif not neutralAnswer(answer, value) then
        faults[#faults + 1] = label .. '.' .. name .. ' read ' .. tostring(answer)
      end
    end
  end
  return table.concat(faults, '\n')
end
)lua";

}  // namespace orvix::test
