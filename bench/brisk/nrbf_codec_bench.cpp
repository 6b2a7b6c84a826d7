#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <cstdio>

#include "brisk/nrbf_reader.h"
#include "brisk/nrbf_writer.h"
#include "summary_reporter.h"

namespace {

using namespace Brisk;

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

void BM_NrbfRead(benchmark::State& state) {
  const QByteArray data = encoded(largeRegistry(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    QDataStream stream(data);
    stream.setByteOrder(QDataStream::LittleEndian);
    NrbfReader reader(&stream);
    const NrbfRegistry registry = reader.read();
    if (reader.status() != NrbfReader::End) {
      state.SkipWithError("the written stream did not read back");
      return;
    }
    benchmark::DoNotOptimize(registry.objects.size());
  }
  state.SetBytesProcessed(state.iterations() * data.size());
}

BENCHMARK(BM_NrbfWrite)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NrbfRead)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  cantiva::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The figures of the larger registry, which runs last.
  std::printf("NRBF registry MB/s (20000 instances): read %.1f, write %.1f\n",
              reporter.Counter("BM_NrbfRead", "bytes_per_second") / 1e6,
              reporter.Counter("BM_NrbfWrite", "bytes_per_second") / 1e6);
  benchmark::Shutdown();
  return 0;
}
