/*
 * Passes the dialog's start request on to the shared DiagnosisCenter.
 */
#include "view/dialog/diagnosis/diagnosis_start.h"

#include "models/telemetry/diagnosis_center.h"

namespace cantiva {

void StartRenderDiagnosis() { DiagnosisCenter::instance()->StartDiagnosis(); }

}  // namespace cantiva
