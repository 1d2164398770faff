// The published properties and events of the platform's own classes.
#include "class_registry.h"
#include "directory_list_box.h"
#include "drive_combo_box.h"
#include "edit.h"
#include "exceptions.h"
#include "form.h"
#include "graphic_control.h"
#include "image.h"
#include "label.h"
#include "memo.h"
#include "open_dialog.h"
#include "progress_bar.h"

namespace vcl {
namespace {

// The root class names no parent and, like TControl, TWinControl and TForm below, has its create
// function cleared.
void RegisterComponent() {
    TClassInfo info = ClassInfoOf<TComponent>("TComponent", "");
    info.create = nullptr;
    RegisterClass(std::move(info));
}

void RegisterControl() {
    TClassInfo info = ClassInfoOf<TControl>("TControl", "TComponent");
    info.create = nullptr;
    // Each entry pairs a description name with a setter that reads the value through the accessor
    // for the type it needs.
    Property<TControl>(info, "Left", [](TControl& c, const TPropertyValue& v) { c.SetLeft(v.Int()); });
    Property<TControl>(info, "Top", [](TControl& c, const TPropertyValue& v) { c.SetTop(v.Int()); });
    Property<TControl>(info, "Width", [](TControl& c, const TPropertyValue& v) { c.SetWidth(v.Int()); });
    Property<TControl>(info, "Height", [](TControl& c, const TPropertyValue& v) { c.SetHeight(v.Int()); });
    Property<TControl>(info, "Visible", [](TControl& c, const TPropertyValue& v) { c.SetVisible(v.Bool()); });
    Property<TControl>(info, "Enabled", [](TControl& c, const TPropertyValue& v) { c.SetEnabled(v.Bool()); });
    Property<TControl>(info, "Tag", [](TControl& c, const TPropertyValue& v) { c.Tag = v.Int(); });
    Property<TControl>(info, "Color", [](TControl& c, const TPropertyValue& v) { c.SetColor(v.Color()); });
    Property<TControl>(info, "ParentColor", [](TControl& c, const TPropertyValue& v) { c.SetParentColor(v.Bool()); });
    Property<TControl>(info, "ParentFont", [](TControl& c, const TPropertyValue& v) { c.SetParentFont(v.Bool()); });
    // Each font entry copies the control's font, changes one field and sets the whole font back,
    // so Font.Name and Font.Size given one after the other both take effect.
    auto font = [&info](const char* name, std::function<void(TFont&, const TPropertyValue&)> set) {
        Property<TControl>(info, name, [set](TControl& c, const TPropertyValue& v) {
            TFont f = c.Font();
            set(f, v);
            c.SetFont(f);
        });
    };
    font("Font.Name", [](TFont& f, const TPropertyValue& v) { f.Name = v.Str(); });
    font("Font.Height", [](TFont& f, const TPropertyValue& v) { f.Height = v.Int(); });
    // Font.Size goes through SetSize, while Font.Height is stored as given.
    font("Font.Size", [](TFont& f, const TPropertyValue& v) { f.SetSize(v.Int()); });
    font("Font.Color", [](TFont& f, const TPropertyValue& v) { f.Color = v.Color(); });
    font("Font.Charset", [](TFont& f, const TPropertyValue& v) {
        const std::pair<const char*, TFontCharset> names[] = {
            {"DEFAULT_CHARSET", DEFAULT_CHARSET}, {"ANSI_CHARSET", ANSI_CHARSET}, {"OEM_CHARSET", OEM_CHARSET}};
        // Enum looks the identifier up in the name table given beside it.
        f.Charset = v.Enum(names);
    });
    font("Font.Style", [](TFont& f, const TPropertyValue& v) {
        const std::pair<const char*, TFontStyles> names[] = {
            {"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}};
        // The style set is rebuilt from scratch: an empty set gives no style, and [fsBold,
        // fsItalic] gives fsBold | fsItalic.
        f.Style = 0;
        for (const std::string& item : v.Items()) {
            // Each item is wrapped as a one-identifier value, so the same Enum lookup serves a
            // single set member.
            TPropertyValue one;
            one.kind = TPropertyValue::Kind::Identifier;
            one.text = item;
            f.Style |= one.Enum(names);
        }
    });
    // These are bound through TControl's own event members, so any control, windowless or
    // windowed, carries them.
    EventOf(info, "OnClick", &TControl::OnClick);
    EventOf(info, "OnDblClick", &TControl::OnDblClick);
    EventOf(info, "OnMouseDown", &TControl::OnMouseDown);
    EventOf(info, "OnMouseUp", &TControl::OnMouseUp);
    EventOf(info, "OnMouseMove", &TControl::OnMouseMove);
    // RegisterClass takes the finished info by move, so every entry has to be added before it.
    RegisterClass(std::move(info));
}

void RegisterWindowed() {
    // TGraphicControl keeps the create function that ClassInfoOf gives it, unlike TControl and
    // TWinControl.
    TClassInfo graphic = ClassInfoOf<TGraphicControl>("TGraphicControl", "TControl");
    RegisterClass(std::move(graphic));

    TClassInfo info = ClassInfoOf<TWinControl>("TWinControl", "TControl");
    info.create = nullptr;
    // Tab order and tab stop are registered on the windowed class only; no windowless class here
    // gets them.
    Property<TWinControl>(info, "TabOrder", [](TWinControl& c, const TPropertyValue& v) { c.SetTabOrder(v.Int()); });
    Property<TWinControl>(info, "TabStop", [](TWinControl& c, const TPropertyValue& v) { c.SetTabStop(v.Bool()); });
    RegisterClass(std::move(info));
}

void RegisterForm() {
    TClassInfo info = ClassInfoOf<TForm>("TForm", "TWinControl");
    info.create = nullptr;
    Property<TForm>(info, "Caption", [](TForm& f, const TPropertyValue& v) { f.SetCaption(v.Str()); });
    Property<TForm>(info, "ClientWidth", [](TForm& f, const TPropertyValue& v) { f.SetClientWidth(v.Int()); });
    Property<TForm>(info, "ClientHeight", [](TForm& f, const TPropertyValue& v) { f.SetClientHeight(v.Int()); });
    Property<TForm>(info, "AutoScroll", [](TForm& f, const TPropertyValue& v) { f.SetAutoScroll(v.Bool()); });
    Property<TForm>(info, "BorderStyle", [](TForm& f, const TPropertyValue& v) {
        const std::pair<const char*, TFormBorderStyle> names[] = {
            {"bsNone", bsNone},         {"bsSingle", bsSingle},         {"bsSizeable", bsSizeable},
            {"bsDialog", bsDialog},     {"bsToolWindow", bsToolWindow}, {"bsSizeToolWin", bsSizeToolWin}};
        f.SetBorderStyle(v.Enum(names));
    });
    EventOf(info, "OnCreate", &TForm::OnCreate);
    RegisterClass(std::move(info));
}

void RegisterLabelAndImage() {
    // Caption, AutoSize and ShowAccelChar each call the label's AdjustBounds, which does nothing
    // while Loading() holds, so none of them resizes the label while the description is read.
    TClassInfo label = ClassInfoOf<TLabel>("TLabel", "TGraphicControl");
    Property<TLabel>(label, "Caption", [](TLabel& l, const TPropertyValue& v) { l.SetCaption(v.Str()); });
    Property<TLabel>(label, "AutoSize", [](TLabel& l, const TPropertyValue& v) { l.SetAutoSize(v.Bool()); });
    Property<TLabel>(label, "Transparent", [](TLabel& l, const TPropertyValue& v) { l.SetTransparent(v.Bool()); });
    Property<TLabel>(label, "ShowAccelChar",
                     [](TLabel& l, const TPropertyValue& v) { l.SetShowAccelChar(v.Bool()); });
    Property<TLabel>(label, "Alignment", [](TLabel& l, const TPropertyValue& v) {
        const std::pair<const char*, TAlignment> names[] = {
            {"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}};
        l.SetAlignment(v.Enum(names));
    });
    RegisterClass(std::move(label));

    TClassInfo image = ClassInfoOf<TImage>("TImage", "TGraphicControl");
    // The picture is copied into the image, which then asks to be repainted.
    Property<TImage>(image, "Picture", [](TImage& i, const TPropertyValue& v) { i.SetPicture(v.Picture()); });
    RegisterClass(std::move(image));
}

void RegisterEditors() {
    // TEdit's Text is set as a plain string, and OnChange is bound the same way as the control
    // events.
    TClassInfo edit = ClassInfoOf<TEdit>("TEdit", "TWinControl");
    Property<TEdit>(edit, "Text", [](TEdit& e, const TPropertyValue& v) { e.SetText(v.Str()); });
    EventOf(edit, "OnChange", &TEdit::OnChange);
    RegisterClass(std::move(edit));

    TClassInfo memo = ClassInfoOf<TMemo>("TMemo", "TWinControl");
    // The list's items become the memo's lines joined by CR LF. A list above MemoCapacity
    // characters throws and leaves the memo's text as it was.
    Property<TMemo>(memo, "Lines", [](TMemo& m, const TPropertyValue& v) { m.SetLines(v.Items()); });
    Property<TMemo>(memo, "WordWrap", [](TMemo& m, const TPropertyValue& v) { m.SetWordWrap(v.Bool()); });
    Property<TMemo>(memo, "ReadOnly", [](TMemo& m, const TPropertyValue& v) { m.SetReadOnly(v.Bool()); });
    // ScrollBars sets both scroll-bar policies at once: ssBoth shows both bars, and ssNone hides
    // both.
    Property<TMemo>(memo, "ScrollBars", [](TMemo& m, const TPropertyValue& v) {
        const std::pair<const char*, TScrollStyle> names[] = {
            {"ssNone", ssNone}, {"ssHorizontal", ssHorizontal}, {"ssVertical", ssVertical}, {"ssBoth", ssBoth}};
        m.SetScrollBars(v.Enum(names));
    });
    RegisterClass(std::move(memo));

    TClassInfo bar = ClassInfoOf<TProgressBar>("TProgressBar", "TWinControl");
    Property<TProgressBar>(bar, "Min", [](TProgressBar& b, const TPropertyValue& v) { b.SetMin(v.Int()); });
    Property<TProgressBar>(bar, "Max", [](TProgressBar& b, const TPropertyValue& v) { b.SetMax(v.Int()); });
    Property<TProgressBar>(bar, "Position", [](TProgressBar& b, const TPropertyValue& v) { b.SetPosition(v.Int()); });
    RegisterClass(std::move(bar));

    TClassInfo dialog = ClassInfoOf<TOpenDialog>("TOpenDialog", "TComponent");
    // The filter string is stored as written, "Name|mask" pairs and all, without being parsed.
    Property<TOpenDialog>(dialog, "Filter", [](TOpenDialog& d, const TPropertyValue& v) { d.Filter = v.Str(); });
    RegisterClass(std::move(dialog));
}

void RegisterDirectoryControls() {
    TClassInfo list = ClassInfoOf<TDirectoryListBox>("TDirectoryListBox", "TWinControl");
    // ItemHeight is the only entry the directory list box adds to those of TWinControl.
    Property<TDirectoryListBox>(list, "ItemHeight",
                                [](TDirectoryListBox& l, const TPropertyValue& v) { l.SetItemHeight(v.Int()); });
    RegisterClass(std::move(list));

    TClassInfo drives = ClassInfoOf<TDriveComboBox>("TDriveComboBox", "TWinControl");
    Property<TDriveComboBox>(
        drives, "DirList",
        [](TDriveComboBox& d, const TPropertyValue& v) {
            // DirList names another component. A reference that is not a TDirectoryListBox, a
            // TLabel for instance, raises an exception quoting its identifier, and the drive box
            // is left unchanged.
            auto* list = dynamic_cast<TDirectoryListBox*>(&v.Component());
            if (!list) throw Exception("'" + v.Ident() + "' is not a TDirectoryListBox");
            d.SetDirList(list);
        },
        true);
    RegisterClass(std::move(drives));
}

}  // namespace


// Each class is registered after the parent name it gives: TComponent, then TControl, then the two
// control kinds, and the concrete classes last.
void RegisterPlatformClasses() {
    RegisterComponent();
    RegisterControl();
    RegisterWindowed();
    RegisterForm();
    RegisterLabelAndImage();
    RegisterEditors();
    RegisterDirectoryControls();
}

}  // namespace vcl
