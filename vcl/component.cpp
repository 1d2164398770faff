#include "component.h"

#include <strings.h>

namespace vcl {

TComponent::~TComponent() { DestroyComponents(); }

void TComponent::DestroyComponents() {
    // Later components may refer to earlier ones: destroy in reverse order of creation.
    while (!components_.empty()) components_.pop_back();
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    for (const auto& c : components_)
        if (strcasecmp(c->Name.c_str(), name.c_str()) == 0) return c.get();
    return nullptr;
}

}  // namespace vcl
