// make_seeds FOLDER: writes the seed corpus of the project reader fuzzer into FOLDER with the
// project writer, from generated songs (a score alone, several tracks with curves, an audio
// track) and the same songs stamped with older format versions.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "song_generator.h"
#include "works/project/project_file_manager.h"

namespace {

bool WriteSeed(const QDir& folder, const QString& name, const cantiva::proto::AppModel& model) {
  QFile file(folder.filePath(name));
  const std::string bytes = model.SerializeAsString();
  return file.open(QIODevice::WriteOnly) &&
         file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
             static_cast<qint64>(bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fputs("usage: make_seeds FOLDER\n", stderr);
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  const cantiva::SongShape shapes[] = {
      {1, 1, 4, 24, QString()},
      {3, 2, 3, 12, QString()},
      {1, 1, 2, 24, QStringLiteral("/music/1b2c3d4e5f60718293a4b5c6d7e8f901.wav")},
  };
  const char* const versions[] = {"3.0.3", "3.0.0", ""};
  int index = 0;
  for (const cantiva::SongShape& shape : shapes) {
    cantiva::proto::AppModel model;
    cantiva::ProjectFileManager().CreateWorkModel(cantiva::GenerateSong(shape), "seed.mela3",
                                                  &model);
    for (const char* version : versions) {
      model.set_version(version);
      if (!WriteSeed(folder, QStringLiteral("song-%1.mela3").arg(index++), model)) return 1;
    }
  }
  return 0;
}
