#pragma once
// The script bindings' entries of the census of registration points: the
// 32 step slots of the master registration, the client objects of step 13,
// the script message sink, the local player of the quest call-outs and the
// answers of the item functions.
namespace cvbind {

// Declares every point below (again: no change).
void declareBindingPoints();

// The census name of a client object's slot ("ClientObject.g_View").
const char* clientObjectPointName(int which);

}  // namespace cvbind
