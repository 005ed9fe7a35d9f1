#pragma once
// The device's unique identifier, as the game signs in with it: 32 hex characters made once
// from random bytes and kept in `device.id` in the persistent data folder, so it stays the
// same across restarts (and across a sign-out, which clears the preferences but not this file).

#include <string>

namespace engine {

class DataFolder;

// Reads the identifier, creating the file (owner-only) the first time. Throws
// std::runtime_error naming the file when it cannot be read or written.
std::string DeviceUniqueIdentifier(const DataFolder& folder);

}  // namespace engine
