// The base of every visual class: bounds, visibility, parent, font, colour and the mouse events.
//
// A control is a thin wrapper around one Qt widget, created by the subclass's constructor and
// handed over with SetWidget. The widget joins its parent's surface when SetParent is called and
// is shown only while the control is Visible and has a parent. Properties are read by their name
// (Left(), Caption()) and written through Set... (SetLeft(5)); events are public std::function
// members (OnClick ...) raised only when assigned, through the application's dispatch point,
// with the control as Sender.
#pragma once

#include "bitmap.h"
#include "colors.h"
#include "component.h"
#include "events.h"
#include "font.h"
#include "rect.h"

#include <QPointer>
#include <QWidget>


namespace vcl {

class TWinControl;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return Rect(left_, top_, left_ + width_, top_ + height_); }
    virtual int ClientWidth() const { return width_; }
    virtual int ClientHeight() const { return height_; }

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);

    // The font and colour in use: the parent's while ParentFont / ParentColor hold.
    TFont Font() const;
    void SetFont(const TFont& font);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool value);
    TColor Color() const;
    void SetColor(TColor color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);

    // Asks for a repaint of the control's rectangle at the next paint; draws nothing at once.
    void Invalidate();
    // Shown in a form designer: windowless controls then draw their outline even when invisible.
    bool Designing() const { return designing_; }
    void SetDesigning(bool value);

    int Tag = 0;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    QWidget* Widget() const { return widget_.data(); }
    // The colours this control needs realised on a palette-based display; none by default.
    virtual TPalette GetPalette() const { return {}; }

    // Windowed controls lie above all windowless ones and take their own input.
    virtual bool Windowed() const { return false; }

    // Raise the events; the mouse delivery calls them, subclasses may add to them.
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);

protected:
    // Takes ownership of the control's widget.
    void SetWidget(QWidget* widget);
    // Bring the widget in line with the font and colour in use. While the control is Loading, the
    // font is applied once, when it is Loaded.
    void FontChanged();
    virtual void ApplyFont();
    virtual void ColorChanged();
    void Loaded() override;
    void UpdateWidgetVisibility();

private:
    friend class TWinControl;
    QPointer<QWidget> widget_;
    TWinControl* parent_ = nullptr;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool designing_ = false;
    TFont font_;
    bool parentFont_ = true;
    bool fontPending_ = false;
    TColor color_ = clBtnFace;
    bool parentColor_ = true;
};

}  // namespace vcl
