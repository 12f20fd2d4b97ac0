#pragma once

#include "cxvideomodelitem.h"

#include <QVariant>

// The cells of a disc's row (DVD or Blu-ray): only its name cell, with the
// name, the small picture, the disc's path as tool tip and a tristate check
// box; the other cells are empty.
namespace CxDiscColumns {

QVariant data(CxVideoModelItem* disc, const QString& path, const QString& key, int role);
bool setData(CxVideoModelItem* disc, const QString& key, const QVariant& value, int role);
Qt::ItemFlags flags(const QString& key);

} // namespace CxDiscColumns
