#pragma once

#include "editor/RowTypes.h"

#include <QIcon>

namespace qvx {

/// The 16 x 16 picture of a value cell's type; a null icon for TypeIcon::None.
QIcon typeIcon(TypeIcon icon);

} // namespace qvx
