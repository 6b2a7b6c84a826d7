#include "view/material/material_columns.h"

#include "view/common/theme/material_theme.h"

namespace cantiva::material_columns {

namespace metrics = theme::material;

Widths ColumnWidths(bool accompaniment, bool header) {
  if (accompaniment) {
    return {metrics::kTitleColumn,  metrics::kStyleColumn,  metrics::kNarrowColumn,
            metrics::kNarrowColumn, metrics::kNarrowColumn, metrics::kNarrowColumn,
            metrics::kAuthorColumn};
  }
  // The rhythm patterns have no style or duration, their beat column holds the word counts
  // and their last column is a blank filler.
  return {metrics::kTitleColumn,
          0,
          metrics::kNarrowColumn,
          metrics::kWordCountColumn,
          metrics::kNarrowColumn,
          0,
          header ? metrics::kBlankHeaderColumn : metrics::kBlankRowColumn};
}

}  // namespace cantiva::material_columns
