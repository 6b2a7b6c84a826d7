/*
 * Reads a MIDI file directly when it is small, or on the thread pool behind a cancellable dialog.
 * The watcher carries the second path: it delivers the result, and its destruction, whether after
 * delivery, on cancel or with context, removes the dialog.
 */
#include "view/track/import/midi_file_reading.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QtConcurrent>

#include "models/midi/cv_midi_io.h"
#include "view/common/loading/background_progress.h"

namespace cantiva {

namespace {

struct Outcome {
  std::shared_ptr<MidiProject> result;
  QString refusal;
};

Outcome Read(const QString& path, int tick) {
  Outcome outcome;
  outcome.result = CvMidiIo::praseMidi(path, tick, 0, 0, false, &outcome.refusal);
  return outcome;
}

QString Tr(const char* text) { return QCoreApplication::translate("MidiFileReading", text); }

}  // namespace

void ReadMidiFileForImport(const QString& path, int tick, QWidget* parent, QObject* context,
                           MidiFileRead done) {
  // A file that does not exist has size 0 and so takes this direct path.
  if (QFileInfo(path).size() <= kMidiBytesReadInPlace) {
    const Outcome outcome = Read(path, tick);
    done(outcome.result, outcome.refusal);
    return;
  }
  auto* watcher = new QFutureWatcher<Outcome>(context);
  QProgressDialog* progress =
      MakeBackgroundProgress(Tr("正在读取midi文件…"), QStringLiteral("midi_read_progress"),
                             kMidiReadProgressDelayMs, parent);
  // The dialog goes with the reading, however that ends.
  QObject::connect(watcher, &QObject::destroyed, progress, &QObject::deleteLater);
  QObject::connect(progress, &QProgressDialog::canceled, watcher, [watcher] {
    // A result already on its way is dropped with the watcher.
    QObject::disconnect(watcher, &QFutureWatcherBase::finished, nullptr, nullptr);
    // Cancelling stops only the delivery; the pool's task runs on to its end.
    watcher->deleteLater();
  });
  QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                   [watcher, done = std::move(done)] {
                     const Outcome outcome = watcher->result();
                     // Deletion waits for the event loop, so the watcher and this callback outlive
                     // the call to done.
                     watcher->deleteLater();
                     done(outcome.result, outcome.refusal);
                   });
  // Set after the connections, so that a quick finish is not missed.
  watcher->setFuture(QtConcurrent::run(&Read, path, tick));
}

}  // namespace cantiva
