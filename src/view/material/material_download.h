#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include "models/network/network_provider.h"

namespace cantiva {

class MaterialData;
class MaterialFileDigests;

// The downloads of one material row through the hub: the file of an accompaniment, or a
// rhythm pattern's MIDI file and its audition sample. It keeps only the replies of its own
// requests (type, address and tag), and counts a file as downloaded only once its digest is
// the record's; a damaged file is deleted. User-interface thread only.
class MaterialDownload : public QObject {
  Q_OBJECT

 public:
  // |digests| (not owned) learns the stamps of the downloaded files.
  MaterialDownload(MaterialFileDigests* digests, QObject* parent);

  // Requests every file of |record|; Failed() at once when the record cannot name its files.
  void Start(const MaterialData& record);

 signals:
  // The main file's progress as the part of a full circle, in degrees.
  void ProgressChanged(int angle);
  // Every file arrived with its digest.
  void Finished();
  // A file failed or arrived damaged; what it left on disk is deleted, so that the next start
  // begins afresh, and the other requests of this start are dropped.
  void Failed();

 private:
  struct Request {
    NetworkProvider::DOWNLOAD_TYPE type;
    QString url;
    QString tag;
    bool operator==(const Request& other) const = default;
  };
  friend size_t qHash(const Request& request, size_t seed) {
    return qHashMulti(seed, static_cast<int>(request.type), request.url, request.tag);
  }

  void Send(NetworkProvider::DOWNLOAD_TYPE type, const QString& url, const QString& path,
            const QString& tag);
  void OnProgress(const Request& request, qint64 received);
  void OnSuccess(const Request& request, const QString& file);
  void OnFail(const Request& request);
  // Deletes what |request| left and ends the start as failed.
  void Fail(const Request& request);
  void Fail();

  MaterialFileDigests* digests_;
  // The running requests, each with the file it writes.
  QHash<Request, QString> pending_;
  // The main file's request, whose progress is told.
  Request main_{};
  int file_length_ = 0;
};

}  // namespace cantiva
