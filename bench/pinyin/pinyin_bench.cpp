// Characters converted per second: the lyrics of a long song (about 2000 characters) turned
// into syllables and phone ids the way the fragment feature building asks for them, each
// conversion alone and the whole chain. Goals: Translate 10 M characters/s, the others 30 M/s.
#include <benchmark/benchmark.h>

#include <QString>
#include <cstdio>
#include <vector>

#include "summary_reporter.h"
#include "util/pinyin/pinyin_tables.h"

namespace cantiva {
namespace {

const char kVerse[] =
    "我们快快长大，长长的头发随风飘扬，一闪一闪亮晶晶，满天都是小星星，"
    "世上只有妈妈好，有妈的孩子像块宝，让我们荡起双桨，小船儿推开波浪，"
    "海面倒映着美丽的白塔，四周环绕着绿树红墙，";

QString LongSong() {
  QString song;
  while (song.size() < 2000) song += QString::fromUtf8(kVerse);
  return song;
}

const PinyinTables& Tables() {
  static PinyinTables tables;
  static const bool loaded = (tables.LoadBuiltIn(), true);
  (void)loaded;
  return tables;
}

void BM_TranslateSong(benchmark::State& state) {
  const QString song = LongSong();
  for (auto _ : state) benchmark::DoNotOptimize(Tables().Translate(song));
  state.counters["chars"] = benchmark::Counter(static_cast<double>(song.size()),
                                               benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TranslateSong);

void BM_SongToPhoneIds(benchmark::State& state) {
  const QString song = LongSong();
  for (auto _ : state) {
    for (const QByteArray& syllable : Tables().Translate(song)) {
      benchmark::DoNotOptimize(Tables().ToID(Tables().ToPhone(syllable)));
    }
  }
  state.counters["chars"] = benchmark::Counter(static_cast<double>(song.size()),
                                               benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SongToPhoneIds);

void SetCharacterRate(benchmark::State& state, qsizetype characters) {
  state.counters["chars"] = benchmark::Counter(static_cast<double>(characters),
                                               benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ToPhone(benchmark::State& state) {
  const QList<QByteArray> syllables = Tables().Translate(LongSong());
  for (auto _ : state) {
    for (const QByteArray& syllable : syllables) {
      benchmark::DoNotOptimize(Tables().ToPhone(syllable));
    }
  }
  SetCharacterRate(state, syllables.size());
}
BENCHMARK(BM_ToPhone);

void BM_ToID(benchmark::State& state) {
  std::vector<PhoneNames> phones;
  for (const QByteArray& syllable : Tables().Translate(LongSong())) {
    phones.push_back(Tables().ToPhone(syllable));
  }
  for (auto _ : state) {
    for (const PhoneNames& names : phones) benchmark::DoNotOptimize(Tables().ToID(names));
  }
  SetCharacterRate(state, static_cast<qsizetype>(phones.size()));
}
BENCHMARK(BM_ToID);

void BM_Pinyin2ID(benchmark::State& state) {
  QList<QString> syllables;
  for (const QByteArray& syllable : Tables().Translate(LongSong())) {
    syllables.append(QString::fromLatin1(syllable));
  }
  for (auto _ : state) {
    for (const QString& syllable : syllables) {
      benchmark::DoNotOptimize(Tables().Pinyin2ID(syllable));
    }
  }
  SetCharacterRate(state, syllables.size());
}
BENCHMARK(BM_Pinyin2ID);

void BM_Hanzi2IdPerCharacter(benchmark::State& state) {
  QList<QString> characters;
  for (QChar character : LongSong()) characters.append(QString(character));
  for (auto _ : state) {
    for (const QString& character : characters) {
      benchmark::DoNotOptimize(Tables().Hanzi2ID(character));
    }
  }
  SetCharacterRate(state, characters.size());
}
BENCHMARK(BM_Hanzi2IdPerCharacter);

}  // namespace
}  // namespace cantiva

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  cantiva::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto rate = [&](const char* name) { return reporter.Counter(name, "chars") / 1e6; };
  std::printf(
      "M characters/s: Translate %.1f (goal 10); ToPhone %.1f, ToID %.1f, Hanzi2ID %.1f, "
      "Pinyin2ID %.1f (goal 30)\n",
      rate("BM_TranslateSong"), rate("BM_ToPhone"), rate("BM_ToID"),
      rate("BM_Hanzi2IdPerCharacter"), rate("BM_Pinyin2ID"));
  benchmark::Shutdown();
  return 0;
}
