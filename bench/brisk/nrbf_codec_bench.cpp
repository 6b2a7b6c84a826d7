// Reading and writing the legacy codec's object registry of a large project. No other code
// reads or writes these records, so the last line sets each against the budget of the legacy
// decode goal (150 MB/s): the goal's time for the stream over ours, alternated in rounds.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <cstdio>
#include <functional>
#include <string>

#include "brisk/nrbf_reader.h"
#include "brisk/nrbf_writer.h"
#include "summary_reporter.h"

namespace {

using namespace Brisk;

// The legacy decode goal, in bytes of stream per second.
constexpr double kGoalBytesPerSecond = 150e6;
// Instances of the registry the rounds read and write.
constexpr int kRoundInstances = 20000;

// A registry shaped like a large project: one array of references to `count` instances of
// one class, each with a string, two numbers and a curve of 256 bytes.
NrbfRegistry largeRegistry(int count) {
  NrbfRegistry registry;
  registry.header = QSharedPointer<SerializationHeader>::create();
  registry.header->rootId = 1;
  registry.header->headerId = -1;
  registry.header->majorVersion = 1;
  registry.libraries.insert(2, QStringLiteral("Bench.Model"));

  ClassWithMembersAndTypes record;
  record.classInfo.name = QStringLiteral("Bench.Note");
  record.classInfo.memberNames = {"_lyric", "_pos", "_length", "_curve"};
  record.classInfo.memberCount = 4;
  record.memberTypeInfo.binaryTypes = {
      BinaryTypeEnumeration::String, BinaryTypeEnumeration::Primitive,
      BinaryTypeEnumeration::Primitive, BinaryTypeEnumeration::PrimitiveArray};
  record.memberTypeInfo.additionInfos = {RemotingTypeInfo(),
                                         RemotingTypeInfo(PrimitiveTypeEnumeration::Int32),
                                         RemotingTypeInfo(PrimitiveTypeEnumeration::Double),
                                         RemotingTypeInfo(PrimitiveTypeEnumeration::Byte)};
  record.libraryId = 2;

  auto array = QSharedPointer<ObjectListObject>::create();
  array->objectId = 1;
  qint32 nextId = 2;
  const qint32 classId = nextId;
  for (int index = 0; index < count; ++index) {
    const qint32 id = nextId++;
    auto instance = QSharedPointer<MappingObject>::create();
    instance->objectId = id;
    instance->classId = classId;
    auto lyric = QSharedPointer<StringObject>::create(QStringLiteral("la%1").arg(index));
    lyric->objectId = nextId++;
    auto curve = QSharedPointer<PrimitiveListObject>::create();
    curve->objectId = nextId++;
    curve->values = PrimitiveValueArray(QByteArray(256, static_cast<char>(index)),
                                        PrimitiveTypeEnumeration::Byte);
    instance->members.insert("_lyric", lyric);
    instance->members.insert("_pos", QSharedPointer<PrimitiveObject>::create(index * 480));
    instance->members.insert("_length", QSharedPointer<PrimitiveObject>::create(0.5));
    instance->members.insert("_curve",
                             QSharedPointer<DeferredReferenceObject>::create(curve->objectId));
    registry.objects.insert(curve->objectId, curve);
    array->values.append(QSharedPointer<DeferredReferenceObject>::create(id));
    if (id == classId) {
      record.classInfo.objectId = id;
      auto definition = QSharedPointer<UserClassTypeObject>::create(record, instance);
      definition->objectId = id;
      registry.classes.insert(id, definition);
    } else {
      registry.objects.insert(id, instance);
    }
  }
  registry.objects.insert(1, array);
  return registry;
}

QByteArray encoded(const NrbfRegistry& registry) {
  QByteArray out;
  QDataStream stream(&out, QIODevice::WriteOnly);
  stream.setByteOrder(QDataStream::LittleEndian);
  NrbfWriter(&stream, registry).write();
  return out;
}

void BM_NrbfWrite(benchmark::State& state) {
  const NrbfRegistry registry = largeRegistry(static_cast<int>(state.range(0)));
  qint64 bytes = 0;
  for (auto _ : state) {
    const QByteArray out = encoded(registry);
    bytes += out.size();
    benchmark::DoNotOptimize(out.constData());
  }
  state.SetBytesProcessed(bytes);
}

// Reads |data| into a registry once; false when it did not read to its end.
bool readBack(const QByteArray& data) {
  QDataStream stream(data);
  stream.setByteOrder(QDataStream::LittleEndian);
  NrbfReader reader(&stream);
  const NrbfRegistry registry = reader.read();
  benchmark::DoNotOptimize(registry.objects.size());
  return reader.status() == NrbfReader::End;
}

void BM_NrbfRead(benchmark::State& state) {
  const QByteArray data = encoded(largeRegistry(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    if (!readBack(data)) {
      state.SkipWithError("the written stream did not read back");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * data.size());
}

BENCHMARK(BM_NrbfWrite)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NrbfRead)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// "name 1.23 (1.10-1.31)": the goal's time for |bytes| over the time |work| takes.
std::string againstGoal(const std::string& name, qint64 bytes, const std::function<void()>& work) {
  const cantiva::TimedSide ours{name, [&] { return cantiva::WallSeconds(work); }};
  return cantiva::FormatRatio(
      name, cantiva::CompareInRounds(
                cantiva::BudgetSide(static_cast<double>(bytes) / kGoalBytesPerSecond), ours));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  cantiva::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The figures of the larger registry, which runs last.
  std::printf("NRBF registry MB/s (20000 instances): read %.1f, write %.1f\n",
              reporter.Counter("BM_NrbfRead", "bytes_per_second") / 1e6,
              reporter.Counter("BM_NrbfWrite", "bytes_per_second") / 1e6);
  const NrbfRegistry registry = largeRegistry(kRoundInstances);
  const QByteArray data = encoded(registry);
  bool read = true;
  const std::string reading = againstGoal("read", data.size(), [&] { read &= readBack(data); });
  const std::string writing = againstGoal(
      "write", data.size(), [&] { benchmark::DoNotOptimize(encoded(registry).constData()); });
  if (!read) std::fprintf(stderr, "the written stream did not read back\n");
  cantiva::PrintRatioLine({"goal (150 MB/s) over ours, 20000 instances:", reading, writing});
  benchmark::Shutdown();
  return 0;
}
