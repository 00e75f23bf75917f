#pragma once

namespace tovan::feeding {

// The three pick lists of the Feeding menu. They differ in the kinds read, the day count and the
// quantity and mark written.
enum class PickListKind {
    Today,   // Feed, Opaque, Shed; days to today; a missing or zero quantity counts as 1; blue false
    Future,  // Feed only; days to the chosen date; quantity as stored; blue empty
    Problem, // Feed only; days to the current date and time, rounded; quantity as stored; blue empty
};

} // namespace tovan::feeding
