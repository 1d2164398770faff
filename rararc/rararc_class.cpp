/*
 * Describes TRAR to the platform's class registry and then registers that description. Each
 * published property gets a setter lambda that reads the description's value as text, a list or a
 * flag. Each event is bound through a pointer to its member.
 */
#include "rararc_class.h"

#include "class_registry.h"
#include "rararc.h"

namespace rararc {

namespace {
// Copies a property value's items into a new list, keeping their order. The TRAR setter then
// copies them into its own sorted list.
vcl::TStringList ListOf(const vcl::TPropertyValue& v) {
    vcl::TStringList list;
    for (const std::string& s : v.Items()) list.Add(s);
    return list;
}
}  // namespace

void RegisterClasses() {
    using vcl::Property;
    using vcl::TPropertyValue;
    // Names the class and its parent, so the registry can create a TRAR when it reads one from a
    // window description.
    vcl::TClassInfo info = vcl::ClassInfoOf<TRAR>("TRAR", "TComponent");
    Property<TRAR>(info, "ArchiveName", [](TRAR& r, const TPropertyValue& v) { r.ArchiveName = v.Str(); });
    // Both file lists go through their setters, so the component keeps its own sorted copy rather
    // than the parsed value.
    Property<TRAR>(info, "FilesToExtract", [](TRAR& r, const TPropertyValue& v) { r.SetFilesToExtract(ListOf(v)); });
    Property<TRAR>(info, "FilesToTest", [](TRAR& r, const TPropertyValue& v) { r.SetFilesToTest(ListOf(v)); });
    Property<TRAR>(info, "TargetDir", [](TRAR& r, const TPropertyValue& v) { r.TargetDir = v.Str(); });
    Property<TRAR>(info, "Stop", [](TRAR& r, const TPropertyValue& v) { r.Stop = v.Bool(); });
    vcl::EventOf(info, "OnProcessData", &TRAR::OnProcessData);
    vcl::EventOf(info, "OnVolumeChange", &TRAR::OnVolumeChange);
    vcl::EventOf(info, "OnError", &TRAR::OnError);
    vcl::EventOf(info, "OnComment", &TRAR::OnComment);
    vcl::EventOf(info, "OnListFile", &TRAR::OnListFile);
    vcl::EventOf(info, "OnExtracting", &TRAR::OnExtracting);
    vcl::EventOf(info, "OnExtract", &TRAR::OnExtract);
    vcl::EventOf(info, "OnTesting", &TRAR::OnTesting);
    vcl::EventOf(info, "OnTested", &TRAR::OnTested);
    vcl::EventOf(info, "OnReqPassword", &TRAR::OnReqPassword);
    vcl::EventOf(info, "OnWrongPassword", &TRAR::OnWrongPassword);
    vcl::RegisterClass(std::move(info));
}

}  // namespace rararc
