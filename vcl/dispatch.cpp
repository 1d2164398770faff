#include "dispatch.h"

#include <exception>

#include "errorbox.h"

namespace vcl {

void Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowErrorBox(e.what());  // it takes the title from Application when there is one
    }
}

}  // namespace vcl
