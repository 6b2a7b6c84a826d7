/*
 * Describes internal rendering servers as a tree of plain records: a DebugServerInfo points to one
 * endpoint record of each kind and lists its singers, and a singer points to a conf with three
 * parts. The links are shared pointers, so copying a record copies its own strings but shares the
 * records below it, and a change made through one copy shows in the other. A link is null until a
 * constructor or setter fills it, so readers must test each step on the way down. The records hold
 * no lock and check nothing they are given.
 */
#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <utility>

namespace cantiva {

// One synthesis endpoint of an internal rendering server; the three kinds share the fields.
class DebugEndpointInfo {
 public:
  DebugEndpointInfo() = default;
  // The arguments are taken by value and moved in, so a caller that passes temporaries pays for no
  // deep copy. Endpoint, version and description are all QString, so the compiler does not notice
  // when two of them are swapped.
  DebugEndpointInfo(QString endpoint, QList<QString> types, QString version, QString description,
                    QList<QString> owners)
      : endpoint_(std::move(endpoint)),
        types_(std::move(types)),
        version_(std::move(version)),
        description_(std::move(description)),
        owners_(std::move(owners)) {}

  // Returns a reference into the record, as the other string and list getters do; it is valid only
  // while the record lives and shows later changes by the setter.
  const QString& getEndpoint() const { return endpoint_; }
  void setEndpoint(const QString& endpoint) { endpoint_ = endpoint; }
  const QList<QString>& getTypes() const { return types_; }
  void setTypes(const QList<QString>& types) { types_ = types; }
  const QString& getVersion() const { return version_; }
  void setVersion(const QString& version) { version_ = version; }
  const QString& getDescription() const { return description_; }
  void setDescription(const QString& description) { description_ = description; }
  const QList<QString>& getOwners() const { return owners_; }
  void setOwners(const QList<QString>& owners) { owners_ = owners; }

 private:
  QString endpoint_;
  QList<QString> types_;
  QString version_;
  QString description_;
  QList<QString> owners_;
};

// A type of its own without new fields, so that the compiler rejects a meta1 or wave record where
// a meta0 one is expected. The base has no virtual destructor, so an object of this type must not
// be deleted through a plain base pointer.
class DebugMeta0Info : public DebugEndpointInfo {
 public:
  using DebugEndpointInfo::DebugEndpointInfo;
};
class DebugMeta1Info : public DebugEndpointInfo {
 public:
  using DebugEndpointInfo::DebugEndpointInfo;
};
class DebugWaveInfo : public DebugEndpointInfo {
 public:
  using DebugEndpointInfo::DebugEndpointInfo;
};

// Both values are kept as text, just as they were given; a caller that needs numbers has to
// convert them and deal with empty strings.
class DebugSingerConfMeta0 {
 public:
  DebugSingerConfMeta0() = default;
  DebugSingerConfMeta0(QString phone, QString pitch)
      : phone_(std::move(phone)), pitch_(std::move(pitch)) {}

  const QString& getPhone() const { return phone_; }
  void setPhone(const QString& phone) { phone_ = phone; }
  const QString& getPitch() const { return pitch_; }
  void setPitch(const QString& pitch) { pitch_ = pitch; }

 private:
  QString phone_;
  QString pitch_;
};

// Four text values, of which the two-argument constructor fills only the first two; the others
// need their setters.
class DebugSingerConfMeta1 {
 public:
  DebugSingerConfMeta1() = default;
  // Falsetto and energy stay empty.
  DebugSingerConfMeta1(QString power, QString breath)
      : power_(std::move(power)), breath_(std::move(breath)) {}

  const QString& getPower() const { return power_; }
  void setPower(const QString& power) { power_ = power; }
  const QString& getBreath() const { return breath_; }
  void setBreath(const QString& breath) { breath_ = breath; }
  const QString& getFalsetto() const { return falsetto_; }
  void setFalsetto(const QString& falsetto) { falsetto_ = falsetto; }
  const QString& getEnergy() const { return energy_; }
  void setEnergy(const QString& energy) { energy_ = energy; }

 private:
  QString power_;
  QString breath_;
  QString falsetto_;
  QString energy_;
};

class DebugSingerConfWave {
 public:
  DebugSingerConfWave() = default;
  // Explicit, so that a bare QString does not turn into a record unnoticed.
  explicit DebugSingerConfWave(QString base_int) : base_int_(std::move(base_int)) {}

  const QString& getBaseInt() const { return base_int_; }
  void setBaseInt(const QString& base) { base_int_ = base; }

 private:
  QString base_int_;
};

// Groups the three parts of a singer's configuration. Each part can be missing on its own, because
// the default constructor leaves all three pointers null and the other one accepts null as well.
class DebugSingerConf {
 public:
  DebugSingerConf() = default;
  DebugSingerConf(std::shared_ptr<DebugSingerConfMeta0> meta0,
                  std::shared_ptr<DebugSingerConfMeta1> meta1,
                  std::shared_ptr<DebugSingerConfWave> wave)
      : meta0_(std::move(meta0)), meta1_(std::move(meta1)), wave_(std::move(wave)) {}

  const std::shared_ptr<DebugSingerConfMeta0>& getMeta0() const { return meta0_; }
  // Replaces the link and not the contents: whoever still holds the former part keeps it
  // unchanged, and the new part stays shared with the caller.
  void setMeta0(const std::shared_ptr<DebugSingerConfMeta0>& meta0) { meta0_ = meta0; }
  const std::shared_ptr<DebugSingerConfMeta1>& getMeta1() const { return meta1_; }
  void setMeta1(const std::shared_ptr<DebugSingerConfMeta1>& meta1) { meta1_ = meta1; }
  const std::shared_ptr<DebugSingerConfWave>& getWave() const { return wave_; }
  void setWave(const std::shared_ptr<DebugSingerConfWave>& wave) { wave_ = wave; }

 private:
  std::shared_ptr<DebugSingerConfMeta0> meta0_;
  std::shared_ptr<DebugSingerConfMeta1> meta1_;
  std::shared_ptr<DebugSingerConfWave> wave_;
};

class DebugSingerInfo {
 public:
  DebugSingerInfo() = default;
  // Name, description and example are three QStrings in a row, so their order at the call decides
  // which field each one reaches.
  DebugSingerInfo(QString name, QString description, QString example,
                  std::shared_ptr<DebugSingerConf> conf)
      : name_(std::move(name)),
        description_(std::move(description)),
        example_(std::move(example)),
        conf_(std::move(conf)) {}

  const QString& getName() const { return name_; }
  void setName(const QString& name) { name_ = name; }
  const QString& getDescription() const { return description_; }
  void setDescription(const QString& description) { description_ = description; }
  const QString& getExample() const { return example_; }
  void setExample(const QString& example) { example_ = example; }
  const std::shared_ptr<DebugSingerConf>& getConf() const { return conf_; }
  void setConf(const std::shared_ptr<DebugSingerConf>& conf) { conf_ = conf; }

 private:
  QString name_;
  QString description_;
  QString example_;
  // Null for a singer without a configuration, which differs from a conf object whose parts are
  // null.
  std::shared_ptr<DebugSingerConf> conf_;
};

// One internal rendering server with its three endpoints and its debug singers.
class DebugServerInfo {
 public:
  DebugServerInfo() = default;
  // The source comes last in the arguments but second among the fields. The initializers follow
  // the order of the fields, which is the order in which C++ runs them; each moves from its own
  // argument, so none depends on another.
  DebugServerInfo(QString description, std::shared_ptr<DebugMeta0Info> meta0,
                  std::shared_ptr<DebugMeta1Info> meta1, std::shared_ptr<DebugWaveInfo> wave,
                  QList<std::shared_ptr<DebugSingerInfo>> singers, QString source)
      : description_(std::move(description)),
        source_(std::move(source)),
        meta0_(std::move(meta0)),
        meta1_(std::move(meta1)),
        wave_(std::move(wave)),
        singers_(std::move(singers)) {}

  const QString& getDescription() const { return description_; }
  void setDescription(const QString& description) { description_ = description; }
  const QString& getSource() const { return source_; }
  void setSource(const QString& source) { source_ = source; }
  // The name ends in the digit zero, as do its setter and the meta1 pair, while the wave pair ends
  // in a letter.
  const std::shared_ptr<DebugMeta0Info>& getMeta0Inf0() const { return meta0_; }
  void setMeta0Inf0(const std::shared_ptr<DebugMeta0Info>& meta0) { meta0_ = meta0; }
  const std::shared_ptr<DebugMeta1Info>& getMeta1Inf0() const { return meta1_; }
  void setMeta1Inf0(const std::shared_ptr<DebugMeta1Info>& meta1) { meta1_ = meta1; }
  const std::shared_ptr<DebugWaveInfo>& getWaveInfo() const { return wave_; }
  void setWaveInfo(const std::shared_ptr<DebugWaveInfo>& wave) { wave_ = wave; }
  const QList<std::shared_ptr<DebugSingerInfo>>& getSingerInfoList() const { return singers_; }
  // Replaces the whole list; the singer records themselves are shared with the caller's list, not
  // duplicated.
  void setSingerInfoList(const QList<std::shared_ptr<DebugSingerInfo>>& singers) {
    singers_ = singers;
  }
  // Whether the server is ticked in the picker; never read from a reply.
  bool isCheck() const { return check_; }
  void setIsCheck(bool check) { check_ = check; }

 private:
  QString description_;
  QString source_;
  std::shared_ptr<DebugMeta0Info> meta0_;
  std::shared_ptr<DebugMeta1Info> meta1_;
  std::shared_ptr<DebugWaveInfo> wave_;
  QList<std::shared_ptr<DebugSingerInfo>> singers_;
  // A new record starts unticked. Copying a record copies the tick too, but from then on the two
  // ticks are separate, unlike the linked records.
  bool check_ = false;
};

}  // namespace cantiva
