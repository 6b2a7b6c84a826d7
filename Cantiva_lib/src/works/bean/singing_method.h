#pragma once

#include <QString>

namespace cantiva {

// One singing style of a singer; its id is the pitch model used when the style is chosen.
class SingingMethod {
 public:
  const QString& getId() const { return id_; }
  void setId(const QString& id) { id_ = id; }
  const QString& getName() const { return name_; }
  void setName(const QString& name) { name_ = name; }

 private:
  QString id_;
  QString name_;
};

}  // namespace cantiva
