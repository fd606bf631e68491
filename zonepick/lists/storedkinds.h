#pragma once
// Every kind of value and reason source a two-zone list can be stored with,
// made known to the loader. A stored list names the source of the values it
// shows; a fresh process can read it back only once that kind is known, so
// the program calls this before anything opens a list, and no filter
// registers a kind of its own on the way.

namespace zonepick::lists {

void registerStoredKinds();

}  // namespace zonepick::lists
