#pragma once

#include <QWidget>

namespace cantiva {

// Stand-ins of the editor window's parts that are not built yet: each carries the object name
// of the part it stands for.
namespace stand_in {

// An empty widget named |name|, owned by |parent|.
QWidget* MakeEmpty(QWidget* parent, const char* name);

}  // namespace stand_in

}  // namespace cantiva
