// Characters converted per second: the lyrics of a long song (about 2000 characters) turned
// into syllables and phone ids the way the fragment feature building asks for them.
#include <benchmark/benchmark.h>

#include <QString>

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

void BM_Hanzi2IdPerCharacter(benchmark::State& state) {
  const QString song = LongSong();
  for (auto _ : state) {
    for (QChar character : song) benchmark::DoNotOptimize(Tables().Hanzi2ID(QString(character)));
  }
  state.counters["chars"] = benchmark::Counter(static_cast<double>(song.size()),
                                               benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Hanzi2IdPerCharacter);

}  // namespace
}  // namespace cantiva

BENCHMARK_MAIN();
