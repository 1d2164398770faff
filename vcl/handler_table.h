// A form's handlers by name, for binding the events of its window description. A handler is kept
// as the std::function of its own event type, so any component's event (the controls' or another
// component's) can be bound when the types agree.
#pragma once

#include <any>
#include <map>
#include <string>

namespace vcl {

class THandlerTable {
public:
    void Add(const std::string& name, std::any handler) { handlers_[name] = std::move(handler); }
    // Null when no handler has that name.
    const std::any* Find(const std::string& name) const {
        const auto it = handlers_.find(name);
        return it == handlers_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, std::any> handlers_;
};

}  // namespace vcl
