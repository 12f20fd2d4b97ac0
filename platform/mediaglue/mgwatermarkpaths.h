#pragma once

#include "mediaglue_global.h"

#include <QByteArray>

#include <cstdint>

// The watermark field of an input record holds a 32-bit handle to a path kept
// here for the life of the process, so a copied record never points at freed
// memory. Handles start at 1 and are never reused; 0 means no watermark.
class MEDIAGLUE_EXPORT MgWatermarkPaths
{
public:
    static std::uint32_t intern(const QByteArray& utf8Path); // 0 for an empty path
    static QByteArray path(std::uint32_t handle); // empty for 0 or an unknown handle
};
