#pragma once
// The class library's object roots as the zip component needs them: a root with a class name, objects that can be
// assigned to one another, and the filer to which an object declares the extra data it streams.
#include "platform/core/streams.h"

#include <functional>
#include <string>
#include <string_view>

namespace zip {

class TObject
{
public:
    virtual ~TObject() = default;
    virtual std::string ClassName() const = 0;
};

// A component stream's reader or writer, reduced to what our classes declare: binary properties.
class TFiler
{
public:
    using TStreamProc = std::function<void(plat::TStream& stream)>;
    virtual ~TFiler() = default;
    // hasData false: a writer leaves the property out.
    virtual void DefineBinaryProperty(std::string_view name, TStreamProc readData, TStreamProc writeData,
                                      bool hasData) = 0;
};

class TPersistent : public TObject
{
public:
    // The class library's rules: a source that cannot assign itself to this object raises plat::EConvertError.
    virtual void Assign(const TPersistent& source);
    virtual void DefineProperties(TFiler&) {}

protected:
    virtual void AssignTo(TPersistent& dest) const;
};

} // namespace zip
