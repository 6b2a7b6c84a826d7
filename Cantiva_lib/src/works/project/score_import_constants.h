#pragma once

namespace cantiva {

// The singer of the track that an imported score (JSON or legacy project) is sung by.
inline constexpr char kImportedScoreSingerId[] = "f532206c-47de-4103-9017-cbb91b3f9366";

}  // namespace cantiva
