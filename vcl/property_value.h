// One property value of a window description, read as the property needs it.
#pragma once

#include "bitmap.h"
#include "colors.h"

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

namespace vcl {

class TComponent;

struct TPropertyValue {
    enum class Kind { Integer, String, Identifier, Set, List };
    Kind kind = Kind::Integer;
    std::int64_t integer = 0;
    std::string text;                // a string's text or an identifier
    std::vector<std::string> items;  // a set's identifiers or a list's strings

    // Where the description lies (for pictures) and the window being read (for references).
    std::string baseDir;
    TComponent* root = nullptr;

    // Each raises Exception when the value is not of the kind asked for.
    int Int() const;
    const std::string& Str() const;
    const std::string& Ident() const;
    bool Bool() const;
    TColor Color() const;
    const std::vector<std::string>& Items() const;
    // The picture file named by a string, beside the description.
    std::string FilePath() const;
    QByteArray FileData() const;
    TBitmap Picture() const;
    // The component of the window named by an identifier.
    TComponent& Component() const;
    // An identifier out of a table of names.
    template <class E, std::size_t N>
    E Enum(const std::pair<const char*, E> (&names)[N]) const {
        for (const auto& [name, value] : names)
            if (Ident() == name) return value;
        UnknownIdent();
    }

private:
    [[noreturn]] void UnknownIdent() const;
};

}  // namespace vcl
