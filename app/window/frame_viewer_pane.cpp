#include "app/window/frame_viewer_pane.h"

#include "app/window/main_window.h"
#include "html/frames/frame_viewer.h"
#include "html/images/shared_graphics.h"

#include <QLayout>
#include <QWidget>

namespace app {

namespace {

class TFrameViewerPane : public TViewerCommands
{
public:
    TFrameViewerPane(TForm1& form, QWidget& pane) : pane_(pane), viewer_(std::make_unique<html::TFrameViewer>())
    {
        html::TFrameViewer& fv = *viewer_;
        // The values the form stores for its frame viewer; nothing changes them later, so images never show.
        fv.ViewImages = false;
        fv.NoSelect = false;
        fv.PrintMarginLeft = fv.PrintMarginRight = fv.PrintMarginTop = fv.PrintMarginBottom = 2.0;
        fv.DefFontName = "Times New Roman";
        fv.DefPreFontName = "Courier New";
        fv.SetHistoryMaxCount(20);
        fv.CharSet = 1; // the default character set
        fv.SetCursor(html::crIBeamCursor);

        fv.OnStreamRequest = [&form](plat::TComponent* sender, const std::string& src, plat::TStream*& stream) {
            form.FrameViewer1StreamRequest(sender, src, stream);
        };
        fv.OnHotSpotTargetClick = [&form](plat::TComponent* sender, const std::string& target, const std::string& url,
                                          bool& handled) {
            form.FrameViewer1HotSpotTargetClick(sender, target, url, handled);
        };
        fv.OnHotSpotTargetCovered = [&form](plat::TComponent* sender, const std::string& target,
                                            const std::string& url) {
            form.FrameViewer1HotSpotTargetCovered(sender, target, url);
        };
        fv.SetOnRightClick([&form](plat::TComponent* sender, html::TRightClickParameters& parameters) {
            form.FrameViewer1RightClick(sender, parameters.HitURL, parameters.HitImage != nullptr);
        });

        // The pane's layout keeps the viewer over its whole area.
        fv.SetAlign(plat::alClient);
        QWidget* widget = fv.Widget();
        widget->setParent(&pane);
        pane.layout()->addWidget(widget);
        widget->show();
    }

    void LoadRequested(const std::string& name) override
    {
        FitToPane();
        viewer_->LoadRequested(name);
    }
    void EraseHistory() override { viewer_->EraseHistory(); }
    int HistoryCount() const override { return viewer_->History().Count(); }
    int HistoryPos() const override { return viewer_->HistoryPos(); }
    void SetHistoryPos(int pos) override { viewer_->SetHistoryPos(pos); }
    void PrintPages(int fromPage, int toPage) override { viewer_->PrintPages(fromPage, toPage); }
    void CopySelectedText() override { viewer_->CopySelectedText(); }

    html::TFrameViewer& Viewer() { return *viewer_; }

private:
    // Qt holds a hidden window's resize back until it shows; the first page is laid out before the main window
    // shows, at the size the pane's layout has already given it.
    void FitToPane()
    {
        const QRect area = pane_.contentsRect();
        viewer_->SetBounds(area.x(), area.y(), area.width(), area.height());
    }

    QWidget& pane_;
    std::unique_ptr<html::TFrameViewer> viewer_;
};

} // namespace

std::unique_ptr<TViewerCommands> MakeFrameViewer1(TForm1& form, QWidget& pane)
{
    return std::make_unique<TFrameViewerPane>(form, pane);
}

TViewerFactory FrameViewerFactory()
{
    return &MakeFrameViewer1;
}

html::TFrameViewer* FrameViewerOf(TViewerCommands& commands)
{
    auto* pane = dynamic_cast<TFrameViewerPane*>(&commands);
    return pane ? &pane->Viewer() : nullptr;
}

} // namespace app
