#pragma once
// The settings a fresh installation starts from, written once.

// Whether the first-launch defaults have been written completely.
bool isFirstLaunchDone();
// Writes every first-launch default as one batch of the store: a kill part-way leaves none of them, so
// the next start writes them again, whole.
void writeFirstLaunchDefaults(int today);
