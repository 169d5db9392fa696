#pragma once
// An embedded panel (PANEL) standing in a paragraph's text: a window on the paint panel that the viewer's host
// fills through events, measured like an image and printed through the host or as a framed box.
#include "html/doc/doc_events.h"
#include "html/layout/floating_objects.h"
#include "platform/gui/panels.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class TCanvas;
}

namespace html {

struct TDocState;
class TAttributeList;
class TPanelObj;

class TEmbeddedPanel : public plat::TPanel
{
public:
    explicit TEmbeddedPanel(plat::TComponent* owner = nullptr) : plat::TPanel(owner) {}
    // Print copies that still print from this panel forget it, so none reaches it once it is gone.
    ~TEmbeddedPanel() override;

    // Shown when placed and printed only while set; a host may clear it when the panel is made.
    bool ShowPanel = true;

private:
    friend class TPanelObj;
    std::vector<TPanelObj*> printCopies_;
};

class TPanelObj : public TFloatingObj
{
public:
    // From the attributes of a PANEL tag; the document's OnPanelCreate lets the host fill the panel.
    TPanelObj(TDocState& document, TAttributeList& attributes, int32_t textPos);
    // The print copy of source, for document: a panel of its own that prints what the screen panel shows.
    static std::unique_ptr<TPanelObj> CreateClone(TDocState& document, const TPanelObj& source);
    // Tells the host through OnPanelDestroy before the panel goes.
    ~TPanelObj() override;

    // A percentage width follows the available width; a ratio makes the height follow the width.
    void Measure(int32_t availWidth);
    void PrintPaint(plat::TCanvas& canvas, int32_t x, int32_t y);
    // Takes the panel out of every list of the document that refers to it.
    void UnlinkFromDocument() override;

    TDocState* Document;
    std::unique_ptr<TEmbeddedPanel> Panel;
    TEmbeddedPanel* SourcePanel = nullptr; // a print copy's screen panel, nullptr once that is gone
    TSender PrintSender = nullptr;
    TPanelPrintEvent PrintEvent;
    double Ratio = 0; // height over width; 0 for none
    bool Placed = false; // the last paint placed the panel's window

private:
    explicit TPanelObj(TDocState& document);
    // The paint panel the document's panels stand on, parked out of sight until a paint places them.
    std::unique_ptr<TEmbeddedPanel> MakePanel() const;
    void SetSourcePanel(TEmbeddedPanel* panel);
};

} // namespace html
