// A bare windowed control to place controls on in tests.
#pragma once

#include "win_control.h"

#include <QWidget>

class TestSurface : public vcl::TWinControl {
public:
    explicit TestSurface(vcl::TComponent* owner = nullptr, int w = 100, int h = 60) : TWinControl(owner) {
        auto* widget = new QWidget;
        widget->setAutoFillBackground(true);
        QPalette p = widget->palette();
        // This 0x0F0F0F background is what the graphic-control test expects beneath its stamps;
        // the widget is sized with the bounds, 100x60 by default.
        p.setColor(QPalette::Window, QColor(0x0F, 0x0F, 0x0F));
        widget->setPalette(p);
        SetWidget(widget);
        ReceiveMouseAt(widget);
        SetBounds(0, 0, w, h);
        widget->resize(w, h);
    }
};
