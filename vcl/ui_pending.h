// Stand-ins for the runtime's names until it lands: the error type and the one dispatch point.
#pragma once

#include <QDebug>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace vcl {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

inline void CallHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    }
}

}  // namespace vcl
