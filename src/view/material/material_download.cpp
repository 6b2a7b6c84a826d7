/*
 * Fetches the files of one material and reports a single outcome for them. Start enters each
 * request in pending_ and sends it to the hub, whose replies are looked up there again. A finished
 * transfer is hashed on the pool and leaves pending_ when its digest matches; the last one to
 * leave emits Finished. A failure empties pending_, so that replies still under way find nothing
 * and are ignored.
 */
#include "view/material/material_download.h"

#include <QFile>
#include <algorithm>

#include "models/hub/model_provider.h"
#include "models/network/material_data.h"
#include "view/material/material_files.h"

namespace cantiva {

namespace {

constexpr int kFullCircle = 360;

}  // namespace

MaterialDownload::MaterialDownload(MaterialFileDigests* digests, QObject* parent)
    : QObject(parent), digests_(digests) {
  auto* hub = ModelProvider::instance();
  connect(hub, &ModelProvider::SnRepDownloadFailByNet, this,
          [this](const QString& url, const QString&, NetworkProvider::DOWNLOAD_TYPE type,
                 const QString& tag) {
            OnFail({type, url, tag});
          });
  connect(hub, &ModelProvider::SnRepDownloadProgressChangedByNet, this,
          [this](const QString& url, qint64 received, qint64, NetworkProvider::DOWNLOAD_TYPE type,
                 const QString& tag) {
            OnProgress({type, url, tag}, received);
          });
  connect(hub, &ModelProvider::SnRepDownloadSuccessByNet, this,
          [this](const QString& url, const QString& file, NetworkProvider::DOWNLOAD_TYPE type,
                 const QString& tag) {
            OnSuccess({type, url, tag}, file);
          });
}

void MaterialDownload::Start(const MaterialData& record) {
  pending_.clear();
  file_length_ = record.getFileLen();
  const QString file = material_files::MainFile(record);
  if (material_files::IsAccompaniment(record)) {
    if (file.isEmpty()) return Fail();
    Send(NetworkProvider::DOWNLOAD_MATERIAL_AUDITION, record.getUrl(), file, record.getMd5());
    return;
  }
  const QString sample = material_files::SampleFile(record);
  // Both paths are checked before anything is sent, so a pattern with one unusable name downloads
  // nothing.
  if (file.isEmpty() || sample.isEmpty()) return Fail();
  Send(NetworkProvider::DOWNLOAD_MATERIAL_RHYTHM, record.getUrl(), file, record.getMd5());
  Send(NetworkProvider::DOWNLOAD_MATERIAL_AUDITION, record.getSampleUrl(), sample,
       record.getSampleMd5());
}

void MaterialDownload::Send(NetworkProvider::DOWNLOAD_TYPE type, const QString& url,
                            const QString& path, const QString& tag) {
  const Request request{type, url, tag};
  // Start has emptied pending_ and sends the main file first, so the first request becomes main_.
  // Swapping the two Send calls would let the sample drive the arc.
  if (pending_.isEmpty()) main_ = request;
  // Entered before the signal goes out, so that a reply arriving during the emit finds its
  // request.
  pending_.insert(request, path);
  emit ModelProvider::instance()->SnReqDownloadFileByNet(url, path, type, tag);
}

void MaterialDownload::OnProgress(const Request& request, qint64 received) {
  if (!(request == main_) || !pending_.contains(request)) return;
  // Without a known length the arc stays empty rather than guessing.
  if (file_length_ <= 0) return emit ProgressChanged(0);
  // With 250000 of 1000000 bytes the part is 0.25 and the angle 90. The clamp holds the arc at 360
  // when more bytes arrive than the record announced.
  const float part = static_cast<float>(received) / static_cast<float>(file_length_);
  emit ProgressChanged(std::clamp(static_cast<int>(part * kFullCircle), 0, kFullCircle));
}

void MaterialDownload::OnSuccess(const Request& request, const QString& file) {
  if (!pending_.contains(request)) return;
  HashOnPool(this, {file}, [this, request, file](const QHash<QString, FileStamp>& stamps) {
    // Asked again, because another request may have failed while the pool was hashing.
    if (!pending_.contains(request)) return;
    // Stored first, so that Matches finds the new stamp and need not read an unchanged file on
    // this thread.
    digests_->Remember(stamps);
    // Never offer a damaged file as the material.
    if (!digests_->Matches(file, request.tag)) return Fail(request);
    pending_.remove(request);
    if (pending_.isEmpty()) emit Finished();
  });
}

void MaterialDownload::OnFail(const Request& request) {
  if (pending_.contains(request)) Fail(request);
}

void MaterialDownload::Fail(const Request& request) {
  // A failed transfer may leave a part of the file or the service's error text behind.
  QFile::remove(pending_.value(request));
  // Comes last, because it clears pending_, from which the path to delete is taken.
  Fail();
}

void MaterialDownload::Fail() {
  pending_.clear();
  emit Failed();
}

}  // namespace cantiva
