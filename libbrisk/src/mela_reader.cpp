/*
 * Hands the reader's registry to readLegacyModel, which fills the reader's own model.
 */
#include "brisk/mela_reader.h"

#include "mela_mapping.h"

namespace Brisk {

MelaReader::MelaReader(const NrbfRegistry& registry) : registry(registry) {}

MelaReader::~MelaReader() = default;

bool MelaReader::load() { return readLegacyModel(registry, model); }

}  // namespace Brisk
