#pragma once
// Script classes of TinyXML documents, elements, texts and nodes.
struct lua_State;

namespace orvix::script {

// Registers "TiXmlDocument", "TiXmlElement", "TiXmlText" and "TiXmlNode".
// A node that a script receives from another node keeps that node's script
// object (and so its document) alive.
void regTinyXml(lua_State* L);

}  // namespace orvix::script
