#pragma once
// The "cell" element's readers of the two layout forms.
#include <tinyxml.h>

#include "orvix/engine/gui/dialog.h"

namespace orvix::engine {

// Element form: "dragdrop" and "select" attributes, "itemcandrop" and
// "property" children.
void ReadCellElement(CDlgBase& dialog, TiXmlElement& element, DlgCtrlDetail& entry);
// Attribute form: every key is an attribute of the cell element.
void ReadCellAttributes(CDlgBase& dialog, TiXmlElement& element, DlgCtrlDetail& entry);

}  // namespace orvix::engine
