// How a directory list draws one item, as the original control did: a small folder glyph,
// indented a few pixels for each level below the drive's root (open for the folders of the path,
// closed for the subfolders), and the name after it, cut with an ellipsis only where the row is
// too narrow for it.
#pragma once

#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

class QFontMetrics;

namespace vcl {

// The item data the list keeps beside each name.
constexpr int kDirectoryPathRole = Qt::UserRole;
constexpr int kDirectoryLevelRole = Qt::UserRole + 1;
constexpr int kDirectoryOpenRole = Qt::UserRole + 2;

struct DirectoryItemPlaces {
    QRect Glyph;
    // Just the text shown: its width is the text's advance.
    QRect Text;
    QString Shown;
};

DirectoryItemPlaces PlaceDirectoryItem(const QRect& row, int level, const QString& name,
                                       const QFontMetrics& metrics);

class DirectoryItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace vcl
