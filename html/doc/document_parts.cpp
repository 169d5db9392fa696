/*
 * Holds one process-wide table of calls, built on first use.
 */
#include "html/doc/document_parts.h"

namespace html {

TDocumentParts& DocumentParts()
{
    static TDocumentParts parts;
    return parts;
}

} // namespace html
