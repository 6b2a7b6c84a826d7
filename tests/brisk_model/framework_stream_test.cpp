#include <gtest/gtest.h>

#include "brisk/brisk_stream.h"
#include "framework_shaped_stream.h"
#include "sample_models.h"

using namespace Brisk;

namespace {

// Shared strings, null runs and arrays longer than their lists read as the plain layout does.
TEST(FrameworkStreamTest, DecodesToTheSameModelAsThePlainStream) {
  for (const CvAppModel& model : {brisk_test::richModel(), brisk_test::oneTrackModel()}) {
    const QByteArray plain = brisk_test::encode(model);
    const QByteArray shaped = cantiva::test::FrameworkShapedStream(model);
    EXPECT_NE(shaped, plain);
    EXPECT_EQ(brisk_test::describe(brisk_test::decode(shaped)),
              brisk_test::describe(brisk_test::decode(plain)));
    EXPECT_EQ(brisk_test::describe(brisk_test::decode(shaped)), brisk_test::describe(model));
  }
}

}  // namespace
