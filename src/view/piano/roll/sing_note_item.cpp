/*
 * Shows one note of the roll with its lyric editors, consonant and breath marks and error hint.
 * Painting, hit rectangles and bounds read the view_ methods, which give the note's own values or,
 * during a gesture, the preview copy in gesture_. BeginPreview fills that copy, and CommitPreview
 * turns its differences from the note into undo commands without writing to the note itself. Items
 * are reused: Unbind hides one and drops its note, Bind gives it the next, and SyncGeometry places
 * it. Apart from boundingRect and the selection handling, the code expects a bound note.
 */
#include "view/piano/roll/sing_note_item.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QUndoCommand>
#include <algorithm>
#include <cmath>

#include "view/canvas/scaled_x_axis.h"
#include "view/common/theme/piano_theme.h"
#include "view/piano/roll/edit_word_manager.h"
#include "view/piano/roll/note_clip_op.h"
#include "view/piano/roll/note_move_op.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/piano_widget.h"
#include "view/piano/roll/roll_units.h"
#include "view/piano/roll/text_edit_item.h"
#include "view/piano/roll/tone_edit_item.h"
#include "view/undo/command/note_geometry_cmd.h"
#include "view/undo/command/note_lyric_cmd.h"
#include "view/undo/command/note_value_cmds.h"

namespace cantiva {

namespace {

namespace colours = theme::piano;

// Consonant marks: the line and handle over the row, the dashed start line of the breath-edit
// note, and the breath badge with its tag.
constexpr double kConsonantLineWidth = 2;
constexpr double kConsonantLineOverhang = 8;
constexpr double kConsonantHandleSide = 8;
// With a side of 8 the handle ends at y -8, exactly where the consonant line's overhang begins.
constexpr double kConsonantHandleTop = -16;
constexpr double kBreathLineWidth = 4;
constexpr double kBreathLineBelow = 10;
constexpr double kBadgeWidth = 14;
constexpr double kBadgeHeight = 16;
// Height of the tapering lower part of the badge, whose tip points at the row.
constexpr double kBadgeTag = 5;
constexpr double kBadgeTextBottom = 4;
constexpr double kMarkOverhang = 10;
constexpr double kDashedLineWidth = 1.5;
constexpr double kDash = 3;
// Room the hint is laid out in: far more than a one-line hint takes.
constexpr double kHintLayoutWidth = 1000;

// Types not listed give an empty hint, which ShowHint and hint_rect treat as no hint at all.
QString HintOf(int invalid_type) {
  switch (invalid_type) {
    case Note::kLengthOutOfRange:
      return QObject::tr("不支持的长度");
    case Note::kOutsidePlayRange:
      return QObject::tr("置于分片范围外");
    case Note::kOverlap:
      return QObject::tr("存在交叠");
    case Note::kPitchOutOfRange:
      return QObject::tr("不支持的音高");
    default:
      return {};
  }
}

bool RapKeyPitch(const PianoState& state) {
  return state.pattern() && state.pattern()->rap_type() == roll::kRapTypeKeyPitch;
}

}  // namespace

// The note must not be null: InitLyricEdit fills the editors from it at once. The item is not yet
// placed; that is left to SyncGeometry.
SingNoteItem::SingNoteItem(PianoState* state, const std::shared_ptr<const Note>& note,
                           QGraphicsItem* parent)
    : QGraphicsItem(parent),
      state_(state),
      note_(note),
      move_op_(std::make_unique<NoteMoveOp>(state)),
      clip_op_(std::make_unique<NoteClipOp>(state)) {
  setAcceptHoverEvents(true);
  setFlags(ItemIsSelectable);
  InitLyricEdit();
}

SingNoteItem::~SingNoteItem() {
  // The lyric editor lets go of its line edit while this item is still whole: the line edit's
  // proxy asks its ancestors about themselves as it goes.
  EditWordManager::instance()->ForgetItem(edit_lyric_);
  EditWordManager::instance()->ForgetItem(edit_pronunciation_);
}

// Needs both a rap track and a pattern with a rap type; a missing track or pattern counts as not
// rap.
bool SingNoteItem::IsRapMode() const {
  return state_->track() && state_->track()->is_rap_track() && state_->pattern() &&
         state_->pattern()->rap_type() != roll::kRapTypeNone;
}

// Creates only the editors that are still missing, so that each Bind can call it again. The lyric
// and pronunciation editors last as long as the item, which owns them as their parent, while the
// tone editor exists only for notes bound in rap mode.
void SingNoteItem::InitLyricEdit() {
  if (edit_lyric_ == nullptr) {
    edit_lyric_ = new TextEditItem(true, this);
    edit_lyric_->setViewText(view_lyric());
    edit_lyric_->show();
  }
  if (edit_pronunciation_ == nullptr) {
    edit_pronunciation_ = new TextEditItem(false, this);
    edit_pronunciation_->setViewText(view_pronunciation());
    edit_pronunciation_->hide();
  }
  if (edit_tone_ == nullptr && IsRapMode()) {
    edit_tone_ = new ToneEditItem(this);
    edit_tone_->hide();
  }
}

void SingNoteItem::Bind(const std::shared_ptr<const Note>& note) {
  // Set first, because the editors below take their text from the new note.
  note_ = note;
  InitLyricEdit();
  RefreshLyric();
  show();
}

void SingNoteItem::Unbind() {
  EditWordManager::instance()->ForgetItem(edit_lyric_);
  EditWordManager::instance()->ForgetItem(edit_pronunciation_);
  // The tone item keeps its buttons' state; the next rap note gets a fresh one.
  delete edit_tone_;
  edit_tone_ = nullptr;
  edit_pronunciation_->hide();
  ShowHint(QString());
  unsetCursor();
  // Ends any preview while the note is still held, so the view_ methods do not go on serving the
  // old note's copy after the next Bind.
  gesture_ = {};
  note_.reset();
  // The note is already released here, so itemChange leaves the note's own selection flag alone.
  // Deselecting before the reset would also deselect the note in the song, merely because its item
  // is put away.
  setSelected(false);
  hide();
}

void SingNoteItem::RefreshLyric() {
  if (edit_lyric_ == nullptr || edit_pronunciation_ == nullptr) return;
  edit_lyric_->setViewText(view_lyric());
  edit_pronunciation_->setViewText(view_pronunciation());
  if (edit_tone_) edit_tone_->set_tone(view_tone());
  update();
}

// Moving an item tells the scene about its position but not about a new size. The bounds also
// follow the duration and both scales, so the change has to be announced before the position is
// updated.
void SingNoteItem::SyncGeometry() {
  prepareGeometryChange();
  UpdatePosition();
}

void SingNoteItem::UpdatePosition() {
  const double h = RowHeight();
  // With rows 20 px high, pitch 60 lands at y (127 - 60) * 20 = 1340.
  setPos(state_->NoteTickToScene(view_pos()) * TickWidth(), roll::RowTop(view_pitch(), h));
  const double box_height = EditWordManager::kLineEditSize.height();
  // Centres the editor on the row, and lets it stick out evenly when it is taller: a 30 px box on
  // a 20 px row starts at y -5.
  edit_lyric_->setPos(0, h * 0.5 - box_height * 0.5);
  // Notes too narrow for a lyric hide it, except in edit mode, when the editor must stay reachable
  // on short notes too.
  edit_lyric_->setVisible(view_dur() * TickWidth() >= kMinLyricWidth ||
                          EditWordManager::instance()->isEditMode());
  // The pronunciation sits above the row, and the tone editor is placed from it, so this position
  // has to be set first.
  edit_pronunciation_->setPos(0, -(box_height + kPronunciationGap));
  if (edit_tone_) edit_tone_->setPos(0, edit_pronunciation_->y() - kToneGap);
}

// The copy in gesture_ holds meaningful values only while its preview flag is set; without a
// preview the note is read directly and must not be null.
int SingNoteItem::view_pos() const { return gesture_.preview ? gesture_.pos : note_->pos(); }
int SingNoteItem::view_dur() const { return gesture_.preview ? gesture_.dur : note_->dur(); }

int SingNoteItem::view_pitch() const {
  // The key's rap pitch wins even during a preview, so the item stays in its row whatever pitch
  // the gesture holds.
  if (RapKeyPitch(*state_)) return note_->rap_pitch();
  return gesture_.preview ? gesture_.pitch : note_->pitch();
}

int SingNoteItem::view_consonant() const {
  return gesture_.preview ? gesture_.consonant : note_->actual_consonant_len();
}
int SingNoteItem::view_sp() const {
  return gesture_.preview ? gesture_.sp : note_->actual_sp_len();
}
QString SingNoteItem::view_lyric() const {
  return gesture_.preview ? gesture_.lyric : note_->lyric();
}
QString SingNoteItem::view_pronunciation() const {
  return gesture_.preview ? gesture_.pronunciation : note_->pronouncing();
}
int SingNoteItem::view_tone() const { return gesture_.preview ? gesture_.tone : note_->tone(); }

double SingNoteItem::TickWidth() const { return state_->scale_x()->PixelsPerTick(); }
double SingNoteItem::RowHeight() const { return roll::RowHeight(*state_->scale_y()); }
// Compares the note objects themselves, not their values. The null check keeps an unbound item
// from matching when no note is having its breath edited.
bool SingNoteItem::IsBreathEditNote() const { return note_ && state_->sp_note() == note_; }
bool SingNoteItem::PhoneShown() const { return state_->is_draw_phone(); }

QRectF SingNoteItem::note_rect() const { return {0, 0, view_dur() * TickWidth(), RowHeight()}; }

QFont SingNoteItem::HintFont() {
  QFont font;
  font.setPixelSize(colours::kHintFontPixels);
  return font;
}

QRectF SingNoteItem::hint_rect() const {
  if (invalid_hint_.isEmpty()) return {};
  // Laid out as it is drawn, with the fallback font that Chinese takes and its taller line.
  const QRectF laid_out = QFontMetricsF(HintFont())
                              .boundingRect(QRectF(0, 0, kHintLayoutWidth, kHintLayoutWidth),
                                            Qt::AlignLeft | Qt::AlignTop, invalid_hint_);
  // Rounded up, so that the text drawn into this same rectangle is not cut by a fraction of a
  // pixel.
  return {0, RowHeight() + colours::kHintGap, std::ceil(laid_out.width()),
          std::ceil(laid_out.height())};
}

void SingNoteItem::ShowHint(const QString& hint) {
  if (hint == invalid_hint_) return;
  // The hint lies inside the bounds, so that the area it leaves is painted over.
  prepareGeometryChange();
  invalid_hint_ = hint;
}

// A positive consonant length reaches left from the note's start: 40 ticks at 0.5 px a tick cover
// x -20 to 0. An empty rectangle means the mark is not shown, and the callers rely on that for hit
// tests and bounds.
QRectF SingNoteItem::consonant_rect() const {
  const double c = view_consonant() * TickWidth();
  if (c == 0 || !(PhoneShown() || IsBreathEditNote())) return {};
  return {-c, 0, std::abs(c), RowHeight()};
}

// Centred on the consonant's start: with the consonant 20 px long the line covers x -21 to -19. It
// depends on the phone display alone, since the breath-edit note gets a dashed line from
// PaintBreathEdit instead.
QRectF SingNoteItem::consonant_line_rect() const {
  const double c = view_consonant() * TickWidth();
  if (c == 0 || !PhoneShown()) return {};
  return {-c - kConsonantLineWidth / 2, -kConsonantLineOverhang, kConsonantLineWidth,
          RowHeight() + 2 * kConsonantLineOverhang};
}

QRectF SingNoteItem::consonant_btn_rect() const {
  const double c = view_consonant() * TickWidth();
  if (c == 0 || !PhoneShown()) return {};
  return {-c - kConsonantHandleSide / 2, kConsonantHandleTop, kConsonantHandleSide,
          kConsonantHandleSide};
}

// The breath is measured from the note's start, like the consonant, so the two regions overlap
// next to the note.
QRectF SingNoteItem::sp_rect() const {
  const double b = view_sp() * TickWidth();
  if (b == 0 || !IsBreathEditNote()) return {};
  return {-b, 0, std::abs(b), RowHeight()};
}

QRectF SingNoteItem::sp_line_rect() const {
  const double b = view_sp() * TickWidth();
  if (b == 0 || !IsBreathEditNote()) return {};
  return {-b - kBreathLineWidth / 2, 0, kBreathLineWidth, RowHeight() + kBreathLineBelow};
}

QRectF SingNoteItem::sp_btn_rect() const {
  // Whether there is a badge depends on the stored length, but its place follows the preview. A
  // breath dragged down to zero therefore keeps its badge until the change is applied.
  if (note_->actual_sp_len() <= 0) return {};
  // Normally centred on the note's start, x -7 to 7. While the breath is edited it moves to the
  // breath's start: 20 px of breath put it at x -27 to -13.
  const double left =
      IsBreathEditNote() ? -kBadgeWidth / 2 - view_sp() * TickWidth() : -kBadgeWidth / 2;
  return {left, -kBadgeHeight, kBadgeWidth, kBadgeHeight};
}

QRectF SingNoteItem::boundingRect() const {
  // An unbound item waits hidden; the scene may still ask where it was.
  if (note_ == nullptr) return {};
  // The scene repaints only what lies within these bounds, so a new mark in paint needs its
  // rectangle in the list below, or remains of it can stay on screen.
  QRectF bounds = note_rect();
  for (const QRectF& rect : {consonant_rect(), consonant_line_rect(), consonant_btn_rect(),
                             sp_rect(), sp_line_rect(), sp_btn_rect(), hint_rect()}) {
    if (!rect.isNull()) bounds = bounds.united(rect);
  }
  return bounds;
}

void SingNoteItem::set_preview_pos(int pos) { gesture_.pos = std::max(0, pos); }

void SingNoteItem::BeginPreview() {
  // A second call during the same gesture must not overwrite the values the gesture has changed so
  // far.
  if (gesture_.preview) return;
  // A note stored before tick 0 previews at 0. CommitPreview then sees a difference, -30 against 0
  // for example, and records a move even if nothing was dragged.
  gesture_.pos = std::max(0, note_->pos());
  gesture_.dur = note_->dur();
  gesture_.pitch = note_->pitch();
  gesture_.lyric = note_->lyric();
  gesture_.pronunciation = note_->pronouncing();
  gesture_.consonant = note_->actual_consonant_len();
  gesture_.sp = note_->actual_sp_len();
  gesture_.tone = note_->tone();
  gesture_.preview = true;
  RefreshLyric();
}

// Adds one child command to the parent for each group of values that differs from the note, and
// none if nothing changed. With set_text the parent must not be null. Each changed group renames
// it, so the last one wins: a note both moved and given a new tone leaves the tone's text.
void SingNoteItem::CommitPreview(bool set_text, QUndoCommand* parent, NoteGeometryCmd** geometry) {
  if (!gesture_.preview) return;
  const auto name = [&](const QString& text) {
    if (set_text) parent->setText(text);
  };
  if (gesture_.pos != note_->pos() || gesture_.dur != note_->dur() ||
      gesture_.pitch != note_->pitch()) {
    // Several notes can share one geometry command: the caller passes a pointer that starts as
    // null, the first moved note creates the command and stores it there, and the later ones add
    // themselves to it.
    if (geometry && *geometry) {
      (*geometry)->AddNote(note_, note_->pos(), note_->dur(), note_->pitch(), gesture_.pos,
                           gesture_.dur, gesture_.pitch);
    } else {
      auto* command = new NoteGeometryCmd(state_, note_, parent);
      command->SetBefore(note_->pos(), note_->dur(), note_->pitch());
      command->SetAfter(gesture_.pos, gesture_.dur, gesture_.pitch);
      if (geometry) *geometry = command;
    }
    name(QStringLiteral("音符位置、长度改变"));
  }
  if (gesture_.lyric != note_->lyric() || gesture_.pronunciation != note_->pronouncing()) {
    auto* command = new NoteLyricCmd(state_, note_, parent);
    command->SetBefore(note_->lyric(), note_->pronouncing());
    command->SetAfter(gesture_.lyric, gesture_.pronunciation);
    name(QStringLiteral("音符歌词修改"));
  }
  // The three single-number values follow the same steps, so a table holds their old and new
  // values and how to create each command. The lambdas stand in for the constructors, whose
  // address cannot be taken, and capture nothing so that they convert to plain function pointers.
  const struct {
    int before, after;
    NoteValueCmd* (*make)(PianoState*, const std::shared_ptr<const Note>&, QUndoCommand*);
    const char* text;
  } values[] = {
      {note_->actual_consonant_len(), gesture_.consonant,
       [](PianoState* s, const std::shared_ptr<const Note>& n, QUndoCommand* p) -> NoteValueCmd* {
         return new NoteConsonantCmd(s, n, p);
       },
       "修改辅音长度"},
      {note_->actual_sp_len(), gesture_.sp,
       [](PianoState* s, const std::shared_ptr<const Note>& n, QUndoCommand* p) -> NoteValueCmd* {
         return new NoteSpCmd(s, n, p);
       },
       "修改呼吸"},
      {note_->tone(), gesture_.tone,
       [](PianoState* s, const std::shared_ptr<const Note>& n, QUndoCommand* p) -> NoteValueCmd* {
         return new NoteToneCmd(s, n, p);
       },
       "修改声调"},
  };
  for (const auto& value : values) {
    if (value.before == value.after) continue;
    NoteValueCmd* command = value.make(state_, note_, parent);
    command->SetBefore(value.before);
    command->SetAfter(value.after);
    name(QString::fromUtf8(value.text));
  }
  // From here the item shows the note's own values again; the note has not been changed in this
  // method, so the new ones depend on the commands being run.
  gesture_.preview = false;
  RefreshLyric();
}

void SingNoteItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  // The helpers change pen, brush, font and opacity as they need; the matching restore keeps that
  // from reaching whatever is painted next.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  QColor outline = isSelected() ? QColor(colours::kSelectedOutline) : QColor(colours::kNoteOutline);
  if (!isSelected()) outline.setAlphaF(colours::kNoteOutlineAlpha);
  painter->setPen(
      QPen(outline, isSelected() ? colours::kSelectedOutlineWidth : colours::kNoteOutlineWidth));
  QColor fill(state_->track() ? state_->track()->color() : QString());
  if (!note_->is_valid()) fill.setAlphaF(colours::kInvalidFillAlpha);
  painter->setBrush(fill);
  painter->drawRect(note_rect());
  // An invalid note shows at most its hint: neither phones nor breath are painted, even if it is
  // the one whose breath is being edited.
  if (!note_->is_valid()) {
    if (!invalid_hint_.isEmpty()) {
      painter->setFont(HintFont());
      painter->setOpacity(colours::kHintOpacity);
      painter->setPen(Qt::white);
      painter->drawText(hint_rect(), Qt::AlignLeft | Qt::AlignTop, invalid_hint_);
    }
  } else if (IsBreathEditNote()) {
    PaintBreathEdit(*painter);
  } else {
    if (PhoneShown() && view_consonant() != 0) PaintPhones(*painter);
    if (note_->actual_sp_len() > 0) PaintBreathBadge(*painter);
  }
  painter->restore();
}

void SingNoteItem::PaintBreathEdit(QPainter& painter) const {
  PaintBreathBadge(painter);
  painter.setPen(Qt::NoPen);
  painter.setOpacity(colours::kBreathRegionOpacity);
  painter.setBrush(QColor(colours::kBreathRegion));
  // Painted before the consonant, which covers the part of the breath region next to the note.
  painter.drawRect(sp_rect());
  painter.setOpacity(1.0);
  QColor consonant(Qt::white);
  consonant.setAlphaF(colours::kConsonantFillAlpha);
  painter.setBrush(consonant);
  const QRectF c = consonant_rect();
  painter.drawRect(c);
  QColor line(Qt::white);
  line.setAlphaF(colours::kConsonantLineAlpha);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(line, 1));
  painter.drawLine(c.topLeft(), c.topRight());
  painter.drawLine(c.bottomLeft(), c.bottomRight());
  QPen dashed(line, kDashedLineWidth);
  dashed.setDashPattern({kDash, kDash});
  painter.setPen(dashed);
  // Computed from the length and not from the rectangle, which is empty for a consonant of zero.
  // The dashed line then stands at the note's start.
  const double consonant_x = -view_consonant() * TickWidth();
  painter.drawLine(QPointF(consonant_x, -kMarkOverhang),
                   QPointF(consonant_x, RowHeight() + kMarkOverhang));
  const double breath_x = -view_sp() * TickWidth();
  painter.setPen(QPen(QColor(colours::kBreath), 1));
  // The breath's own outline stops where the consonant begins: with 50 px of breath and 20 px of
  // consonant it runs from x -50 to -20.
  painter.drawLine(QPointF(breath_x, 0), QPointF(consonant_x, 0));
  painter.drawLine(QPointF(breath_x, RowHeight()), QPointF(consonant_x, RowHeight()));
  painter.setPen(QPen(QColor(colours::kBreath), kDashedLineWidth));
  painter.drawLine(QPointF(breath_x, 0), QPointF(breath_x, RowHeight() + kMarkOverhang));
}

void SingNoteItem::PaintPhones(QPainter& painter) const {
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.setOpacity(colours::kConsonantFillAlpha);
  painter.drawRect(consonant_rect());
  painter.setOpacity(colours::kConsonantLineAlpha);
  painter.drawRect(consonant_line_rect());
  painter.drawEllipse(consonant_btn_rect());
  // paint may draw the breath badge right after this, and it would otherwise come out translucent.
  painter.setOpacity(1.0);
}

void SingNoteItem::PaintBreathBadge(QPainter& painter) const {
  const QRectF badge = sp_btn_rect();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(colours::kBreath));
  const double x0 = badge.x();
  const double y0 = badge.y();
  const double w = badge.width();
  const double h = badge.height();
  // A box whose lower edge narrows to a point. From the usual corner (-7, -16) the points are (-7,
  // -16), (7, -16), (7, -5), (0, 0) and (-7, -5), so the tip touches the row at the note's start.
  painter.drawPolygon(
      QPolygonF({QPointF(x0, y0), QPointF(x0 + w, y0), QPointF(x0 + w, y0 + h - kBadgeTag),
                 QPointF(x0 + w / 2, y0 + h), QPointF(x0, y0 + h - kBadgeTag)}));
  QFont font = painter.font();
  font.setPointSize(colours::kBadgeFontPoints);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRectF(x0, y0, w, h - kBadgeTextBottom), Qt::AlignCenter, QStringLiteral("V"));
}

void SingNoteItem::RepaintViewport() const {
  if (state_->widget()) state_->widget()->viewport()->update();
}

void SingNoteItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event) {
  QGraphicsItem::hoverEnterEvent(event);
  if (note_->is_valid()) return;
  ShowHint(HintOf(note_->invalid_type()));
  RepaintViewport();
}

void SingNoteItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
  QGraphicsItem::hoverMoveEvent(event);
  const QPointF p = event->pos();
  const bool on_breath = sp_btn_rect().contains(p) || sp_line_rect().contains(p);
  // While the breath is edited only the badge and the breath line offer a drag, so the edge zones
  // below do not apply.
  if (IsBreathEditNote()) {
    if (on_breath) {
      setCursor(Qt::SizeHorCursor);
    } else {
      unsetCursor();
    }
    return;
  }
  const QRectF consonant = consonant_rect();
  const bool near_consonant = consonant.width() > 0 && consonant.height() > 0 &&
                              std::abs(p.x() - consonant.left()) < kEdgeZone;
  // Tested before the edges: the badge straddles x 0, where the note's left edge zone also lies,
  // and must win there.
  if (sp_btn_rect().contains(p)) {
    setCursor(Qt::ArrowCursor);
  } else if (std::abs(p.x()) < kEdgeZone || std::abs(p.x() - note_rect().right()) < kEdgeZone ||
             near_consonant) {
    setCursor(Qt::SizeHorCursor);
  } else {
    unsetCursor();
  }
}

void SingNoteItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event) {
  QGraphicsItem::hoverLeaveEvent(event);
  ShowHint(QString());
  RepaintViewport();
}

QVariant SingNoteItem::itemChange(GraphicsItemChange change, const QVariant& value) {
  // This change arrives before the selection takes effect, so the new state is taken from the
  // value and not from isSelected().
  if (change == ItemSelectedChange) {
    const bool selected = value.toBool();
    // Mirrors the scene's selection into the note; the check matters when Unbind deselects an item
    // whose note is already gone.
    if (note_) note_->set_select(selected);
    if (!selected) {
      setZValue(0);
    } else if (IsBreathEditNote()) {
      // Selected notes lie above the unselected ones, and the breath-edit note above them all. The
      // level is chosen only when the selection changes, so showing or hiding phones later does
      // not restack an already selected note.
      setZValue(3);
    } else {
      setZValue(PhoneShown() ? 2 : 1);
    }
  }
  return QGraphicsItem::itemChange(change, value);
}

}  // namespace cantiva
