#include "zip/component/persistent.h"

#include "platform/core/exceptions.h"

namespace zip {

void TPersistent::Assign(const TPersistent& source)
{
    source.AssignTo(*this);
}

void TPersistent::AssignTo(TPersistent& dest) const
{
    // "%s kann nicht zu %s zugewiesen werden", with the source's and then the destination's class name.
    throw plat::EConvertError(ClassName() + " kann nicht zu " + dest.ClassName() + " zugewiesen werden");
}

} // namespace zip
