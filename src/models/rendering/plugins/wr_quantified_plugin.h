/*
 * Declares the stateless step that parses a pattern, read together with the work it belongs to,
 * into a quantified score.
 */
#pragma once

#include <memory>

#include "ai/data/quantified_score.h"
#include "models/rendering/wr_plugin_interface.h"

namespace cantiva {

// Declarations are enough, as only shared pointers to these types appear here.
class Pattern;
class Work;

// A singing pattern to its seconds-based score.
class WRQuantifiedPlugin : public WRPluginInterface {
 public:
  static constexpr char kKey[] = "wr_quantified_plugin";

  std::shared_ptr<QuantifiedScore> quantifiedPattern(const std::shared_ptr<const Work>& work,
                                                     const std::shared_ptr<const Pattern>& pattern);
};

}  // namespace cantiva
