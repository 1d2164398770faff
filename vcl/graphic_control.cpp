/*
 * Gives a windowless control a plain QWidget whose paint events call back into the control. The
 * control then draws through its canvas with its current font.
 */
#include "graphic_control.h"

#include <QPainter>
#include <QWidget>

namespace vcl {

class GraphicWidget : public QWidget {
public:
    explicit GraphicWidget(TGraphicControl& control) : control_(control) {
        // Input reaches the control through its parent's mouse delivery.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        control_.PaintWith(painter);
    }

private:
    TGraphicControl& control_;
};

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) { SetWidget(new GraphicWidget(*this)); }

TGraphicControl::~TGraphicControl() = default;

// The canvas draws with this painter only between BeginPaint and EndPaint, so Paint must do its
// drawing within this call; the font is copied anew on each paint.
void TGraphicControl::PaintWith(QPainter& painter) {
    canvas_.Font = Font();
    canvas_.BeginPaint(&painter);
    Paint();
    canvas_.EndPaint();
}

}  // namespace vcl
