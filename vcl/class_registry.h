// The one registry of the classes a window description may name: how to create each, how each of
// its published properties is applied and how each of its events is bound. A class inherits the
// tables of the class it names as its parent.
//
// A class of another folder registers itself once before any window is read, for example:
//
//   vcl::TClassInfo info = vcl::ClassInfoOf<TccGraphicButton>("TccGraphicButton", "TGraphicControl");
//   vcl::Property<TccGraphicButton>(info, "NumberOfButtons",
//       [](TccGraphicButton& b, const vcl::TPropertyValue& v) { b.SetNumberOfButtons(v.Int()); });
//   vcl::RegisterClass(std::move(info));
//
// The setter decides what a stored value does: it may place data straight into the component's
// state instead of going through the property's write rule.
#pragma once

#include "events.h"
#include "property_value.h"

#include <any>
#include <functional>
#include <map>
#include <string>

namespace vcl {

using TPropertySetter = std::function<void(TComponent&, const TPropertyValue&)>;
// Binds a handler; false when the handler's type does not fit the event.
using TEventBinder = std::function<bool(TComponent&, const std::any&)>;

struct TPropertyInfo {
    TPropertySetter set;
    // Applied once the whole window is read (references to other components).
    bool afterLoad = false;
};

struct TClassInfo {
    std::string name;
    std::string parent;
    // Creates the component, owned by the window; null for abstract classes.
    std::function<TComponent&(TComponent& owner)> create;
    std::map<std::string, TPropertyInfo> properties;
    std::map<std::string, TEventBinder> events;
};

void RegisterClass(TClassInfo info);
// Null for a name nobody registered. The platform's own classes are always there.
const TClassInfo* FindClass(const std::string& name);
// Looks a property or event up along the class and its parents; null when none has it.
const TPropertyInfo* FindProperty(const TClassInfo& info, const std::string& property);
const TEventBinder* FindEvent(const TClassInfo& info, const std::string& event);

template <class T>
TClassInfo ClassInfoOf(const std::string& name, const std::string& parent) {
    TClassInfo info{name, parent, {}, {}, {}};
    if constexpr (std::is_constructible_v<T, TComponent*>)
        info.create = [](TComponent& owner) -> TComponent& { return owner.Make<T>(); };
    return info;
}

template <class T>
void Property(TClassInfo& info, const std::string& name, std::function<void(T&, const TPropertyValue&)> set,
              bool afterLoad = false) {
    info.properties[name] = {[set](TComponent& c, const TPropertyValue& v) { set(dynamic_cast<T&>(c), v); },
                             afterLoad};
}

// Binds a handler to an event member whose type is exactly the handler's.
template <class T, class Event>
void EventOf(TClassInfo& info, const std::string& name, Event T::*member) {
    info.events[name] = [member](TComponent& c, const std::any& handler) {
        const Event* fn = std::any_cast<Event>(&handler);
        if (!fn) return false;
        dynamic_cast<T&>(c).*member = *fn;
        return true;
    };
}

}  // namespace vcl
