-- The guard card dialog (gui/guard.xml): OK sends the typed code to the
-- server and closes the dialog; the server's answer takes the login on.
local dialog = GetDlgLua('guard')
dialog:SetOnGUIEvent(function(event)
  if event.Type ~= 3 or event:GetWidget():GetName() ~= 'guard.ok' then
    return 0
  end
  local answer = dialog:GetCtrl('guard.edit').Caption
  DestroyDlg('guard')
  SendGuardPwdResult(answer)
  return 2
end)
