/*
 * Keeps the class registry in a function-local map keyed by exact class name. The first access
 * from any caller registers the platform's classes. Property and event lookups walk the parent
 * chain by name.
 */
#include "class_registry.h"

#include <map>

namespace vcl {

void RegisterPlatformClasses();

namespace {

std::map<std::string, TClassInfo>& Registry() {
    static std::map<std::string, TClassInfo> registry;
    // The platform's classes come first, whoever asks first; all of this runs on the GUI thread.
    static bool platformRegistered = false;
    if (!platformRegistered) {
        // The flag is set before the call, so RegisterClass calls made by RegisterPlatformClasses
        // reach Registry without registering again.
        platformRegistered = true;
        RegisterPlatformClasses();
    }
    return registry;
}

}  // namespace

void RegisterClass(TClassInfo info) {
    auto& registry = Registry();
    // The name is copied before info is moved into the map.
    const std::string name = info.name;
    // Registering a name again replaces the earlier entry.
    registry.insert_or_assign(name, std::move(info));
}

const TClassInfo* FindClass(const std::string& name) {
    const auto& registry = Registry();
    const auto it = registry.find(name);
    return it == registry.end() ? nullptr : &it->second;
}

const TPropertyInfo* FindProperty(const TClassInfo& info, const std::string& property) {
    // The class's own table comes first, so the nearest definition wins. The walk stops at an
    // empty parent name or at a parent nobody registered.
    for (const TClassInfo* c = &info; c; c = c->parent.empty() ? nullptr : FindClass(c->parent)) {
        const auto it = c->properties.find(property);
        if (it != c->properties.end()) return &it->second;
    }
    return nullptr;
}

const TEventBinder* FindEvent(const TClassInfo& info, const std::string& event) {
    for (const TClassInfo* c = &info; c; c = c->parent.empty() ? nullptr : FindClass(c->parent)) {
        const auto it = c->events.find(event);
        if (it != c->events.end()) return &it->second;
    }
    return nullptr;
}

}  // namespace vcl
