/*
 * An event filter on one widget turns its Qt mouse events into control events. Each press, release
 * or move goes to the windowless child under the pointer, or else to the owner, with coordinates
 * made local to that control. A left press captures its target, so the following moves and the
 * release go there. A click is raised only for a single press released inside that same control.
 */
#include "mouse_delivery.h"

#include "control.h"

#include <QMouseEvent>
#include <QWidget>

#include <utility>

namespace vcl {
namespace {

// Mixes the keyboard modifiers with the buttons held at the event; on a release, Qt no longer
// counts the released button as held.
TShiftState ShiftOf(const QMouseEvent& event) {
    TShiftState shift = 0;
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & Qt::ShiftModifier) shift |= ssShift;
    if (mods & Qt::AltModifier) shift |= ssAlt;
    if (mods & Qt::ControlModifier) shift |= ssCtrl;
    const Qt::MouseButtons buttons = event.buttons();
    if (buttons & Qt::LeftButton) shift |= ssLeft;
    if (buttons & Qt::RightButton) shift |= ssRight;
    if (buttons & Qt::MiddleButton) shift |= ssMiddle;
    return shift;
}

// A press or release of any button other than left, right or middle is ignored.
bool ButtonOf(const QMouseEvent& event, TMouseButton& button) {
    switch (event.button()) {
    case Qt::LeftButton: button = mbLeft; return true;
    case Qt::RightButton: button = mbRight; return true;
    case Qt::MiddleButton: button = mbMiddle; return true;
    default: return false;
    }
}

}  // namespace

MouseDelivery::MouseDelivery(TControl& owner, QWidget& receiver, ChildAt childAt)
    : owner_(owner), receiver_(receiver), childAt_(std::move(childAt)) {
    // Tracking makes moves with no button held arrive as well.
    receiver.setMouseTracking(true);
    receiver.installEventFilter(this);
}

void MouseDelivery::Forget(const TControl* control) {
    if (captured_ == control) captured_ = nullptr;
}

TControl* MouseDelivery::TargetAt(const QPoint& at) const {
    if (TControl* child = childAt_(at.x(), at.y())) return child;
    return &owner_;
}

QPoint MouseDelivery::ToControl(const TControl* target, const QPoint& at) const {
    if (target == &owner_) return at;
    // A child's Left and Top are taken as positions in the receiver.
    return at - QPoint(target->Left(), target->Top());
}

bool MouseDelivery::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &receiver_) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: Press(*static_cast<QMouseEvent*>(event), false); break;
    case QEvent::MouseButtonDblClick: Press(*static_cast<QMouseEvent*>(event), true); break;
    case QEvent::MouseButtonRelease: Release(*static_cast<QMouseEvent*>(event)); break;
    case QEvent::MouseMove: Move(*static_cast<QMouseEvent*>(event)); break;
    default: break;
    }
    // The widget keeps its own handling (selection, caret); the parent never sees the event.
    return false;
}

void MouseDelivery::Press(QMouseEvent& event, bool doubleClick) {
    TMouseButton button;
    if (!ButtonOf(event, button)) return;
    const QPoint at = event.position().toPoint();
    TControl* target = TargetAt(at);
    TShiftState shift = ShiftOf(event);
    if (button == mbLeft) {
        captured_ = target;
        clickPending_ = !doubleClick;
        // Qt sends a double click in place of the second press. That press raises DblClick before
        // MouseDown with ssDouble, and clearing clickPending_ keeps its release from also raising
        // Click.
        if (doubleClick) {
            shift |= ssDouble;
            target->DblClick();
        }
    }
    const QPoint local = ToControl(target, at);
    target->MouseDown(button, shift, local.x(), local.y());
}

void MouseDelivery::Release(QMouseEvent& event) {
    TMouseButton button;
    if (!ButtonOf(event, button)) return;
    const QPoint at = event.position().toPoint();
    // A left release goes to the captured control even when the pointer has left it.
    TControl* target = (button == mbLeft && captured_) ? captured_ : TargetAt(at);
    const bool click = button == mbLeft && captured_ == target && clickPending_;
    if (button == mbLeft) {
        captured_ = nullptr;
        clickPending_ = false;
    }
    const QPoint local = ToControl(target, at);
    // For a child at Left 20, Top 30, sized 65 by 17, a release at (90, 40) is local (70, 10): no
    // Click is raised, but MouseUp still gets (70, 10).
    const bool inside = local.x() >= 0 && local.y() >= 0 && local.x() < target->ClientWidth() &&
                        local.y() < target->ClientHeight();
    if (click && inside) target->Click();
    target->MouseUp(button, ShiftOf(event), local.x(), local.y());
}

void MouseDelivery::Move(QMouseEvent& event) {
    const QPoint at = event.position().toPoint();
    // Capture holds only while the left button is down.
    TControl* target = captured_ && (event.buttons() & Qt::LeftButton) ? captured_ : TargetAt(at);
    const QPoint local = ToControl(target, at);
    target->MouseMove(ShiftOf(event), local.x(), local.y());
}

}  // namespace vcl
