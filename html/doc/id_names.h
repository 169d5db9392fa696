#pragma once
// Named positions: the names a link's "#" destination can give (anchor and control NAMEs, element IDs), each
// mapped to an object that knows at which document Y it stands.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class TCanvas;
}

namespace html {

// Anything a name can stand for: sections, floating images and panels, form controls, source positions.
class TIDObject
{
public:
    virtual ~TIDObject() = default;
    // The object's top in document pixels.
    virtual int32_t PositionY() = 0;
};

// What a source position asks of its document to find its place; the document root answers it.
class TSourcePositionMap
{
public:
    virtual ~TSourcePositionMap() = default;
    // The document position of a source index; below 0, or beyond the document, when no section maps it.
    virtual int32_t SourceToDocPos(int32_t sourceIndex, bool atEnd) = 0;
    // The caret point of a document position (Y is the top of its line); false when no section answers.
    virtual bool CaretToPoint(plat::TCanvas* canvas, int32_t pos, int32_t& x, int32_t& y) = 0;
};

// A named target given only by where its element began in the source.
class TChPosObj : public TIDObject
{
public:
    TChPosObj(TSourcePositionMap* document, int32_t sourcePos) : SourcePos(sourcePos), Document(document) {}

    // The Y of the caret at the element's start; 0 when no laid-out section holds it.
    int32_t PositionY() override;

    int32_t SourcePos;
    TSourcePositionMap* Document;
};

// Name to object, sorted, each name once; names compare without regard to case on the ANSI code page. The list
// owns only the source positions it makes; every other object belongs to the document tree.
class TIDNameList
{
public:
    explicit TIDNameList(TSourcePositionMap* document) : Document(document) {}
    ~TIDNameList();
    TIDNameList(const TIDNameList&) = delete;
    TIDNameList& operator=(const TIDNameList&) = delete;

    TSourcePositionMap* Document;

    int Count() const { return static_cast<int>(entries_.size()); }
    const std::string& Strings(int index) const { return entries_.at(static_cast<size_t>(index)).Name; }
    TIDObject* Objects(int index) const { return entries_.at(static_cast<size_t>(index)).Object; }
    // True when name is present; index is where it is or would go.
    bool Find(std::string_view name, int& index) const;
    int IndexOf(std::string_view name) const;

    // The last registration of a name wins: an entry of the same name goes first (freed when the list made it).
    void AddObject(std::string_view name, TIDObject* object);
    // A source position of the list's own, registered under name.
    void AddCharPosition(std::string_view name, int32_t sourcePos);
    // Drops the entries of an object that goes away while the document lives.
    void RemoveObject(const TIDObject* object);
    // Frees the source positions and empties the list.
    void Clear();

private:
    struct Entry
    {
        std::string Name;
        TIDObject* Object;
        std::unique_ptr<TChPosObj> Owned; // the same object as Object when the list made it
    };
    void Add(std::string_view name, TIDObject* object, std::unique_ptr<TChPosObj> owned);

    std::vector<Entry> entries_;
};

} // namespace html
