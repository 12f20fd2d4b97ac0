#pragma once

#include <QList>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>

// Fusion, recording the item panels and combo box parts it is asked to draw.
class RecordingStyle : public QProxyStyle
{
public:
    RecordingStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    void clear();

    mutable QList<QStyleOptionViewItem> items;
    mutable QList<QStyleOptionComboBox> comboFrames;
    mutable QList<QStyleOptionComboBox> comboLabels;
};
