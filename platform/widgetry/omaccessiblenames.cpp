/*
 * Copies each widget's current tool tip into its accessible name, skipping null pointers.
 */
#include "omaccessiblenames.h"

#include <QWidget>

void OmAccessibleNames::nameAfterToolTips(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* widget : widgets) {
        if (widget)
            widget->setAccessibleName(widget->toolTip());
    }
}
