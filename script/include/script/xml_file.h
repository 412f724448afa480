#pragma once
// XML documents read from and written to the virtual file system.
#include <tinyxml.h>

// Reads the file into the document. False only when the file cannot be
// opened (no log line); a malformed document is logged with the path, the
// parser's description and the line and column (from 1), left empty with
// its error set, and still gives true: the caller looks at the document's
// root. A text the kernel refuses for its size or nesting is the same, with
// the kernel's line instead.
bool LoadXML(const char* path, TiXmlDocument& document);

// Writes the document with TinyXML's printer, behind a UTF-8 byte-order
// mark when the declaration names UTF-8. False when the file cannot be
// opened or fully written.
bool SaveXML(const char* path, const TiXmlDocument& document);

// The code page the document's declaration names: 65001 for "utf-8", 936
// for "gb2312" or "936" (any case), otherwise or without a declaration 0.
int getXmlEncodingCodePage(const TiXmlDocument& document);
