/*
 * Paints a list-mode cell as a separator with up to three lines of text, and supplies the line
 * edit that renames the output. paint takes its texts from cellLines, drops the empty ones and
 * draws the rest as one block, which therefore stays vertically centred with one line as with
 * three. For an edit the view creates the editor, fills and places it, and finally hands it to
 * setModelData, where the new name reaches the model. Outside list mode, or without an entry, the
 * base class does the painting.
 */
#include "cxvideoitemoutputdelegate.h"

#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "cxvideoview.h"
#include "mediaglue_records.h"

#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

// The validator matches it against the whole text, so a colon or a 51st character cannot be typed.
const char* const CxVideoItemOutputDelegate::outputNamePattern = R"([^\?\\\/\:\"\|\*<>]{1,50})";

CxVideoItemOutputDelegate::CxVideoItemOutputDelegate(QObject* parent)
    : CxVideoItemDelegate(parent)
{
}

CxVideoItemOutputDelegate::~CxVideoItemOutputDelegate() = default;

// The item must not be null. The list has three strings in a fixed order, even when some are
// empty.
QStringList CxVideoItemOutputDelegate::cellLines(CxVideoModelItem* item)
{
    auto cellText = [item](const char* key) {
        return item->columnData(QString::fromLatin1(key), Qt::DisplayRole).toString();
    };
    QString size;
    if (const COOutput* output = item->output(0, false)) {
        // One non-zero side is enough: 1280 by 720 gives "1280*720", while 0 by 0 falls back to
        // the resolution column.
        if (output->width != 0 || output->height != 0)
            size = QStringLiteral("%1*%2").arg(output->width).arg(output->height);
        else
            size = cellText(CxVideoModelItem::cxvideo_column_resolution);
    }
    return { cellText(CxVideoModelItem::cxvideo_column_output), size,
             cellText(CxVideoModelItem::cxvideo_column_duration) };
}

void CxVideoItemOutputDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    CxVideoModelItem* item = entry(index);
    if (!isListMode() || !item) {
        CxVideoItemDelegate::paint(painter, option, index);
        return;
    }
    CxVideoView* view = videoView();
    const QRect cell = option.rect;
    const int offset = offsetY(index);

    QPixmap separator = view->imgItemSeperatorLine();
    // Hover wins over selection when a row has both.
    if (option.state & QStyle::State_MouseOver)
        separator = view->imgItemSeperatorLineH();
    else if (option.state & QStyle::State_Selected)
        separator = view->imgItemSeperatorLineS();
    if (!separator.isNull()) {
        // A child row has its own margin. It is cut from both ends: a margin of 10 in a cell 80
        // high leaves a line of 60.
        const int margin = index.parent().isValid() ? view->subItemSeperatorMargin() : view->itemSeperatorMargin();
        const QRect line(cell.left(), cell.top() + margin + offset, separator.width(), cell.height() - 2 * margin);
        painter->drawPixmap(line, separator);
    }

    // A cell from x 0 to 199 gives text from 10 to 194, which is 185 pixels to elide against.
    const QRect textRect = QRect(QPoint(cell.left() + 10, cell.top()), QPoint(cell.right() - 5, cell.bottom()))
                               .translated(0, offset);
    const QFontMetrics metrics = painter->fontMetrics();
    QString text;
    const QStringList lines = cellLines(item);
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        // Elided line by line before joining, so a long name loses its middle without touching the
        // size or length.
        text += metrics.elidedText(line, Qt::ElideMiddle, textRect.width());
    }
    // The view paints other cells with the same painter, so the pen must not stay changed.
    painter->save();
    painter->setPen(listTextColor(option));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

QWidget* CxVideoItemOutputDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                 const QModelIndex&) const
{
    return new QLineEdit(parent);
}

void CxVideoItemOutputDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return;
    line->setText(index.data(Qt::EditRole).toString());
    // The line edit is the validator's parent and deletes it along with itself.
    line->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(outputNamePattern)), line));
}

void CxVideoItemOutputDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                             const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line || !model)
        return;
    // Blanks alone satisfy the pattern but trim to nothing; the old name then stays.
    const QString name = line->text().trimmed();
    if (!name.isEmpty())
        model->setData(index, name, Qt::EditRole);
}

void CxVideoItemOutputDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                     const QModelIndex& index) const
{
    const QRect cell = option.rect;
    const int height = editor->sizeHint().height();
    // For a cell from y 100 to 179 and an editor 24 high this gives 139 - 12 = 127, before the
    // row's offset.
    const int top = (cell.top() + cell.bottom()) / 2 - height / 2 + offsetY(index);
    editor->setGeometry(cell.left(), top, cell.width(), height);
}
