#include "gbutton_class.h"

#include "class_registry.h"
#include "gbutton.h"

namespace gbutton {
namespace {

using vcl::TPropertyValue;

// A stored picture goes straight into the button's own bitmap, not through the write rule, so the
// stored bounds stand until NumberOfButtons, stored after it, sizes the button to one frame.
void PlacePicture(vcl::TBitmap& own, const TPropertyValue& v) {
    const vcl::TBitmap stored = v.Picture();
    own.Assign(&stored);
}

void Register() {
    vcl::TClassInfo info = vcl::ClassInfoOf<TccGraphicButton>("TccGraphicButton", "TGraphicControl");
    vcl::Property<TccGraphicButton>(info, "ButtonPicture", [](TccGraphicButton& b, const TPropertyValue& v) {
        PlacePicture(*b.ButtonPicture(), v);
    });
    vcl::Property<TccGraphicButton>(info, "ButtonMask", [](TccGraphicButton& b, const TPropertyValue& v) {
        PlacePicture(*b.ButtonMask(), v);
    });
    vcl::Property<TccGraphicButton>(info, "NumberOfButtons", [](TccGraphicButton& b, const TPropertyValue& v) {
        b.SetNumberOfButtons(v.Int());
    });
    vcl::Property<TccGraphicButton>(info, "CurrentButton", [](TccGraphicButton& b, const TPropertyValue& v) {
        b.SetCurrentButton(v.Int());
    });
    vcl::Property<TccGraphicButton>(info, "Transparent", [](TccGraphicButton& b, const TPropertyValue& v) {
        b.SetTransparent(v.Bool());
    });
    vcl::Property<TccGraphicButton>(info, "PaletteBitmap", [](TccGraphicButton& b, const TPropertyValue& v) {
        PlacePicture(*b.PaletteBitmap(), v);
    });
    // OnClick, OnDblClick, OnMouseDown, OnMouseUp and OnMouseMove come with TControl.
    vcl::RegisterClass(std::move(info));
}

}  // namespace

// Registering again replaces the class with the same one.
void RegisterClasses() { Register(); }

}  // namespace gbutton
