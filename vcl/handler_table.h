// A form's handlers by name, for binding the events of its window description.
#pragma once

#include "events.h"

#include <map>
#include <string>
#include <variant>

namespace vcl {

using THandler = std::variant<TNotifyEvent, TMouseEvent, TMouseMoveEvent>;

class THandlerTable {
public:
    void Add(const std::string& name, THandler handler) { handlers_[name] = std::move(handler); }
    // Null when no handler has that name.
    const THandler* Find(const std::string& name) const {
        const auto it = handlers_.find(name);
        return it == handlers_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, THandler> handlers_;
};

}  // namespace vcl
