/*
 * Copies the options that widgets pass for drawing and then hands the call to the base style, so
 * the picture is drawn as usual. The copies pile up in drawing order over all repaints until
 * clear() empties the three lists, so a test interested in one repaint has to clear them first.
 */
#include "recordingstyle.h"

RecordingStyle::RecordingStyle()
    : QProxyStyle(QStringLiteral("Fusion"))
{
}

void RecordingStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const
{
    if (element == CE_ItemViewItem) {
        // The cast gives null for an option of another type, which is then drawn but not recorded.
        if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option))
            items.append(*item);
    } else if (element == CE_ComboBoxLabel) {
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option))
            comboLabels.append(*combo);
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void RecordingStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const
{
    if (control == CC_ComboBox) {
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option))
            comboFrames.append(*combo);
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void RecordingStyle::clear()
{
    items.clear();
    comboFrames.clear();
    comboLabels.clear();
}
