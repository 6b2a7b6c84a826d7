#include "works/project/curve_nodes.h"

#include <cstdint>
#include <vector>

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
  // The messages are copied into plain nodes first: the per-tick walk then reads contiguous
  // memory instead of one message object per node.
  std::vector<CurveNode> plain;
  plain.reserve(static_cast<size_t>(nodes.size()));
  for (const proto::LineParamNode& node : nodes) plain.push_back({node.pos(), node.value()});
  WriteCurveNodes(plain, pattern->real_pos(), pattern->GetCurve(type));
}

}  // namespace cantiva
