// An open-file dialog as a window places it: only its filter ("Name|mask|Name|mask").
#pragma once

#include "component.h"

#include <string>

namespace vcl {

class TOpenDialog : public TComponent {
public:
    using TComponent::TComponent;
    std::string Filter;
};

}  // namespace vcl
