#pragma once

#include <QList>

#include "cantiva_model.pb.h"
#include "works/bean/curve/curve_type.h"

namespace cantiva {

// Encodes one per-tick curve of a singing pattern starting at song tick |real_pos| as the
// file's node list: a node for every edited tick and a single -1 node just after each edited
// run. What counts as edited depends on the curve (pitch above 0, power within 0..1, volume
// above -1).
void AppendCurveNodes(const QList<float>& curve, int real_pos, CurveType type,
                      google::protobuf::RepeatedPtrField<proto::LineParamNode>* nodes);

}  // namespace cantiva
