/*
 * Answers text layout's questions about the objects in a paragraph by walking the list from the
 * front. Layout asks by text position, and the size lookups go through ObjectAt, so the first
 * object at a position answers for it. Hit tests ask by point instead: LinkHitTest builds on
 * ObjectAtPoint and adds the link and map details. Both the distance lookup and the position shift
 * rely on TextPos staying in step with the paragraph's text.
 */
#include "html/layout/image_obj_list.h"

#include "html/doc/document_state.h"
#include "html/layout/image_obj.h"
#include "html/layout/panel_obj.h"
#include "html/support/map_item.h"

namespace html {

std::unique_ptr<TImageObjList> TImageObjList::CreateClone(TDocState& document, const TImageObjList& source)
{
    auto copy = std::make_unique<TImageObjList>();
    for (int i = 0; i < source.Count(); ++i) {
        const TFloatingObj* obj = source.Items(i);
        // The clone functions differ by class, so the concrete type is tested here; an object of
        // neither type is left out of the copy.
        if (auto* image = dynamic_cast<const TImageObj*>(obj))
            copy->Add(TImageObj::CreateClone(document, *image));
        else if (auto* panel = dynamic_cast<const TPanelObj*>(obj))
            copy->Add(TPanelObj::CreateClone(document, *panel));
    }
    return copy;
}

TFloatingObj* TImageObjList::ObjectAt(int32_t pos) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->TextPos == pos)
            return Items(i);
    return nullptr;
}

// On -1, obj is nullptr but align keeps the caller's value.
int32_t TImageObjList::HeightAt(int32_t pos, html::AlignKind& align, TFloatingObj*& obj) const
{
    obj = ObjectAt(pos);
    if (!obj)
        return -1;
    align = obj->AlignKind;
    return obj->BoxHeight + obj->TopSpace + obj->BottomSpace;
}

int32_t TImageObjList::WidthAt(int32_t pos, html::AlignKind& align, TFloatingObj*& obj, int32_t& leftSpace,
                               int32_t& rightSpace) const
{
    obj = ObjectAt(pos);
    if (!obj)
        return -1;
    align = obj->AlignKind;
    leftSpace = obj->LeftSpace;
    rightSpace = obj->RightSpace;
    return obj->BoxWidth;
}

int32_t TImageObjList::DistanceToNextObject(int32_t pos) const
{
    // The first match is the nearest only because the list is in increasing text position.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->TextPos >= pos)
            return Items(i)->TextPos - pos;
    return 9999;
}

void TImageObjList::ShiftPositionsAfter(int32_t pos)
{
    // An object exactly at pos stays: with pos 5, objects at 5 and 9 end at 5 and 8.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->TextPos > pos)
            --Items(i)->TextPos;
}

bool TImageObjList::ObjectAtPoint(int32_t x, int32_t y, int32_t& dy, int32_t& dx, TImageObj*& obj) const
{
    for (int i = 0; i < Count(); ++i) {
        auto* image = dynamic_cast<TImageObj*>(Items(i));
        if (!image)
            continue;
        // The link frame is no part of the picture.
        const int32_t frame = image->LinkBorder ? 2 : 0;
        const int32_t ix = x - image->PlacedX, iy = y - image->PlacedY;
        // Right and bottom bounds are exclusive: a BoxWidth of 104 with a link frame accepts ix
        // from 0 to 101.
        if (ix >= 0 && ix < image->BoxWidth - frame && iy >= 0 && iy < image->BoxHeight - frame) {
            dx = ix;
            dy = iy;
            obj = image;
            return true;
        }
    }
    return false;
}

bool TImageObjList::LinkHitTest(int32_t x, int32_t y, TImageObj*& obj, TMapItem*& mapItem, bool& usesMap, bool& isMap,
                                int32_t& textPos, int32_t& dy, int32_t& dx) const
{
    // On a miss no output is written; on a hit, mapItem is set only if usesMap comes back true.
    if (!ObjectAtPoint(x, y, dy, dx, obj))
        return false;
    isMap = obj->IsMap;
    textPos = obj->TextPos;
    usesMap = false;
    const TDocState& doc = *obj->Document;
    if (obj->UseMap && doc.MapList)
        for (int i = 0; i < doc.MapList->Count(); ++i)
            if (doc.MapList->Items(i)->MapName == obj->MapName) {
                mapItem = doc.MapList->Items(i);
                usesMap = true;
                break;
            }
    return true;
}

void TImageObjList::UnlinkFromDocument()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->UnlinkFromDocument();
}

} // namespace html
