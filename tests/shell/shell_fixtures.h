#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <memory>

#include "local_app_service.h"
#include "models/hub/model_provider.h"
#include "models/telemetry/sensor_center.h"

namespace cantiva::test {

// The settings store for one test, released again afterwards (as the program's exit does).
class WithSettingsStore : public ::testing::Test {
 protected:
  void SetUp() override { ModelProvider::instance()->InitLocalSave(); }
  void TearDown() override { ModelProvider::instance()->SlRelease(); }
};

// The analytics centre configured against a loopback sink of its own.
class WithAnalyticsSink : public ::testing::Test {
 protected:
  void SetUp() override {
    sink_ = LocalAppService::Start(QJsonObject());
    ASSERT_NE(sink_, nullptr);
    qputenv("CANTIVA_ANALYTICS_HOST", sink_->base_url().toUtf8());
    SensorCenter::instance()->Init();
    // As the program's start-up does before the home page is shown.
    SensorCenter::instance()->setAppStartTime(QDateTime());
  }
  void TearDown() override { qunsetenv("CANTIVA_ANALYTICS_HOST"); }

  QList<QJsonObject> SinkEvents(const QString& event) const {
    QList<QJsonObject> found;
    for (const QByteArray& line : sink_->AnalyticsLines().split('\n')) {
      const QJsonObject record = QJsonDocument::fromJson(line).object();
      if (record.value("event").toString() == event) found.append(record);
    }
    return found;
  }

  std::unique_ptr<LocalAppService> sink_;
};

}  // namespace cantiva::test
