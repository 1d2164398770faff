/*
 * Runs the given work on a thread started at construction and joined at destruction.
 */
#include "warm_up.h"

#include <fontconfig/fontconfig.h>

namespace vcl {

WarmUp::WarmUp(void (*work)()) : thread_(work) {}

WarmUp::~WarmUp() {
    thread_.join();
}

void ReadFontConfiguration() {
    FcInit();
}

}  // namespace vcl
