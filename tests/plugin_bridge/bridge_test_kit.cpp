/*
 * Builds ZIP packages entry by entry and stands in for the privileged mover in the install tests.
 * BundleEntries fixes an order that tests index and slice, and WritePackage turns such a list into
 * a file. The mover's Remove and Move record the request and what they saw during the call, then
 * pass the disk work as a closure to Answer, which takes the next reply and runs the closure only
 * when that reply falls due.
 */
#include "bridge_test_kit.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include "view/common/clock/ui_clock.h"
#include "view/common/clock/ui_timer.h"
#include "view/create/bridge/bridge_package_contents.h"

namespace cantiva::test {

namespace {

constexpr quint32 kFolderMode = 040755;
constexpr quint32 kFileMode = 0100644;
constexpr quint32 kLinkMode = 0120777;

}  // namespace

bool WritePackage(const QString& path, const QList<PackageEntry>& entries) {
  QuaZip zip(path);
  if (!zip.open(QuaZip::mdCreate)) return false;
  for (const PackageEntry& entry : entries) {
    QuaZipNewInfo info(entry.name);
    const quint32 mode = entry.link                 ? kLinkMode
                         : entry.name.endsWith('/') ? kFolderMode
                                                    : kFileMode;
    // The upper 16 bits of a ZIP entry's external attributes hold the Unix mode, so a link's
    // 0120777 (0xA1FF) becomes 0xA1FF0000.
    info.externalAttr = mode << 16;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::WriteOnly, info)) return false;
    file.write(entry.bytes);
    file.close();
  }
  zip.close();
  // Asked after close(), which writes the central directory and can itself fail.
  return zip.getZipError() == UNZ_OK;
}

QList<PackageEntry> BundleEntries(const QByteArray& info) {
  return {{"Cantiva Bridge.vst3/", {}},
          {"Cantiva Bridge.vst3/Contents/", {}},
          {"Cantiva Bridge.vst3/Contents/Info.plist", info},
          PluginBinaryEntry()};
}

PackageEntry PluginBinaryEntry() {
  return {"Cantiva Bridge.vst3/Contents/" + PlatformBinaryFolder() + "/Cantiva Bridge.so",
          "plug-in"};
}

void ScriptedMover::Remove(const QString& target, QObject* context,
                           privileged_runner::StepAnswer answer) {
  calls.append("remove " + target);
  Answer(context, std::move(answer), [target] { return QDir(target).removeRecursively(); });
}

void ScriptedMover::Move(const QString& source, const QString& target, QObject* context,
                         privileged_runner::StepAnswer answer) {
  calls.append("move " + source + " -> " + target);
  kept_copy_at_move.append(QFile::exists(kept_copy_));
  // The bundle lies in the "unpacked" folder of the private folder.
  const QString unpacked = QFileInfo(source).absolutePath();
  private_folder_modes.append(QFile::permissions(QFileInfo(unpacked).absolutePath()));
  Answer(context, std::move(answer), [source, target] {
    return QDir().mkpath(QFileInfo(target).absolutePath()) && QDir().rename(source, target);
  });
}

void ScriptedMover::Answer(QObject* context, privileged_runner::StepAnswer answer,
                           const std::function<bool()>& perform) {
  const Reply reply = replies.isEmpty() ? Reply() : replies.takeFirst();
  if (reply.never) return;
  // A scripted failure leaves the disk untouched. A scripted success whose disk work fails is
  // answered with another status. |perform| is copied, as the caller's function is gone by the
  // time this runs.
  const auto respond = [reply, answer = std::move(answer), perform] {
    if (reply.status == privileged_runner::kStepSucceeded && !perform()) {
      answer(privileged_runner::kStepSucceeded + 1);
      return;
    }
    answer(reply.status);
  };
  if (reply.after_ms == 0) {
    // Queued even without a delay, so the answer comes after the call has returned, and is dropped
    // if |context| dies first.
    QMetaObject::invokeMethod(context, respond, Qt::QueuedConnection);
    return;
  }
  UiTimer* timer = UiClock::instance()->CreateTimer(context);
  timer->setSingleShot(true);
  QObject::connect(timer, &UiTimer::timeout, context, [timer, respond] {
    // The timer is still emitting its signal here, so it may only be deleted later.
    timer->deleteLater();
    respond();
  });
  timer->start(reply.after_ms);
}

}  // namespace cantiva::test
