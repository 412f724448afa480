#pragma once
// The data tables' entries of the census of registration points: the text
// outputs, the answers of the item texts, and the effect and sound tables'
// points.
namespace cvdata {

// Declares every point below (again: no change).
void declareDataPoints();

}  // namespace cvdata
