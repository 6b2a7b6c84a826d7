#pragma once

#include <QWidget>
#include <memory>

#include "view/piano/params/toolbar/params_tool_bar_form.h"
#include "view/piano/params/toolbar/tool_type.h"
#include "works/bean/curve/curve_type.h"

class QAction;
class QActionGroup;

namespace cantiva {

class CvMenu;
class PianoState;

// The tool bar above a parameter panel: what the panel edits and previews (a curve, or the
// pitch trend of a rap pattern), their exchange, the editing tool, and the buttons that add a
// panel and close this one. It never touches the canvas: the panel turns its signals into
// calls. The tool follows the kind of the open pattern, remembered separately for plain and
// rap patterns. User-interface thread only.
class ParamsToolBar : public QWidget {
  Q_OBJECT

 public:
  ParamsToolBar(PianoState* state, QWidget* parent);
  ~ParamsToolBar() override;

  void ShowRapCtrl(bool rap);
  void SetEditParamType(CurveType type);
  void SetPreviewParamType(CurveType type);
  void SetRapEditParamType(bool on);
  void SetRapPreviewParamType(bool on);
  void InitEditParamTypeFilter();
  void InitPreviewParamTypeFilter();

  CurveType edit_type() const { return edit_type_; }
  CurveType preview_type() const { return preview_type_; }
  bool rap_edit() const { return rap_edit_; }
  bool rap_preview() const { return rap_preview_; }
  const ParamsToolBarForm& form() const { return *ui_; }
  CvMenu* edit_menu() const { return edit_menu_; }
  CvMenu* preview_menu() const { return preview_menu_; }

 signals:
  void SignalToolType(ToolType tool);
  void SignalEditType(CurveType type);
  void SignalPreviewType(CurveType type);
  void SignalRapEditType(bool on);
  void SignalRapPreviewType(bool on);

 public slots:
  void OnExchangeBtnClicked();
  void OnPenButtonClicked();
  void OnEraseButtonClicked();
  void OnFaderButtonClicked();
  void OnAnchorButtonClicked();
  void OnRapButtonClicked();
  void OnToolButtonClicked(ToolType tool);
  void OnCloseButtonClicked();
  void OnAddParamsButtonClicked();

 private:
  // One of the two curve menus: its group, its curve actions by type and its pitch-trend
  // action.
  struct TypeMenu {
    QActionGroup* group = nullptr;
    QAction* curves[kCurveTypeCount] = {};
    QAction* trend = nullptr;
  };

  bool OpenPatternIsRap() const;
  // Builds a menu of the curve names and the pitch trend under a selector button.
  CvMenu* BuildTypeMenu(TypeMenu& menu, QPushButton* selector);
  void SelectTool(ToolType tool);
  void RestoreTool(int remembered, ToolType fallback);
  static void ShowTrend(const TypeMenu& menu, CvMenu* owner, bool show);

  std::unique_ptr<ParamsToolBarForm> ui_;
  PianoState* state_;
  TypeMenu edit_;
  TypeMenu preview_;
  CurveType edit_type_ = CurveType::kPower;
  CurveType preview_type_ = CurveType::kVolume;
  bool rap_edit_ = false;
  bool rap_preview_ = false;
  CvMenu* edit_menu_ = nullptr;
  CvMenu* preview_menu_ = nullptr;
  // ToolType values, -1 for none yet.
  int plain_tool_ = -1;
  int rap_tool_ = -1;
};

}  // namespace cantiva
