#pragma once

#include "widgetry_global.h"

#include <initializer_list>

class QWidget;

// Controls that show only a picture are named for assistive technology by
// their tool tips, the words the screen gives them. Call it again after the
// tool tips change (a new language).
class WIDGETRY_EXPORT OmAccessibleNames
{
public:
    static void nameAfterToolTips(std::initializer_list<QWidget*> widgets);
};
