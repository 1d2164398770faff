#include "archivesession.h"
#include "rararc.h"

namespace rararc {

TRAR* ActiveArchive = nullptr;

namespace {
int runsInProgress = 0;
}

ActiveRun::ActiveRun(TRAR* Archive) : previous_(ActiveArchive), nested_(runsInProgress > 0) {
    ++runsInProgress;
    ActiveArchive = Archive;
}

ActiveRun::~ActiveRun() {
    --runsInProgress;
    if (nested_) ActiveArchive = previous_;
}

// A handler unassigned during the run gets the answers that let the library finish on its own:
// go on with the data, give up on a missing volume.
int VolumeChangeCallback(char* ArcName, int Mode) {
    TRAR* arc = ActiveArchive;
    if (arc->FPending || !arc->OnVolumeChange) return Mode == RAR_VOL_ASK ? -1 : 1;
    try {
        return arc->OnVolumeChange(arc, ArcName, Mode);
    } catch (...) {
        arc->FPending = std::current_exception();
        return -1;
    }
}

int ProcessDataCallback(unsigned char* Addr, int Size) {
    TRAR* arc = ActiveArchive;
    if (arc->FPending) return -1;
    arc->FPosition += Size;
    if (!arc->OnProcessData) return 1;
    try {
        return arc->OnProcessData(arc, Addr, Size, arc->FPosition);
    } catch (...) {
        arc->FPending = std::current_exception();
        return -1;
    }
}

}  // namespace rararc
