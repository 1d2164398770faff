/*
 * Turns a parsed property value into the type a property asks for, checking its kind first through
 * Expect, which raises Exception naming both the expected and the found kind. Pictures come from
 * the preload cache when their path was preloaded, otherwise from the file beside the description;
 * references are resolved through the root component.
 */
#include "property_value.h"

#include "builtin_pictures.h"
#include "component.h"
#include "exceptions.h"
#include "preload.h"


#include <limits>

namespace vcl {
namespace {

const char* KindName(TPropertyValue::Kind kind) {
    switch (kind) {
    case TPropertyValue::Kind::Integer: return "a number";
    case TPropertyValue::Kind::String: return "a string";
    case TPropertyValue::Kind::Identifier: return "a name";
    case TPropertyValue::Kind::Set: return "a set";
    default: return "a list";
    }
}

void Expect(const TPropertyValue& v, TPropertyValue::Kind kind) {
    if (v.kind != kind) throw Exception(std::string("expected ") + KindName(kind) + ", found " + KindName(v.kind));
}

}  // namespace

int TPropertyValue::Int() const {
    Expect(*this, Kind::Integer);
    // The value is stored in 64 bits; one beyond int's range raises instead of wrapping.
    if (integer < std::numeric_limits<int>::min() || integer > std::numeric_limits<int>::max())
        throw Exception("number out of range");
    return static_cast<int>(integer);
}

const std::string& TPropertyValue::Str() const {
    Expect(*this, Kind::String);
    return text;
}

const std::string& TPropertyValue::Ident() const {
    Expect(*this, Kind::Identifier);
    return text;
}

bool TPropertyValue::Bool() const {
    // Only these four spellings are accepted; anything else, e.g. TRUE, raises through Enum as an
    // unknown value, and a non-identifier raises through Ident.
    const std::pair<const char*, bool> names[] = {{"True", true}, {"False", false}, {"true", true}, {"false", false}};
    return Enum(names);
}

TColor TPropertyValue::Color() const {
    // A number is taken as the colour itself; otherwise the value must be an identifier that
    // ColorFromIdent knows.
    if (kind == Kind::Integer) return static_cast<TColor>(integer);
    TColor color;
    if (!ColorFromIdent(Ident(), color)) UnknownIdent();
    return color;
}

const std::vector<std::string>& TPropertyValue::Items() const {
    // Both a set and a list carry their entries in items; any other kind reports that a list was
    // expected.
    if (kind != Kind::Set) Expect(*this, Kind::List);
    return items;
}

// With no base directory the string is used as it stands; "a.bmp" with baseDir "res" gives
// "res/a.bmp".
std::string TPropertyValue::FilePath() const { return baseDir.empty() ? Str() : baseDir + "/" + Str(); }

QByteArray TPropertyValue::FileData() const {
    const std::string path = FilePath();
    std::optional<QByteArray> bytes = PictureFileBytes(QString::fromStdString(path));
    if (!bytes) throw Exception("Cannot open file " + path);
    return *std::move(bytes);
}

TBitmap TPropertyValue::Picture() const {
    const std::optional<QImage> preloaded = PreloadedPicture(QString::fromStdString(FilePath()));
    // A null preloaded image is not used; the file is then read and decoded here, so a file that
    // cannot be read still raises.
    if (preloaded && !preloaded->isNull()) return TBitmap(*preloaded);
    TBitmap picture;
    picture.LoadFromData(FileData());
    return picture;
}

TComponent& TPropertyValue::Component() const {
    // Without a root no name resolves; Ident raises first when the value is not an identifier.
    TComponent* found = root ? root->FindComponent(Ident()) : nullptr;
    if (!found) throw Exception("no component named '" + text + "'");
    return *found;
}

void TPropertyValue::UnknownIdent() const { throw Exception("unknown value '" + text + "'"); }

}  // namespace vcl
