#pragma once
// A paragraph's images and panels in increasing text position, with the lookups text layout and the hit tests
// make on them.
#include "html/layout/floating_objects.h"
#include "html/support/free_list.h"

#include <cstdint>
#include <memory>

namespace html {

struct TDocState;
class TImageObj;
class TMapItem;

class TImageObjList : public TFreeList<TFloatingObj>
{
public:
    // The print copy of every image and panel of source, in order, for document.
    static std::unique_ptr<TImageObjList> CreateClone(TDocState& document, const TImageObjList& source);

    // The first object at text position pos; nullptr when none.
    TFloatingObj* ObjectAt(int32_t pos) const;
    // Height with the spaces above and below; -1 when no object stands at pos.
    int32_t HeightAt(int32_t pos, html::AlignKind& align, TFloatingObj*& obj) const;
    // Width without the spaces, which come separately; -1 when no object stands at pos.
    int32_t WidthAt(int32_t pos, html::AlignKind& align, TFloatingObj*& obj, int32_t& leftSpace,
                    int32_t& rightSpace) const;
    // Characters from pos to the first object at or after it; 9999 when there is none.
    int32_t DistanceToNextObject(int32_t pos) const;
    // After the character at pos was removed, the objects behind it move one position back.
    void ShiftPositionsAfter(int32_t pos);

    // The image under a point (x in window, y in document coordinates; panels do not take part), with the point
    // inside it in dx, dy.
    bool ObjectAtPoint(int32_t x, int32_t y, int32_t& dy, int32_t& dx, TImageObj*& obj) const;
    // As ObjectAtPoint, with what a link needs: the image map its USEMAP names (usesMap only when the document
    // has one of that name), whether it is a server-side map, and its text position.
    bool LinkHitTest(int32_t x, int32_t y, TImageObj*& obj, TMapItem*& mapItem, bool& usesMap, bool& isMap,
                     int32_t& textPos, int32_t& dy, int32_t& dx) const;

    // Takes every object out of the lists of its document, before the paragraph is dropped.
    void UnlinkFromDocument();
};

} // namespace html
