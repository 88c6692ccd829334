#pragma once
// How the process-wide stores (the static classes of every layer) return to their start-up state.
// Each store adds its own reset, and the application root runs them all, so the root names none
// of the layers above it.
//
// A store adds its reset from the file that defines its state: a static library leaves out an
// object file nothing references, and a registration kept apart from the state could be left out
// while the state is in use. Where the state lives in a header, the header registers.
namespace kit::Resets {

// Adds a reset. Returns true, so a file can register while its statics are built:
//   const bool resetRegistered = kit::Resets::add(&Keyz::reset);
bool add(void (*reset)());
// Runs every reset added, in the order they were added. The stores clear only their own state,
// so the order among them does not matter.
void runAll();

}  // namespace kit::Resets
