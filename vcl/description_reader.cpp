/*
 * Reads a window description into a form. Lexer cuts the text into names, which may contain dots
 * so "Font.Style" is a single name, numbers, quoted strings and one-character symbols, each tagged
 * with its starting line. Reader descends recursively through object blocks: it makes each
 * component through the class registry, gives controls their parent, and sets each property either
 * at once or, when the property asks for it, after the whole text is read. Then it sets the
 * deferred properties, binds the form's fields and calls Loaded on every component in the order
 * made. A failure surfaces as EDescriptionError carrying file and line.
 */
#include "description_reader.h"

#include "class_registry.h"
#include "form.h"

#include <QFile>
#include <QFileInfo>

#include <cctype>
#include <functional>
#include <vector>

namespace vcl {
namespace {

// number is meaningful only for Number tokens and text for the other kinds; an End token marks the
// end of the source.
struct Token {
    enum class Kind { End, Name, Number, Text, Symbol } kind = Kind::End;
    std::string text;
    std::int64_t number = 0;
    int line = 0;
};

class Lexer {
public:
    Lexer(std::string source, std::string file) : src_(std::move(source)), file_(std::move(file)) {}

    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw EDescriptionError(file_ + ":" + std::to_string(line) + ": " + what);
    }

    // A "-" or "$" always starts a number, so a lone "-" fails as a malformed number.
    Token Next() {
        SkipBlanks();
        Token t;
        t.line = line_;
        if (pos_ >= src_.size()) return t;
        const char c = src_[pos_];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            t.kind = Token::Kind::Name;
            while (pos_ < src_.size() && (std::isalnum(static_cast<unsigned char>(src_[pos_])) || src_[pos_] == '_' ||
                                          src_[pos_] == '.'))
                t.text += src_[pos_++];
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '$') {
            t.kind = Token::Kind::Number;
            t.number = ReadNumber(t.line);
        } else if (c == '\'') {
            t.kind = Token::Kind::Text;
            t.text = ReadString(t.line);
        } else if (std::string("=:[](),").find(c) != std::string::npos) {
            t.kind = Token::Kind::Symbol;
            t.text = std::string(1, c);
            ++pos_;
        } else {
            Fail(line_, std::string("unexpected character '") + c + "'");
        }
        return t;
    }

private:
    // A "#" comment stops before its newline, which the next pass counts as a line.
    void SkipBlanks() {
        while (pos_ < src_.size()) {
            const char c = src_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
            } else if (c == '#') {
                while (pos_ < src_.size() && src_[pos_] != '\n') ++pos_;
            } else {
                return;
            }
        }
    }

    // "$FF" and "0xFF" both give 255 and "-$10" gives -16.
    std::int64_t ReadNumber(int line) {
        bool negative = false;
        if (src_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        int base = 10;
        if (pos_ < src_.size() && src_[pos_] == '$') {
            base = 16;
            ++pos_;
        } else if (src_.compare(pos_, 2, "0x") == 0) {
            base = 16;
            pos_ += 2;
        }
        std::int64_t value = 0;
        std::size_t digits = 0;
        while (pos_ < src_.size() && std::isxdigit(static_cast<unsigned char>(src_[pos_]))) {
            const char d = static_cast<char>(std::tolower(static_cast<unsigned char>(src_[pos_])));
            const int digit = std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : d - 'a' + 10;
            // A digit too large for the base ends the number: decimal "12ab" reads 12 and leaves
            // "ab" to be read as a name.
            if (digit >= base) break;
            value = value * base + digit;
            // Checking after every digit keeps the value at most 2^40 * 16 + 15, far inside int64,
            // so it cannot overflow before the check fails.
            if (value > (std::int64_t{1} << 40)) Fail(line, "number too large");
            ++pos_;
            ++digits;
        }
        if (digits == 0) Fail(line, "malformed number");
        return negative ? -value : value;
    }

    // Strings cannot span lines; a doubled quote yields one, so 'It''s' reads as It's.
    std::string ReadString(int line) {
        std::string text;
        ++pos_;
        while (true) {
            if (pos_ >= src_.size() || src_[pos_] == '\n') Fail(line, "unterminated string");
            if (src_[pos_] == '\'') {
                if (pos_ + 1 < src_.size() && src_[pos_ + 1] == '\'') {
                    text += '\'';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return text;
            }
            text += src_[pos_++];
        }
    }

    std::string src_;
    std::string file_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

class Reader {
public:
    Reader(TForm& form, const std::string& path, std::string source)
        : form_(form), lexer_(std::move(source), path),
          baseDir_(QFileInfo(QString::fromStdString(path)).path().toStdString()) {
        // Primes tok_ with the first token; every check reads tok_ and Advance moves on.
        Advance();
    }

    void Read() {
        ExpectName("object");
        const Token name = Take(Token::Kind::Name, "a window name");
        Expect(":");
        const Token cls = Take(Token::Kind::Name, "a class name");
        const TClassInfo* info = FindClass(cls.text);
        // The window's own class need not be registered: it is read as a form.
        if (!info || info->create) info = FindClass("TForm");
        form_.Name = name.text;
        StartLoading(form_);
        ReadBody(form_, *info, &form_);
        if (tok_.kind != Token::Kind::End) Fail(tok_.line, "text after the window's end");
        // Deferred properties are set only after every component in the text has been made and
        // named.
        for (auto& l : afterLoad_) Apply(l.line, [&] { (*l.set)(*l.component, l.value); });
        Apply(name.line, [&] { form_.BindFields(); });
        // The window first, then its controls in the order they were made, so that a font that
        // a control takes from its parent is settled before the control's.
        for (TComponent* c : loading_) Apply(name.line, [&] { c->Loaded(); });
    }

private:
    // A property set held back until the text is fully read; line is kept for its error message.
    struct Later {
        const TPropertySetter* set;
        TComponent* component;
        TPropertyValue value;
        int line;
    };

    [[noreturn]] void Fail(int line, const std::string& what) const { lexer_.Fail(line, what); }

    void StartLoading(TComponent& component) {
        component.BeginLoading();
        loading_.push_back(&component);
    }

    // Turns any other std::exception from a setter or constructor into an EDescriptionError at the
    // given line; an EDescriptionError passes through with its own line.
    void Apply(int line, const std::function<void()>& f) const {
        try {
            f();
        } catch (const EDescriptionError&) {
            throw;
        } catch (const std::exception& e) {
            Fail(line, e.what());
        }
    }

    void Advance() { tok_ = lexer_.Next(); }
    bool IsName(const char* text) const { return tok_.kind == Token::Kind::Name && tok_.text == text; }
    bool IsSymbol(const char* text) const { return tok_.kind == Token::Kind::Symbol && tok_.text == text; }
    // Returns the current token and moves past it; a token of the wrong kind fails naming what was
    // expected.
    Token Take(Token::Kind kind, const char* what) {
        if (tok_.kind != kind) Fail(tok_.line, std::string("expected ") + what);
        Token t = tok_;
        Advance();
        return t;
    }
    void Expect(const char* symbol) {
        if (!IsSymbol(symbol)) Fail(tok_.line, std::string("expected '") + symbol + "'");
        Advance();
    }
    void ExpectName(const char* word) {
        if (!IsName(word)) Fail(tok_.line, std::string("expected '") + word + "'");
        Advance();
    }

    // container is the windowed control whose block is being read, or the nearest enclosing one;
    // for the window itself it is the form.
    void ReadBody(TComponent& component, const TClassInfo& info, TWinControl* container) {
        while (!IsName("end")) {
            if (tok_.kind == Token::Kind::End) Fail(tok_.line, "missing 'end' of " + component.Name);
            if (IsName("object")) {
                ReadChild(container);
                continue;
            }
            const Token property = Take(Token::Kind::Name, "a property name");
            Expect("=");
            const int line = property.line;
            TPropertyValue value = ReadValue();
            // Only names beginning with "On" are looked up as events; one without a matching
            // binder falls back to the property table.
            const TEventBinder* binder = property.text.rfind("On", 0) == 0 ? FindEvent(info, property.text) : nullptr;
            if (binder) {
                Bind(component, *binder, info.name, property.text, value, line);
                continue;
            }
            const TPropertyInfo* prop = FindProperty(info, property.text);
            if (!prop) Fail(line, info.name + " has no property '" + property.text + "'");
            if (prop->afterLoad)
                afterLoad_.push_back({&prop->set, &component, value, line});
            else
                Apply(line, [&] { prop->set(component, value); });
        }
        // Consumes the "end" of this block.
        Advance();
    }

    void ReadChild(TWinControl* container) {
        Advance();
        const Token name = Take(Token::Kind::Name, "a component name");
        Expect(":");
        const Token cls = Take(Token::Kind::Name, "a class name");
        const TClassInfo* info = FindClass(cls.text);
        if (!info) Fail(cls.line, "unknown class '" + cls.text + "'");
        if (!info->create) Fail(cls.line, "class '" + cls.text + "' cannot be created");
        // Duplicate names are rejected before anything is created.
        if (form_.FindComponent(name.text)) Fail(name.line, "a second component named '" + name.text + "'");
        TComponent* made = nullptr;
        // create receives the form, which is passed as the owner of every component.
        Apply(cls.line, [&] { made = &info->create(form_); });
        made->Name = name.text;
        StartLoading(*made);
        auto* control = dynamic_cast<TControl*>(made);
        // Parenting happens after BeginLoading, while the component is still loading.
        if (control && container) control->SetParent(container);
        auto* windowed = dynamic_cast<TWinControl*>(made);
        // A windowed child becomes the container of blocks nested in it; any other component
        // passes the outer container on, so controls inside its block land on the nearest windowed
        // control.
        ReadBody(*made, *info, windowed ? windowed : container);
    }

    TPropertyValue ReadValue() {
        TPropertyValue v;
        v.baseDir = baseDir_;
        v.root = &form_;
        if (tok_.kind == Token::Kind::Number) {
            v.kind = TPropertyValue::Kind::Integer;
            v.integer = tok_.number;
            Advance();
        } else if (tok_.kind == Token::Kind::Text) {
            v.kind = TPropertyValue::Kind::String;
            v.text = tok_.text;
            Advance();
        } else if (tok_.kind == Token::Kind::Name) {
            v.kind = TPropertyValue::Kind::Identifier;
            v.text = tok_.text;
            Advance();
        } else if (IsSymbol("[")) {
            v.kind = TPropertyValue::Kind::Set;
            Advance();
            while (!IsSymbol("]")) {
                v.items.push_back(Take(Token::Kind::Name, "a set member").text);
                // Set members are separated by commas; "[]" is an empty set.
                if (!IsSymbol("]")) Expect(",");
            }
            Advance();
        } else if (IsSymbol("(")) {
            v.kind = TPropertyValue::Kind::List;
            Advance();
            while (!IsSymbol(")")) v.items.push_back(Take(Token::Kind::Text, "a string in the list").text);
            Advance();
        } else {
            Fail(tok_.line, "expected a value");
        }
        return v;
    }

    // The value must be a bare identifier naming one of the form's handlers; the binder answers
    // false when the handler's type does not fit the event.
    void Bind(TComponent& component, const TEventBinder& binder, const std::string& className,
              const std::string& event, const TPropertyValue& value, int line) {
        if (value.kind != TPropertyValue::Kind::Identifier) Fail(line, event + " needs a handler name");
        const std::any* handler = form_.Handlers().Find(value.text);
        if (!handler) Fail(line, "no handler '" + value.text + "' in " + form_.Name);
        if (!binder(component, *handler))
            Fail(line, "handler '" + value.text + "' does not fit " + event + " of " + className);
    }

    TForm& form_;
    Lexer lexer_;
    std::string baseDir_;
    Token tok_;
    std::vector<Later> afterLoad_;
    std::vector<TComponent*> loading_;
};

}  // namespace

void ReadWindowDescription(TForm& form, const std::string& path) {
    QFile file(QString::fromStdString(path));
    // QFile is used so that ":/" resource paths open the same way as files.
    if (!file.open(QIODevice::ReadOnly)) throw EDescriptionError(path + ": cannot open the window description");
    Reader(form, path, file.readAll().toStdString()).Read();
}

void TForm::ReadDescription(const std::string& path) {
    ReadWindowDescription(*this, path);
    // DoCreate runs only after every property, field binding and Loaded call has finished.
    DoCreate();
}

}  // namespace vcl
