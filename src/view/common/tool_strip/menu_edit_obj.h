#pragma once

#include <QMap>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <functional>

class QHBoxLayout;

namespace cantiva {

// The tool strip of the piano roll and the parameter panel, and the keeper of the current
// tool of each edit mode. A right press opens a row of tool buttons with the first one under
// the pointer (ShowMenu); while the button is held the pointer picks a tool (MoveEvent); the
// release closes the strip and makes the pick the mode's current tool (HideMenu).
// User-interface thread only.
class MenuEditObj : public QWidget {
  Q_OBJECT

 public:
  enum Type : int {
    TYPE_GENERAL = 0,
    TYPE_NOTES = 1,
    TYPE_PITCH = 2,
    TYPE_PARAMS = 3,
    TYPE_RAP_PARAMS = 4,
  };

  enum Control_Type : int {
    CONTROL_SELECT = 0,
    CONTROL_PEN = 1,
    CONTROL_ERASER = 2,
    CONTROL_MUTE = 3,
    CONTROL_CUT = 4,
    CONTROL_ANCHOR_POINT = 5,
    CONTROL_VIBRATO = 6,
    CONTROL_FADER = 7,
    CONTROL_FIXED_BRUSH = 8,
    CONTROL_RAP = 9,
    CONTROL_COPY = 10,
    CONTROL_NONE = 11,
  };

  // Side of a tool button, and the extra width of all but the last one.
  static constexpr int kButtonSide = 28;
  static constexpr int kWideButtonWidth = 30;
  // The strip opens this far up and left of the press point.
  static constexpr int kOpenOffset = 15;

  static MenuEditObj* instance();

  MenuEditObj();

  // Shows the strip for a mode at a global point; whether it is visible.
  bool ShowMenu(Type type, QPointF globalPos);
  // Follows the pointer; whether the strip is visible.
  bool MoveEvent(QPointF globalPos);
  // Closes the strip. With a callback, only calls it; otherwise a pending pick becomes the
  // mode's current tool and is reported. Whether the strip was visible.
  bool HideMenu(const std::function<void()>& callback);
  Control_Type GetResult() const { return result_; }
  // Makes a tool current for a mode and reports it.
  void SetControlType(Type type, Control_Type tool);
  // The current tool of a mode; select when none is stored.
  Control_Type GetControlType(Type type) const;

  // Reports a tool change to the analytics centre.
  static void SendEvent(Type type, Control_Type tool);

 private:
  void BuildTools(Type type);
  void BuildButtons();
  // Styles the button at |index| of |count| with its end style, highlighted or not.
  void StyleButton(QWidget* button, int index, int count, bool highlighted) const;

  const QString left_end_style_;
  const QString right_end_style_;
  QMap<Control_Type, QString> tools_;
  QMap<Type, Control_Type> current_tools_;
  QMap<QWidget*, Control_Type> buttons_;
  Control_Type result_ = CONTROL_NONE;
  Type mode_ = TYPE_GENERAL;
  QHBoxLayout* layout_ = nullptr;
};

}  // namespace cantiva
