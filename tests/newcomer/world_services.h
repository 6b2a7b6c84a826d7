#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace cantiva::test {

// The environment variable that names the local world's folder to a test run as a child of the
// newcomer test program; set only there.
inline constexpr char kWorldDirVariable[] = "CANTIVA_NEWCOMER_WORLD_DIR";

// The two local services on free loopback ports, serving the local world in |world_dir| as
// scripts/run.sh starts them; stopped when the object dies.
class WorldServices {
 public:
  WorldServices() = default;
  ~WorldServices();
  WorldServices(const WorldServices&) = delete;
  WorldServices& operator=(const WorldServices&) = delete;

  // False with |error| set when the world cannot be made or a service does not start.
  bool Start(const QString& world_dir, const QString& log_dir, QString* error);
  // The program's environment pointed at the services, as scripts/run.sh sets it.
  QProcessEnvironment ProgramEnvironment() const;

 private:
  QProcess app_service_;
  QProcess synth_service_;
  QString app_service_url_;
  QString synth_address_;
};

// Runs every test that |arguments| select (a --gtest_filter among them, or all) in a child
// process of its own, each against services started for it alone; answers the exit status.
int RunEachTestAgainstFreshServices(const QString& program, const QStringList& arguments);

}  // namespace cantiva::test
