#include "works/project/curve_nodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace cantiva {
namespace {

struct Case {
  const char* name;
  std::vector<CurveNode> nodes;
  int64_t real_pos;
  QList<float> expected;  // the curve written over one of zeros of the same length
};

// Hand-worked curves: runs interpolated between valid nodes, a negative node breaking a run,
// the last node out of order, a pattern starting between two nodes, and nodes beyond it.
TEST(CurveNodesTest, WritesEachTickFromTheNodesAroundIt) {
  const QList<Case> cases = {
      {"OneRun", {{10, 1.0f}, {14, 3.0f}}, 10, {1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 0.0f}},
      {"BrokenRun",
       {{10, 1.0f}, {12, -1.0f}, {14, 2.0f}, {16, 4.0f}},
       10,
       {1.0f, 0.0f, 0.0f, 0.0f, 2.0f, 3.0f, 4.0f, 0.0f}},
      {"LastNodeOutOfOrder",
       {{0, 1.0f}, {8, 5.0f}, {4, 9.0f}},
       0,
       {1.0f, 1.5f, 2.0f, 2.5f, 9.0f, 0.0f}},
      {"PatternBetweenNodes", {{98, 1.0f}, {102, 3.0f}}, 100, {2.0f, 2.5f, 3.0f, 0.0f}},
      {"NodesPastThePattern", {{0, 2.0f}, {10, 12.0f}}, 0, {2.0f, 3.0f, 4.0f}},
      {"ThirdsRoundAsTheyFall", {{0, 0.0f}, {3, 1.0f}}, 0, {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    QList<float> curve(c.expected.size(), 0.0f);
    WriteCurveNodes(c.nodes, c.real_pos, curve);
    EXPECT_EQ(curve, c.expected) << c.name;
  }
}

TEST(CurveNodesTest, NoNodesLeaveTheCurveAlone) {
  QList<float> curve = {4.0f, 5.0f};
  WriteCurveNodes(std::vector<CurveNode>(), 0, curve);
  EXPECT_EQ(curve, (QList<float>{4.0f, 5.0f}));
}

}  // namespace
}  // namespace cantiva
