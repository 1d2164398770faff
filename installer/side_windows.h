// The info viewer and the About window show nothing until INFO or ABOUT asks for them, so they are
// made once the main window has painted, off the way to its first appearance. The viewer's start-up
// box about a missing info file still comes before the main window shows.
#pragma once

namespace vcl {
class TComponent;
class TForm;
}  // namespace vcl

// Makes the viewer, owned by owner, now when its start-up box is due; call before the main window
// shows.
void MakeViewerIfItsBoxIsDue(vcl::TComponent& owner);
// Makes the windows not yet made, owned by owner, once the shown main window has been painted.
void MakeSideWindowsAfterFirstPaint(vcl::TForm& mainWindow, vcl::TComponent& owner);
// Makes the windows not yet made, owned by owner, in their order: the viewer, then the About
// window. INFO and ABOUT call it, with the main window's owner, before showing theirs; without an
// owner it makes none.
void MakeSideWindows(vcl::TComponent* owner);
