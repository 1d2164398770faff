/*
 * Wraps a plain-text editor as a windowed control. The widget holds LF breaks, which Text and
 * SetText convert to and from CR LF, and Lines and SetLines go through that same joined text. The
 * scroll-bar and wrap settings are kept in fields and pushed to the widget's policies.
 */
#include "memo.h"

#include "exceptions.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>

namespace vcl {

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner), editor_(new QPlainTextEdit) {
    SetWidget(editor_);
    ReceiveMouseAt(editor_->viewport());
    SetColor(clWindow);
    SetBounds(0, 0, 185, 89);
    // These calls push the default settings into the widget's policies, so the fields and the
    // editor agree from the start.
    SetScrollBars(ssNone);
    SetWordWrap(true);
}

std::string TMemo::Text() const {
    return editor_->toPlainText().replace(QChar(u'\n'), QStringLiteral("\r\n")).toStdString();
}

void TMemo::SetText(const std::string& text) {
    QString s = QString::fromStdString(text);
    // The size is counted in UTF-16 units before any line breaks are converted, so each CR LF
    // still counts as two. The throw comes before setPlainText, so the old text stays.
    if (s.size() > MemoCapacity) throw Exception("Text exceeds memo capacity");
    // CR LF must be replaced first: turning lone CRs into LF first would make each CR LF two
    // breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar(u'\r'), QChar(u'\n'));
    editor_->setPlainText(s);
}

std::vector<std::string> TMemo::Lines() const {
    std::vector<std::string> lines;
    for (const QString& line : editor_->toPlainText().split(QChar(u'\n'))) lines.push_back(line.toStdString());
    // An empty memo has no lines, and a closing line break starts none.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

void TMemo::SetLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    SetText(text);
}

void TMemo::SetScrollBars(TScrollStyle value) {
    scrollBars_ = value;
    const bool vertical = value == ssVertical || value == ssBoth;
    const bool horizontal = value == ssHorizontal || value == ssBoth;
    editor_->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    editor_->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetWordWrap(bool value) {
    wordWrap_ = value;
    editor_->setLineWrapMode(value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

bool TMemo::ReadOnly() const { return editor_->isReadOnly(); }

void TMemo::SetReadOnly(bool value) { editor_->setReadOnly(value); }

void TMemo::ApplyFont() {
    TWinControl::ApplyFont();
    // Tab stops fall every eight space widths of the new font.
    editor_->setTabStopDistance(QFontMetricsF(Font().ToQFont()).horizontalAdvance(QChar(u' ')) * 8);
}

}  // namespace vcl
