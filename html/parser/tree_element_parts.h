#pragma once
// Pieces of the inline element routines that preformatted text uses as well. Inside PRE the builder reads
// character by character, so these stop after the element's own work and leave the next token unread.
#include "html/parser/symbols.h"

namespace html {

class THtmlParser;

// Opens the link or named position of the A tag just read, in the current section.
void StartAnchor(THtmlParser& p);
// Puts the IMG or PANEL tag just read into the current section.
void PutImageOrPanel(THtmlParser& p, THtmlSymbol sy);
// Puts the INPUT, SELECT (with its options) or TEXTAREA (with its content) just read into the current section.
void PutFormControl(THtmlParser& p, THtmlSymbol sy);
// Reads a MAP up to its end tag; the map joins the document only when that end tag came.
void ReadMap(THtmlParser& p);

} // namespace html
