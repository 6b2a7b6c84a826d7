#pragma once

#include <QString>
#include <memory>

namespace cantiva::test {

// Points TMPDIR, HOME and the XDG folders of this process at a fresh private folder,
// removed again when the object dies.
class TestEnvironment {
 public:
  static std::unique_ptr<TestEnvironment> Create();
  ~TestEnvironment();

  TestEnvironment(const TestEnvironment&) = delete;
  TestEnvironment& operator=(const TestEnvironment&) = delete;

  const QString& root() const { return root_; }

 private:
  explicit TestEnvironment(QString root) : root_(std::move(root)) {}
  QString root_;
};

}  // namespace cantiva::test
