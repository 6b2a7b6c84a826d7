/*
 * Saves the model through a MelaWriter in its framework shape, then has an NrbfWriter turn that
 * writer's registry into bytes; the save must come first.
 */
#include "framework_shaped_stream.h"

#include "brisk/brisk_stream.h"
#include "brisk/mela_writer.h"
#include "brisk/nrbf_writer.h"

namespace cantiva::test {

QByteArray FrameworkShapedStream(const Brisk::CvAppModel& model) {
  Brisk::MelaWriter writer(model, Brisk::MelaWriter::Shape::kFrameworkShaped);
  writer.save();
  QByteArray bytes;
  Brisk::BriskStream stream(&bytes, QIODeviceBase::WriteOnly);
  Brisk::NrbfWriter(&stream, writer.registry).write();
  return bytes;
}

}  // namespace cantiva::test
