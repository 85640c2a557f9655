#pragma once
// The settings a fresh installation starts from, written once.

// Whether the first-launch defaults have been written completely.
bool isFirstLaunchDone();
// Writes every first-launch default; the marker goes last so that a kill part-way leaves a store that
// is written again, whole, at the next start.
void writeFirstLaunchDefaults(int today);
