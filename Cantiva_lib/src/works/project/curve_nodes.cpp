#include "works/project/curve_nodes.h"

#include <algorithm>
#include <cstdint>

#include "works/project/project_file_manager.h"

namespace cantiva {

void AppendCurveNodes(const QList<float>& curve, int real_pos, CurveType type,
                      google::protobuf::RepeatedPtrField<proto::LineParamNode>* nodes) {
  ForEachCurveNode(curve, real_pos, type, [nodes](int32_t pos, float value) {
    proto::LineParamNode* node = nodes->Add();
    node->set_pos(pos);
    node->set_value(value);
  });
}

void ProjectFileManager::ApplyLineParamNodes(const LineParamNodes& nodes,
                                             const std::shared_ptr<SingPattern>& pattern,
                                             CurveType type) const {
  if (nodes.empty() || !pattern) return;
  QList<float>& values = pattern->GetCurve(type);
  const proto::LineParamNode& first = nodes[0];
  const proto::LineParamNode& last = nodes[nodes.size() - 1];
  // Only the ticks from the first node to the last one can change.
  const int64_t real_pos = pattern->real_pos();
  const qsizetype begin = std::clamp<int64_t>(first.pos() - real_pos, 0, values.size());
  const qsizetype end = std::clamp<int64_t>(int64_t{last.pos()} - real_pos + 1, 0, values.size());
  float* curve = values.data();
  // Only moves forward: the nodes are taken to be in tick order, as the writer leaves them.
  int cursor = 0;
  for (qsizetype i = begin; i < end; ++i) {
    const int64_t tick = real_pos + i;
    if (tick == first.pos()) {
      if (first.value() >= 0.0f) curve[i] = first.value();
      continue;
    }
    if (tick == last.pos()) {
      if (last.value() >= 0.0f) curve[i] = last.value();
      continue;
    }
    while (cursor < nodes.size() && nodes[cursor].pos() < tick) ++cursor;
    if (cursor == nodes.size()) continue;
    // tick is past the first node, so the cursor has left it and a previous node exists,
    // lying before tick; the interpolation never divides by zero.
    const proto::LineParamNode& next = nodes[cursor];
    const proto::LineParamNode& previous = nodes[cursor - 1];
    if (next.pos() == tick) {
      // A node of its own: the first of a run after an end node, or the next tick of a run.
      // Its value is taken as it is; interpolating towards it would give the same value but
      // for rounding, and saving and opening must not change a curve.
      if (next.value() >= 0.0f) curve[i] = next.value();
      continue;
    }
    if (previous.value() >= 0.0f && next.value() >= 0.0f) {
      const float covered = static_cast<float>(tick - previous.pos());
      const float span = static_cast<float>(int64_t{next.pos()} - previous.pos());
      curve[i] = (next.value() - previous.value()) * (covered / span) + previous.value();
    }
  }
}

}  // namespace cantiva
