// Every bus carries exactly the signals other modules are written against, with their exact
// argument types.
#include <gtest/gtest.h>

#include <QMetaMethod>
#include <QSet>
#include <thread>

#include "models/module/create_module_service.h"
#include "models/module/home_module_service.h"
#include "models/module/piano_module_service.h"
#include "models/module/shell_module_services.h"
#include "models/module/tools_module_service.h"
#include "models/module/track_module_service.h"
#include "util/single_instance.h"

namespace cantiva {
namespace {

// One bus with the full set of signals it must declare. The name serves the failure messages; the
// bus is held as a plain QObject because the checks go through its meta-object.
struct BusCase {
  const char* name;
  QObject* bus;
  QSet<QByteArray> signatures;
};

// Lists the signals a class declares itself. Starting at methodOffset leaves out the inherited
// ones, such as QObject's destroyed, and the type check leaves out slots and invokable methods.
QSet<QByteArray> DeclaredSignals(const QMetaObject* meta) {
  QSet<QByteArray> found;
  for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
    const QMetaMethod method = meta->method(i);
    if (method.methodType() == QMetaMethod::Signal) found.insert(method.methodSignature());
  }
  return found;
}

// Signatures must be spelled as Qt normalises them: no space after a comma, and a const reference
// written as the plain type, so that "const QString&" reads "QString". An empty set says that the
// bus must declare no signal at all. The two forms of SnCreateNewSingerTrackByMenu are two
// entries, because the meta-object holds a method for each signature. The buses are fetched anew
// on each call, so the list does not hold on to an object that has since been destroyed.
std::vector<BusCase> Buses() {
  return {
      {"HomeModuleService",
       HomeModuleService::instance(),
       {"SnShowHomePageByHomeService()", "SnOpenProgramWorkPath(QString)",
        "SnUserEventLogoutByHomeService()", "SnUserEventAtBlackListByHomeService()",
        "SnUserEventLoginByHomeService()", "SnUserTunevaleAvatarImgUpdateByHomeService()"}},
      {"CreateModuleService",
       CreateModuleService::instance(),
       {"SnOpenProjectByCreateService(UserWorkCenter::WorkOpenType,int,QString)",
        "SnOpenDropWorks(QString)", "SnMaxPianoArea()", "SnShowOrHideSingerDock(bool)",
        "SnShowOrHideChatDock(bool)", "SnShowOrHideMaterialDock(bool)", "SnGuideNoteRect(QRect)",
        "SnAddA2MTask(QString,std::shared_ptr<const AudioPattern>)",
        "SnAddWaveSplitTask(QString,QString)"}},
      {"SingerModuleService", SingerModuleService::instance(), {}},
      {"ToolsModuleService", ToolsModuleService::instance(), {"SnSendRenderingLog(QString)"}},
      {"PianoModuleService",
       PianoModuleService::instance(),
       {"SetScrollBarBottomMargin(int)",
        "SwitchPattern(std::shared_ptr<const SingTrack>,std::shared_ptr<const SingPattern>)",
        "UpdatePattern(std::shared_ptr<const SingPattern>)", "ExpandWorksDurationWhenNeed()",
        "JumpPatternViewPort(int,double)", "TrackSoloChanged(std::shared_ptr<const Track>)",
        "StartNoteGuide()", "InsertGuideNote()", "NoteGuideShowEditLyric()",
        "SnMaterialGuideOp(bool)"}},
      {"TrackModuleService",
       TrackModuleService::instance(),
       {"SnCreateNewSingerTrackByMenu(bool,QString)", "SnCreateNewSingerTrackByMenu(bool)",
        "SnCreateNewAudioTrackByMenu()", "SnRefreshControlAreaTrack()",
        "SnSwitchPatternSelectedByPianoUndoCmd(std::shared_ptr<const SingPattern>)",
        "SnPianoSoloChanged(std::shared_ptr<const Track>)",
        "SnCreatePatternByMidiRecord(std::shared_ptr<const "
        "SingTrack>,std::shared_ptr<SingPattern>)",
        "SnChangePatternGeometryByMidiRecord(QUndoCommand*,std::shared_ptr<const SingPattern>,int,"
        "int)",
        "SnTrackSwitchSinger(std::shared_ptr<const Track>)",
        "SnMaterialImportMidiOrAudio(QString,QString,QString,float)", "SnMaterialGuideOp(bool)",
        "SnA2MTask(QString,const float*,int,const float*,int,std::shared_ptr<const "
        "AudioPattern>)",
        "SnSyncTrack(std::shared_ptr<Track>)", "SnWaveSplit(QString)", "SnForceOpenControlArea()",
        "SnInsertExampleMark()"}},
      {"TopBarModuleService",
       TopBarModuleService::instance(),
       {"SingerDockShowOrHide(bool)", "ChatDockShowOrHide(bool)", "MaterialDockShowOrHide(bool)"}},
      {"ChatModuleService", ChatModuleService::instance(), {"SnInsertFirstShowChatMessage()"}},
      {"WorkListModuleService", WorkListModuleService::instance(), {}},
      {"MaterialLibModuleService", MaterialLibModuleService::instance(), {}},
  };
}

TEST(ModuleBusTest, EachBusDeclaresExactlyItsSignals) {
  for (const BusCase& bus : Buses()) {
    // Comparing whole sets makes an extra signal fail as well as a missing or changed one, so a
    // new signal on a bus needs its entry in the list.
    EXPECT_EQ(DeclaredSignals(bus.bus->metaObject()), bus.signatures) << bus.name;
  }
}

TEST(ModuleBusTest, EverySignalAcceptsAConnectionByItsSignature) {
  QObject receiver;
  for (const BusCase& bus : Buses()) {
    for (const QByteArray& signature : bus.signatures) {
      // Builds at run time what the SIGNAL macro makes from a literal: a code digit followed by
      // the signature. Connecting by text is checked while the program runs, so a wrong signature
      // shows up as a failed connection and not as a build error.
      const QByteArray signal = QByteArray::number(QSIGNAL_CODE) + signature;
      // The slot takes no arguments, which makes it fit signals with any argument list. None of
      // the signals is emitted here, so the receiver on the stack is not deleted by it.
      EXPECT_TRUE(QObject::connect(bus.bus, signal.constData(), &receiver, SLOT(deleteLater())))
          << bus.name << "::" << signature.constData();
    }
  }
  // The buses live on after the test, so the connections to the local receiver are taken off
  // again.
  for (const BusCase& bus : Buses()) QObject::disconnect(bus.bus, nullptr, &receiver, nullptr);
}

TEST(ModuleBusTest, AccessorsYieldOneObjectEvenWhenFirstCalledFromTwoThreads) {
  // Other tests may have made this bus already, and then both threads would merely find it.
  // Destroying it first makes the two calls compete to create it. A pointer to the old bus must
  // not be used after this.
  SingleInstance<ChatModuleService>::Destroy();
  // Each thread writes to a slot of its own, so no lock is needed, and the joins make both values
  // visible before they are compared.
  ChatModuleService* seen[2] = {};
  std::thread first([&] { seen[0] = ChatModuleService::instance(); });
  std::thread second([&] { seen[1] = ChatModuleService::instance(); });
  first.join();
  second.join();
  EXPECT_EQ(seen[0], seen[1]);
  // A later call from the main thread must yield the same object too, so neither thread was given
  // one that was then replaced.
  EXPECT_EQ(seen[0], ChatModuleService::instance());
}

}  // namespace
}  // namespace cantiva
