/*
 * Builds the providers, starts their threads and takes them down again. InitProvider wires each
 * threaded provider so that its first work runs on its own thread and its deletion ends that
 * thread's loop; SlRelease sets off that chain and waits for it. The settings store takes a
 * shorter path: the LocalReq methods call it directly through WithLocal, whose read lock keeps
 * release from deleting the store during a call.
 */
#include "models/hub/model_provider.h"

#include <QReadLocker>
#include <QThread>
#include <QWriteLocker>
#include <utility>

#include "models/database/database_provider.h"
#include "models/local/local_provider.h"
#include "models/rendering/work_rendering_provider.h"
#include "models/resource/proto_provider.h"
#include "models/resource/resource_provider.h"
#include "util/single_instance.h"

namespace cantiva {

namespace {

// The constructor runs on the caller's thread, so work tied to the provider's own thread belongs
// in SlThreadInit. No parent is passed, since Qt refuses to move an object with a parent to
// another thread.
ModelProviderInterface* CreateProvider(ModelProvider::PROVIDER_TYPE type) {
  switch (type) {
    case ModelProvider::WORK_RENDERING:
      return new WorkRenderingProvider();
    case ModelProvider::NETWORK:
      return new NetworkProvider();
    case ModelProvider::LOCAL:
      return new LocalProvider();
    case ModelProvider::PROTO:
      return new ProtoProvider();
    case ModelProvider::RESOURCE:
      return new ResourceProvider();
    case ModelProvider::DATABASE:
      return new DatabaseProvider();
  }
  // Reached only for a value outside the enum, which the range check in InitProvider has already
  // turned away.
  return nullptr;
}

}  // namespace

// A queued connection copies its arguments through Qt's meta-type system, which may look a type up
// by name. Each string must therefore match the spelling used in the signal's declaration. A new
// signal argument type that crosses threads needs an entry here.
void RegisterHubMetaTypes() {
  qRegisterMetaType<WorkRenderingRequestEvent>("WorkRenderingRequestEvent");
  qRegisterMetaType<WorkRenderingResponseEvent>("WorkRenderingResponseEvent");
  qRegisterMetaType<std::shared_ptr<UserWorkInfo>>("std::shared_ptr<UserWorkInfo>");
  qRegisterMetaType<QList<std::shared_ptr<UserWorkInfo>>>("QList<std::shared_ptr<UserWorkInfo>>");
  qRegisterMetaType<QList<int>>("QList<int>");
  qRegisterMetaType<ChatRequestInfo>("ChatRequestInfo");
  qRegisterMetaType<std::shared_ptr<ChatInfo>>("std::shared_ptr<ChatInfo>");
  qRegisterMetaType<QList<std::shared_ptr<DebugServerInfo>>>(
      "QList<std::shared_ptr<DebugServerInfo>>");
  qRegisterMetaType<QList<std::shared_ptr<MaterialData>>>("QList<std::shared_ptr<MaterialData>>");
  qRegisterMetaType<NetworkProvider::UPLOAD_TYPE>("NetworkProvider::UPLOAD_TYPE");
  qRegisterMetaType<NetworkProvider::DOWNLOAD_TYPE>("NetworkProvider::DOWNLOAD_TYPE");
  // Only the pointer is copied across threads; registering it does not keep the response alive
  // until the slot runs.
  qRegisterMetaType<AeaQt::HttpResponse*>("AeaQt::HttpResponse*");
  qRegisterMetaType<std::shared_ptr<AppUpdateInfo>>("std::shared_ptr<AppUpdateInfo>");
  qRegisterMetaType<std::shared_ptr<TemplateWorkInfo>>("std::shared_ptr<TemplateWorkInfo>");
  qRegisterMetaType<QList<std::shared_ptr<TemplateWorkInfo>>>(
      "QList<std::shared_ptr<TemplateWorkInfo>>");
}

ModelProvider* ModelProvider::instance() { return SingleInstance<ModelProvider>::Get(); }

ModelProvider::ModelProvider() {
  // Done before any provider can be created through this hub, so the types are known when the
  // first queued signal is sent.
  RegisterHubMetaTypes();
  connect(this, &ModelProvider::SnRelease, this, &ModelProvider::SlRelease);
}

// Covers a hub that was not released earlier. After an earlier release the containers are empty
// and this call finds nothing to stop.
ModelProvider::~ModelProvider() { SlRelease(); }

// Without a thread of its own the store never gets SlThreadInit from InitProvider, so it must be
// usable as soon as it is constructed.
void ModelProvider::InitLocalSave() { InitProvider(LOCAL, false); }

void ModelProvider::InitNetwork() { InitProvider(NETWORK, true); }

void ModelProvider::InitGrpc() { InitProvider(WORK_RENDERING, true); }

// The threads are started in this order, but their SlThreadInit calls may overlap or finish in
// another order.
void ModelProvider::Init() {
  InitProvider(PROTO, true);
  InitProvider(RESOURCE, true);
  InitProvider(DATABASE, true);
}

// Call it once per type: the map holds one provider per type and SlRelease signals only those in
// the map, yet it waits for every thread in the list. A type outside the range, such as 6, creates
// nothing.
void ModelProvider::InitProvider(const PROVIDER_TYPE& type, bool own_thread) {
  if (type < WORK_RENDERING || type > DATABASE) return;
  ModelProviderInterface* provider = CreateProvider(type);
  if (own_thread) {
    auto* thread = new QThread();
    provider->moveToThread(thread);
    // The signal is emitted on the new thread, where the provider now lives, so the slot runs
    // there before the event loop delivers any queued request.
    connect(thread, &QThread::started, provider, &ModelProviderInterface::SlThreadInit);
    // A released provider is deleted on its own thread, whose loop then ends.
    connect(provider, &ModelProviderInterface::SnRelease, provider, &QObject::deleteLater);
    // Must be direct: the QThread object belongs to the thread that created it, which may be
    // blocked in SlRelease's wait. A queued quit would not be delivered there and the wait would
    // not end.
    connect(provider, &QObject::destroyed, thread, &QThread::quit, Qt::DirectConnection);
    // Run on the ending thread: its release pairs with the acquire after the waits in
    // SlRelease, which Qt's own wait does not show to ThreadSanitizer.
    connect(
        thread, &QThread::finished, thread,
        [this] { threads_finished_.fetch_add(1, std::memory_order_release); },
        Qt::DirectConnection);
    threads_.append(thread);
    // Started after the connections are made, so the started signal cannot be missed.
    thread->start();
  }
  if (type == LOCAL) {
    QWriteLocker lock(&local_lock_);
    local_ = static_cast<LocalProvider*>(provider);
  }
  providers_.insert(type, provider);
}

// Call it on the hub's own thread, because that is the thread the loop compares with to decide
// which providers to delete directly.
void ModelProvider::SlRelease() {
  {
    // The write lock is granted only once running settings operations have left their read lock.
    // Later ones see null and return their fallback, so the store can be deleted below.
    QWriteLocker lock(&local_lock_);
    local_ = nullptr;
  }
  // Emptying the members first makes a repeated call harmless and stops provider() from returning
  // a pointer about to be deleted.
  const QMap<PROVIDER_TYPE, ModelProviderInterface*> providers = std::exchange(providers_, {});
  const QList<QThread*> threads = std::exchange(threads_, {});
  for (ModelProviderInterface* provider : providers) {
    if (provider == nullptr) continue;
    // A provider on a thread of its own may be gone as soon as it has been told to go.
    const bool on_this_thread = provider->thread() == thread();
    // For a threaded provider the deleteLater call is queued behind events already posted to it,
    // so those are handled first.
    emit provider->SnRelease();
    if (on_this_thread) delete provider;
  }
  for (QThread* thread : threads) thread->wait();
  // Everything the provider threads did happens before what follows.
  threads_finished_.load(std::memory_order_acquire);
  // Destroying a QThread that is still running aborts the program, hence the waits above.
  qDeleteAll(threads);
}

// The lock is held for the whole operation, not just the pointer check. An operation must
// therefore not release the hub, since the write lock would wait for this read lock. Readers do
// not exclude each other here; the store does its own locking.
template <typename Result, typename Operation>
Result ModelProvider::WithLocal(Operation operation, Result fallback) {
  QReadLocker lock(&local_lock_);
  if (local_ == nullptr) return fallback;
  return operation(*local_);
}

// The bool is a placeholder, as WithLocal needs a result type and a fallback value; callers are
// not told whether anything was written.
void ModelProvider::LocalReqPutData(const char* group, const char* key, const QVariant& value) {
  WithLocal<bool>(
      [&](LocalProvider& local) {
        local.PutData(group, key, value);
        return true;
      },
      false);
}

// The default is given twice: the store uses it for a missing key, WithLocal when there is no
// store.
QString ModelProvider::LocalReqGetQStrData(const char* group, const char* key,
                                           const QString& default_value) {
  return WithLocal<QString>(
      [&](LocalProvider& local) { return local.GetQStrData(group, key, default_value); },
      default_value);
}

bool ModelProvider::LocalReqGetBoolData(const char* group, const char* key, bool default_value) {
  return WithLocal<bool>(
      [&](LocalProvider& local) { return local.GetBoolData(group, key, default_value); },
      default_value);
}

int ModelProvider::LocalReqGetIntData(const char* group, const char* key, int default_value) {
  return WithLocal<int>(
      [&](LocalProvider& local) { return local.GetIntData(group, key, default_value); },
      default_value);
}

double ModelProvider::LocalReqGetDoubleData(const char* group, const char* key,
                                            double default_value) {
  return WithLocal<double>(
      [&](LocalProvider& local) { return local.GetDoubleData(group, key, default_value); },
      default_value);
}

QByteArray ModelProvider::LocalReqGetByteData(const char* group, const char* key,
                                              const QByteArray& default_value) {
  return WithLocal<QByteArray>(
      [&](LocalProvider& local) { return local.GetByteData(group, key, default_value); },
      default_value);
}

QStringList ModelProvider::LocalReqGetQStrListData(const char* group, const char* key) {
  return WithLocal<QStringList>(
      [&](LocalProvider& local) { return local.GetQStrListData(group, key); }, QStringList());
}

void ModelProvider::LocalReqPutProjData(const char* group, const char* key, const QVariant& value) {
  WithLocal<bool>(
      [&](LocalProvider& local) {
        local.PutProjData(group, key, value);
        return true;
      },
      false);
}

// With a valid default, a caller can tell a missing key, which gives that default, from a missing
// store.
QVariant ModelProvider::LocalReqGetProjData(const char* group, const char* key,
                                            const QVariant& default_value) {
  return WithLocal<QVariant>(
      [&](LocalProvider& local) { return local.GetProjData(group, key, default_value); },
      QVariant());
}

void ModelProvider::LocalReqRemoveProjData(const char* group) {
  WithLocal<bool>(
      [&](LocalProvider& local) {
        local.RemoveProjData(group);
        return true;
      },
      false);
}

// The store's list includes at least singer_id, so an empty result means there was no store.
QStringList ModelProvider::LocalReqCollectSinger(const QString& singer_id) {
  return WithLocal<QStringList>(
      [&](LocalProvider& local) { return local.CollectSinger(singer_id); }, QStringList());
}

void ModelProvider::LocalReqUnCollectSinger(const QString& singer_id) {
  WithLocal<bool>(
      [&](LocalProvider& local) {
        local.UnCollectSinger(singer_id);
        return true;
      },
      false);
}

}  // namespace cantiva
