// The song-level operations on the synthesis result stores: each hands the song's tempo map
// and structure to the stores.
#include "works/bean/work.h"

namespace cantiva {

void Work::AddBaseParameter(const std::shared_ptr<FragmentFeature>& fragment) {
  result_stores_.AddBaseParameter(*this, fragment);
}

void Work::RemoveBaseParameter(const std::shared_ptr<FragmentFeature>& fragment) {
  result_stores_.RemoveBaseParameter(*this, fragment);
}

void Work::AddAdditionParameter(const std::shared_ptr<FragmentFeature>& fragment) {
  result_stores_.AddAdditionParameter(*this, fragment);
}

void Work::RemoveAdditionParameter(const std::shared_ptr<FragmentFeature>& fragment) {
  result_stores_.RemoveAdditionParameter(*this, fragment);
}

void Work::ResetParams() { result_stores_.ResetParams(*this); }

void Work::ClearServerPitchCurve(const PatternID& id) { result_stores_.ClearServerPitchCurve(id); }

void Work::SetNoteConsonant(const std::shared_ptr<SingPattern>& pattern) {
  result_stores_.SetNoteConsonant(pattern);
}

void Work::SetRapCtrlInfo(const std::shared_ptr<SingPattern>& pattern) {
  result_stores_.SetRapCtrlInfo(pattern);
}

float Work::GetValue(const PatternID& id, CurveType type, int index) {
  return result_stores_.GetValue(id, type, index);
}

}  // namespace cantiva
