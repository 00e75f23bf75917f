/*
 * Saves an animal record. When the result is SavedAskRack, it takes the animal out of its tub and
 * reloads the record if that removal changed anything.
 */
#include "RackQuestion.h"

#include "RackPlacement.h"
#include "store/Table.h"

namespace tovan::racks {

records::AnimalRecord::SaveResult saveLeavingRack(records::AnimalRecord& record) {
    const records::AnimalRecord::SaveResult result = record.save();
    if (result == records::AnimalRecord::SaveResult::SavedAskRack &&
        RackPlacement(record.master().database()).removeAnimal(record.id()))
        record.refresh();
    return result;
}

} // namespace tovan::racks
