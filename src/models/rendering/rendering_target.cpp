/*
 * Passes a fragment's base or addition parameters to the result stores of the target's work,
 * placed by the copied tempo map. Each method does nothing when the target holds no work, so a
 * default-constructed target can be called too.
 */
#include "models/rendering/rendering_target.h"

#include "works/bean/work.h"

namespace cantiva {

void RenderingTarget::AddBaseParameter(const std::shared_ptr<FragmentFeature>& fragment) const {
  if (work) work->result_stores().AddBaseParameter(tempo_map, fragment);
}

void RenderingTarget::RemoveBaseParameter(const std::shared_ptr<FragmentFeature>& fragment) const {
  if (work) work->result_stores().RemoveBaseParameter(tempo_map, fragment);
}

void RenderingTarget::AddAdditionParameter(const std::shared_ptr<FragmentFeature>& fragment) const {
  if (work) work->result_stores().AddAdditionParameter(tempo_map, fragment);
}

void RenderingTarget::RemoveAdditionParameter(
    const std::shared_ptr<FragmentFeature>& fragment) const {
  if (work) work->result_stores().RemoveAdditionParameter(tempo_map, fragment);
}

}  // namespace cantiva
