#include "rararc_class.h"

#include <mutex>

#include "class_registry.h"
#include "rararc.h"

namespace rararc {
namespace {

using vcl::TPropertyValue;

void Register() {
    vcl::TClassInfo info = vcl::ClassInfoOf<TRAR>("TRAR", "TComponent");
    vcl::Property<TRAR>(info, "ArchiveName", [](TRAR& r, const TPropertyValue& v) { r.ArchiveName = v.Str(); });
    vcl::Property<TRAR>(info, "TargetDir", [](TRAR& r, const TPropertyValue& v) { r.TargetDir = v.Str(); });
    vcl::Property<TRAR>(info, "Stop", [](TRAR& r, const TPropertyValue& v) { r.Stop = v.Bool(); });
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
    vcl::RegisterClass(std::move(info));
}

}  // namespace

void RegisterClasses() {
    static std::once_flag once;
    std::call_once(once, Register);
}

}  // namespace rararc
