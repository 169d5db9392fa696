#pragma once
// The saved values of a document's forms: each form's name=value list, in form order.
#include "html/support/free_list.h"
#include "platform/core/stringlist.h"

namespace html {

using TFormData = TFreeList<plat::TStringList>;

} // namespace html
