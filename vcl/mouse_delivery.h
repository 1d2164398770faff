// Turns the Qt mouse events that reach one windowed control into the control events of exactly one
// control: the windowless child under the pointer, or the windowed control itself.
#pragma once

#include "events.h"

#include <QObject>

#include <functional>

class QMouseEvent;
class QWidget;

namespace vcl {

class TControl;

class MouseDelivery : public QObject {
public:
    // childAt: the windowless child of owner at a point of receiver, or null.
    using ChildAt = std::function<TControl*(int x, int y)>;
    MouseDelivery(TControl& owner, QWidget& receiver, ChildAt childAt);
    // Forgets a control that goes away while it holds the pointer.
    void Forget(const TControl* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TControl* TargetAt(const QPoint& at) const;
    QPoint ToControl(const TControl* target, const QPoint& at) const;
    void Press(QMouseEvent& event, bool doubleClick);
    void Release(QMouseEvent& event);
    void Move(QMouseEvent& event);

    TControl& owner_;
    QWidget& receiver_;
    ChildAt childAt_;
    // The control of the last left press: it takes every move and the release.
    TControl* captured_ = nullptr;
    // A click follows the release only when the press was a single one.
    bool clickPending_ = false;
};

}  // namespace vcl
