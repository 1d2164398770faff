/*
 * Creates the info viewer and the About window. The viewer is made early only when reading its
 * info file throws; otherwise both are made after the main window's first paint, or when INFO or
 * ABOUT needs them.
 */
#include "side_windows.h"

#include <exception>

#include "component.h"
#include "first_paint.h"
#include "form.h"
#include "unit2.h"
#include "unit3.h"

void MakeViewerIfItsBoxIsDue(vcl::TComponent& owner) {
    try {
        ReadInfoFile();
    } catch (const std::exception&) {
        owner.Make<TForm2>();
    }
}

void MakeSideWindowsAfterFirstPaint(vcl::TForm& mainWindow, vcl::TComponent& owner) {
    vcl::AfterFirstPaint(mainWindow, [&owner] { MakeSideWindows(&owner); });
}

void MakeSideWindows(vcl::TComponent* owner) {
    if (!owner) return;
    // The null checks make each window once, whichever of these paths reaches it first.
    if (!Form2) owner->Make<TForm2>();
    if (!Form3) owner->Make<TForm3>();
}
