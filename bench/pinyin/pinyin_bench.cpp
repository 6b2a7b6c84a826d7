// Characters converted per second over a varied corpus of 140 texts of 2,000 characters each
// (280,000 characters, made by a fixed-seed generator over the basic block of ideographs with
// punctuation between phrases), each text converted once per round, so that the tables are
// read as a real variety of lyrics reads them rather than one verse kept in cache. Each
// conversion alone and the whole chain the fragment feature building asks for.
// Goals: Translate 10 M characters/s, the others 30 M/s. The last line gives each rate as its
// median over the rounds with the slowest and fastest round.
#include <benchmark/benchmark.h>

#include <QString>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "alternating_rounds.h"
#include "util/pinyin/pinyin_tables.h"

namespace cantiva {
namespace {

constexpr int kCorpusTexts = 140;
constexpr int kTextCharacters = 2000;
// The basic block of unified ideographs the generator draws from.
constexpr char16_t kFirstIdeograph = 0x4E00;
constexpr char16_t kIdeographCount = 0x9FA5 - 0x4E00 + 1;
// A phrase ends with punctuation after 4 to 11 characters.
constexpr std::uint32_t kShortestPhrase = 4;
constexpr std::uint32_t kPhraseSpread = 8;
constexpr std::uint32_t kCorpusSeed = 20240607;

// A small fixed-seed generator, so that every run converts the same corpus.
class CorpusRandom {
 public:
  std::uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }

 private:
  std::uint32_t state_ = kCorpusSeed;
};

const std::vector<QString>& Corpus() {
  static const std::vector<QString> corpus = [] {
    CorpusRandom random;
    std::vector<QString> texts;
    for (int i = 0; i < kCorpusTexts; ++i) {
      QString text;
      while (text.size() < kTextCharacters) {
        const std::uint32_t phrase = kShortestPhrase + random.Next() % kPhraseSpread;
        for (std::uint32_t c = 0; c < phrase; ++c) {
          text += QChar(static_cast<char16_t>(kFirstIdeograph + random.Next() % kIdeographCount));
        }
        text += random.Next() % 2 == 0 ? QStringLiteral("，") : QStringLiteral("。");
      }
      texts.push_back(text);
    }
    return texts;
  }();
  return corpus;
}

qsizetype CorpusCharacters() {
  qsizetype characters = 0;
  for (const QString& text : Corpus()) characters += text.size();
  return characters;
}

const PinyinTables& Tables() {
  static PinyinTables tables;
  static const bool loaded = (tables.LoadBuiltIn(), true);
  (void)loaded;
  return tables;
}

// The rates of one conversion over the rounds, in M characters (or syllables) per second.
struct RoundRates {
  std::string name;
  std::vector<double> rates;
};

std::vector<RoundRates>& AllRates() {
  static std::vector<RoundRates> rates;
  return rates;
}

// Runs |convert| once per round, recording |units| per second. A rate has no reference to
// alternate with; its rounds give the spread.
void RecordRates(benchmark::State& state, const std::string& name, qsizetype units,
                 const std::function<void()>& convert) {
  RoundRates round_rates{name, {}};
  for (auto _ : state) {
    for (int round = 0; round < kMinimumRounds; ++round) {
      round_rates.rates.push_back(static_cast<double>(units) / WallSeconds(convert) / 1e6);
    }
  }
  state.counters["M_per_s"] = Median(round_rates.rates);
  AllRates().push_back(round_rates);
}

void BM_Translate(benchmark::State& state) {
  RecordRates(state, "Translate", CorpusCharacters(), [] {
    for (const QString& text : Corpus()) benchmark::DoNotOptimize(Tables().Translate(text));
  });
}
BENCHMARK(BM_Translate)->Iterations(1);

void BM_TextToPhoneIds(benchmark::State& state) {
  RecordRates(state, "Translate+ToPhone+ToID", CorpusCharacters(), [] {
    for (const QString& text : Corpus()) {
      for (const QByteArray& syllable : Tables().Translate(text)) {
        benchmark::DoNotOptimize(Tables().ToID(Tables().ToPhone(syllable)));
      }
    }
  });
}
BENCHMARK(BM_TextToPhoneIds)->Iterations(1);

QList<QByteArray> CorpusSyllables() {
  QList<QByteArray> syllables;
  for (const QString& text : Corpus()) syllables += Tables().Translate(text);
  return syllables;
}

void BM_ToPhone(benchmark::State& state) {
  const QList<QByteArray> syllables = CorpusSyllables();
  RecordRates(state, "ToPhone", syllables.size(), [&] {
    for (const QByteArray& syllable : syllables) {
      benchmark::DoNotOptimize(Tables().ToPhone(syllable));
    }
  });
}
BENCHMARK(BM_ToPhone)->Iterations(1);

void BM_ToID(benchmark::State& state) {
  std::vector<PhoneNames> phones;
  for (const QByteArray& syllable : CorpusSyllables()) phones.push_back(Tables().ToPhone(syllable));
  RecordRates(state, "ToID", static_cast<qsizetype>(phones.size()), [&] {
    for (const PhoneNames& names : phones) benchmark::DoNotOptimize(Tables().ToID(names));
  });
}
BENCHMARK(BM_ToID)->Iterations(1);

void BM_Pinyin2ID(benchmark::State& state) {
  QList<QString> syllables;
  for (const QByteArray& syllable : CorpusSyllables()) {
    syllables.append(QString::fromLatin1(syllable));
  }
  RecordRates(state, "Pinyin2ID", syllables.size(), [&] {
    for (const QString& syllable : syllables) {
      benchmark::DoNotOptimize(Tables().Pinyin2ID(syllable));
    }
  });
}
BENCHMARK(BM_Pinyin2ID)->Iterations(1);

void BM_Hanzi2IdPerCharacter(benchmark::State& state) {
  QList<QString> characters;
  for (const QString& text : Corpus()) {
    for (QChar character : text) characters.append(QString(character));
  }
  RecordRates(state, "Hanzi2ID", characters.size(), [&] {
    for (const QString& character : characters) {
      benchmark::DoNotOptimize(Tables().Hanzi2ID(character));
    }
  });
}
BENCHMARK(BM_Hanzi2IdPerCharacter)->Iterations(1);

}  // namespace
}  // namespace cantiva

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::vector<std::string> texts{"M characters/s (goals: Translate 10, the others 30):"};
  for (const cantiva::RoundRates& rates : cantiva::AllRates()) {
    texts.push_back(cantiva::FormatRatio(rates.name, cantiva::SpreadOfValues(rates.rates)));
  }
  cantiva::PrintRatioLine(texts);
  benchmark::Shutdown();
  return 0;
}
