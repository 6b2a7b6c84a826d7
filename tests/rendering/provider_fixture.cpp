/*
 * Builds the world a rendering test runs in and tears it down again. The test thread owns the work
 * and both event lists, while the provider lives on a second thread and is reached through hub
 * signals. StartProvider must come before anything that uses state(), which dereferences the
 * provider. Requests go out through Send, and answers are collected in responses_ only while this
 * thread serves events, so the wait methods poll inside ServeEventsUntil.
 */
#include "provider_fixture.h"

#include <QCoreApplication>
#include <QThreadPool>

#include "models/work/song_fixture_access.h"

namespace cantiva::test {

ProviderFixture::ProviderFixture()
    : hub_(std::make_unique<ModelProvider>()), scoped_hub_(hub_.get()) {
  center_ = std::make_unique<UserWorkCenter>();
  scoped_center_ = std::make_unique<ScopedInstanceOverride<UserWorkCenter>>(center_.get());
  center_->set_backup_interval(std::chrono::hours(1));
  bool opened = false;
  // Connected before OpenWork so that a signal emitted during that call is not missed.
  QObject::connect(center_.get(), &UserWorkCenter::SnOpenWorkSuccessByWorkCenter, &receiver_,
                   [&opened] { opened = true; });
  center_->OpenWork(UserWorkCenter::New, -1, QString());
  EXPECT_TRUE(ServeEventsUntil([&] { return opened; }, 10000));
  work_ = SongFixtureAccess::CurrentWork(*center_);
  // A failed EXPECT_ does not end the constructor, so a missing work has to be tolerated here.
  if (work_) track_ = AddSingTrack(*work_, kTestSingerId);

  // The receiver lives on this thread, so responses emitted on other threads are queued to it and
  // the list needs no lock.
  QObject::connect(hub_.get(), &ModelProvider::SnRepRenderingByWorkRendering, &receiver_,
                   [this](const WorkRenderingResponseEvent& event) { responses_.append(event); });
  // Queued even for requests sent from this thread: a request shows up in requests_ only after
  // events have been served.
  QObject::connect(
      hub_.get(), &ModelProvider::SnReqRenderingByWorkRendering, &receiver_,
      [this](const WorkRenderingRequestEvent& event) { requests_.append(event); },
      Qt::QueuedConnection);
}

ProviderFixture::~ProviderFixture() {
  StopProvider();
  // Pool tasks can outlive the provider's thread, so they must end, and their queued events be
  // served, before the work and the center go away.
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::processEvents();
  work_.reset();
  track_.reset();
  // The override holds a raw pointer to the center, so it is lifted first.
  scoped_center_.reset();
  center_.reset();
}

void ProviderFixture::StartProvider(std::chrono::milliseconds deadline) {
  ASSERT_TRUE(server_);
  RenderingProviderOptions options{server_->address(), SynthChannelSettings{}, deadline};
  thread_ = new QThread();
  provider_ = new WorkRenderingProvider(options);
  provider_->moveToThread(thread_);
  QObject::connect(thread_, &QThread::started, provider_.data(),
                   &WorkRenderingProvider::SlThreadInit);
  // Shutdown runs as a chain: the release signal quits the thread, and its finished signal
  // schedules the provider's deletion, which clears the QPointer.
  QObject::connect(provider_.data(), &ModelProviderInterface::SnRelease, thread_, &QThread::quit);
  QObject::connect(thread_, &QThread::finished, provider_.data(), &QObject::deleteLater);
  bool ready = false;
  QObject::connect(hub_.get(), &ModelProvider::SnGrpcInitSuccess, &receiver_,
                   [&ready] { ready = true; });
  thread_->start();
  ASSERT_TRUE(ServeEventsUntil([&] { return ready; }, 10000));
}

bool ProviderFixture::StopProvider(int timeout_ms) {
  // Makes a second call harmless, as when a test stops the provider itself and the destructor
  // follows.
  if (thread_ == nullptr) return true;
  if (provider_) emit provider_->SnRelease();
  // Deleting a running QThread is fatal, so on a timeout the thread is kept and a later call can
  // try again.
  const bool gone =
      ServeEventsUntil([&] { return provider_.isNull() && thread_->isFinished(); }, timeout_ms);
  if (gone) {
    delete thread_;
    thread_ = nullptr;
  }
  return gone;
}

std::shared_ptr<SingPattern> ProviderFixture::AddPattern(const QList<NoteFields>& notes,
                                                         int real_pos, long engine_id) {
  auto pattern = AddSingPattern(*track_, real_pos, 4 * 1920, notes);
  // The recording engine files fragments under this id pair, so a test finds them with, say,
  // FragmentsOf(1, 7).
  pattern->pattern_id().audio_track_id = kEngineTrackId;
  pattern->pattern_id().audio_pattern_id = engine_id;
  work_->MarkAllNotes();
  return pattern;
}

void ProviderFixture::Send(WorkRenderingRequestEvent::WorkRenderingRequestEventType type,
                           const QMap<QString, QVariant>& parameters) {
  emit hub_->SnReqRenderingByWorkRendering(WorkRenderingRequestEvent(type, parameters));
}

int ProviderFixture::CountResponses(
    WorkRenderingResponseEvent::WorkRenderingResponseEventType type) const {
  return static_cast<int>(
      std::count_if(responses_.begin(), responses_.end(),
                    [type](const auto& event) { return event.getType() == type; }));
}

bool ProviderFixture::WaitForResponses(
    WorkRenderingResponseEvent::WorkRenderingResponseEventType type, int count, int timeout_ms) {
  // Counts everything since the list was last cleared, so waiting for the answer to a second
  // request needs a count of 2.
  return ServeEventsUntil([&] { return CountResponses(type) >= count; }, timeout_ms);
}

bool ProviderFixture::WaitForTheWholeWorkSung(int timeout_ms) {
  // Recounted on every poll, under the mutex, because the lists belong to the running pipeline.
  const auto fragments = [this] {
    std::lock_guard lock(state().rendering_mutex);
    qsizetype count = 0;
    for (const FragmentList& list : state().pattern_fragment_lists) count += list.size();
    return count;
  };
  return ServeEventsUntil(
      [&] {
        return CountResponses(WorkRenderingResponseEvent::AllSingingDone) > 0 &&
               CountResponses(WorkRenderingResponseEvent::SingingFragmentDone) >= fragments();
      },
      timeout_ms);
}

QList<WorkRenderingRequestEvent> ProviderFixture::InterruptRequests() const {
  QList<WorkRenderingRequestEvent> interrupts;
  for (const auto& request : requests_) {
    if (request.getType() == WorkRenderingRequestEvent::Shutdown) interrupts.append(request);
  }
  return interrupts;
}

bool ProviderFixture::Idle() {
  // One lock covers both loops, so a fragment that moves from a queue to a running map under this
  // mutex cannot slip between them.
  std::lock_guard lock(state().rendering_mutex);
  for (const FragmentList& queue : state().wait_queues) {
    if (!queue.isEmpty()) return false;
  }
  for (const RunningTaskMap& running : state().running_task_maps) {
    if (!running.isEmpty()) return false;
  }
  return true;
}

FragmentList ProviderFixture::PatternFragments(const PatternID& id) {
  // The qualifier is needed: the member of the same name would hide the free function.
  return test::PatternFragments(state(), id);
}

int ProviderFixture::CallsOf(synth::SynthMethod method) const {
  // Kept in one local so that begin and end belong to the same list.
  const auto calls = server_->control().calls();
  return static_cast<int>(std::count_if(
      calls.begin(), calls.end(), [method](const auto& call) { return call.method == method; }));
}

}  // namespace cantiva::test
