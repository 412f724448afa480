#pragma once
// The services of the main view that the engine already gives: the frame
// clock, the view update, the script scheduling, the client events, the
// camera, rendering, sleeping, the script custom events and calls, and the
// string table's texts, hints and message box, and the interface's side of
// a resize (through the view's input sink). The main view
// that BuildMainView makes starts with these; the other services are
// filled by their owners.
#include <cstdint>
#include <string>

#include "client/view/view_services.h"

namespace client::view {

class MyView;

void FillEngineServices(MyView& view, ViewServices& services);

// table.field () when the global table is a table and the field a
// function; a failure is logged as "[LUA]error occurred when call <label>.
// bug: <message> !" and the caller goes on. Nothing without a script state.
void CallScriptTableFunction(const char* table, const char* field, const char* label);
// The same with one text argument.
void CallScriptTableFunction(const char* table, const char* field, const std::string& argument,
                             const char* label);
// The same with one text argument, for the text the function returns:
// empty when it returns anything else, fails or is not there.
std::string CallScriptTableFunctionForText(const char* table, const char* field,
                                           const std::string& argument, const char* label);
// The same for a global function.
void CallScriptGlobalFunction(const char* name, const char* label);
// Sets the collector's pause and gives the script memory in kilobytes.
int32_t ScriptMemoryReport(int32_t pause);

// The update speed that every frame's elapsed time is multiplied by: 1.0
// until set. A value that is not finite or below 0 is ignored with one
// Info line, as time cannot run backwards or undefined.
float UpdateSpeed();
void SetUpdateSpeed(float speed);

}  // namespace client::view
