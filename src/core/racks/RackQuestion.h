#pragma once

#include "records/AnimalRecord.h"

namespace tovan::racks {

// Saves the animal record; when the keeper answers Yes to "Would you like to remove this animal
// from the rack location?" (a sold, dead or inactive animal) the animal leaves its tub, tub and
// record together. Every Save that may ask the question goes through here.
records::AnimalRecord::SaveResult saveLeavingRack(records::AnimalRecord& record);

} // namespace tovan::racks
